// The one rule that fits the window to its screen, for every platform's
// report of the screen: work areas with and without panels, frames,
// densities, and each platform's policy. The window's client area is
// 808 x 711 design pixels; under the reference frame (4 px at the sides and
// the bottom, 30 px at the top) it is 816 x 745 outside.
#include <QTest>

#include "toolkit/Fit.h"

Q_DECLARE_METATYPE(TScreenArea)

namespace {
constexpr TSize kDesign{808, 711};
constexpr TFrame kReference{4, 30, 4, 4};
constexpr TFrame kPageCaption{4, 26, 4, 4};  // the page's caption line above the diagram
}  // namespace

class tst_Fit : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
};

void tst_Fit::fitsTheScreen_data()
{
    QTest::addColumn<TScreenArea>("area");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    // X11 and Windows: the designed size where it fits, centred in the work area.
    QTest::newRow("1920 x 1080: as designed, centred")
        << TScreenArea{{0, 0, 1920, 1080}, kReference, 1, 1, false, {}} << 1.0 << QSize(808, 711) << QSize(816, 745)
        << QPoint(552, 167);
    QTest::newRow("1024 x 768 without a panel: as designed, odd halves truncated")
        << TScreenArea{{0, 0, 1024, 768}, kReference, 1, 1, false, {}} << 1.0 << QSize(808, 711) << QSize(816, 745)
        << QPoint(104, 11);
    QTest::newRow("1024 x 768 under a 32-px top panel: a little smaller, just below the panel")
        << TScreenArea{{0, 32, 1024, 736}, kReference, 1, 1, false, {}} << 702.0 / 711 << QSize(798, 702)
        << QSize(806, 736) << QPoint(109, 32);
    QTest::newRow("1024 x 768 over a 30-px taskbar (Wine)")
        << TScreenArea{{0, 0, 1024, 738}, kReference, 1, 1, false, {}} << 704.0 / 711 << QSize(800, 704)
        << QSize(808, 738) << QPoint(108, 0);
    QTest::newRow("a second monitor to the right")
        << TScreenArea{{1920, 0, 1280, 1024}, kReference, 1, 1, false, {}} << 1.0 << QSize(808, 711) << QSize(816, 745)
        << QPoint(1920 + 232, 139);
    // Wayland: the output less a panel's allowance of 48 px.
    QTest::newRow("Wayland 1366 x 768")
        << TScreenArea{{0, 0, 1366, 720}, kReference, 1, 1, false, {}} << 686.0 / 711 << QSize(780, 686)
        << QSize(788, 720) << QPoint(289, 0);
    // Qt at scale 2 on 1920 x 1080: 960 x 540 logical pixels of density 2.
    QTest::newRow("Qt at scale 2 on 1920 x 1080: shrinks below one logical pixel")
        << TScreenArea{{0, 0, 960, 540}, kReference, 2, 1, false, {}} << 506.0 / 711 << QSize(575, 506)
        << QSize(583, 540) << QPoint(188, 0);
    QTest::newRow("640 x 480: never below 0.8, top-left in the work area")
        << TScreenArea{{0, 0, 640, 480}, kReference, 1, 1, false, {}} << 0.8 << QSize(646, 569) << QSize(654, 603)
        << QPoint(0, 0);
    // Windows: device pixels, the DPI's scale asked for, the frame at that DPI.
    QTest::newRow("Windows at 144 dpi on 1920 x 1080 with a 40-px taskbar: the DPI's scale less a little")
        << TScreenArea{{0, 0, 1920, 1040}, {11, 45, 11, 11}, 1, 1.5, false, {}} << 984.0 / 711 << QSize(1118, 984)
        << QSize(1140, 1040) << QPoint(390, 0);
    QTest::newRow("Windows at 120 dpi on 1920 x 1080: the DPI's scale")
        << TScreenArea{{0, 0, 1920, 1040}, {8, 38, 8, 8}, 1, 1.25, false, {}} << 1.25 << QSize(1010, 889)
        << QSize(1026, 935) << QPoint(447, 52);
    // The browser page fills its window, up and down.
    QTest::newRow("page in 800 x 600")
        << TScreenArea{{0, 0, 800, 600}, kPageCaption, 1, 1, true, {}} << 570.0 / 711 << QSize(648, 570)
        << QSize(656, 600) << QPoint(72, 0);
    QTest::newRow("page in 1920 x 1080: grows")
        << TScreenArea{{0, 0, 1920, 1080}, kPageCaption, 1, 1, true, {}} << 1050.0 / 711 << QSize(1193, 1050)
        << QSize(1201, 1080) << QPoint(359, 0);
    QTest::newRow("page in 640 x 480: never below 0.8")
        << TScreenArea{{0, 0, 640, 480}, kPageCaption, 1, 1, true, {}} << 0.8 << QSize(646, 569) << QSize(654, 599)
        << QPoint(0, 0);
    QTest::newRow("page on a phone of ratio 3: 0.8 device pixels is far below")
        << TScreenArea{{0, 0, 390, 844}, kPageCaption, 3, 1, true, {}} << 382.0 / 808 << QSize(382, 336)
        << QSize(390, 366) << QPoint(0, 239);
    QTest::newRow("a screen not known yet: as asked")
        << TScreenArea{{}, kReference, 1, 1, false, {}} << 1.0 << QSize(808, 711) << QSize(816, 745) << QPoint(0, 0);
}

void tst_Fit::fitsTheScreen()
{
    QFETCH(TScreenArea, area);
    QFETCH(double, scale);
    QFETCH(QSize, client);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    const TFit fit = FitWindow(kDesign, area);
    QVERIFY2(std::abs(fit.Scale - scale) < 1e-9, qPrintable(QString::number(fit.Scale, 'g', 12)));
    QCOMPARE(QSize(fit.Client.Width, fit.Client.Height), client);
    QCOMPARE(QSize(fit.Outer.Width, fit.Outer.Height), outer);
    QCOMPARE(QPoint(fit.Place.X, fit.Place.Y), place);
    // Whatever the scale, the window lies inside the work area where it can.
    if (fit.Scale > kSmallestScale / area.Density && area.WorkArea.Width > 0) {
        QVERIFY(fit.Place.X + fit.Outer.Width <= area.WorkArea.Right());
        QVERIFY(fit.Place.Y + fit.Outer.Height <= area.WorkArea.Bottom());
    }
}

QTEST_GUILESS_MAIN(tst_Fit)
#include "tst_fit.moc"
