// The window moved, while it runs, to screens of another density and size
// (tests/offscreen-screens.json: "plain" 2400 x 1800 at ratio 1, "dense"
// 2400 x 1800 at ratio 2, "small" 900 x 640 at ratio 1). It refits on each
// by the one fitting rule, draws its picture at the new density, and keeps
// what the pupil typed, the box with the keyboard and its caret.
#include <QPainter>
#include <QPointingDevice>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "FormFixture.h"

class tst_Screens : public QObject {
    Q_OBJECT
private slots:
    void movingToAnotherScreenRefits_data();
    void movingToAnotherScreenRefits();
    void f11FillsTheProjector();
    void theViewAtScale2IsThePicture();
    void doubleTapInTheViewClears();
};

namespace {
QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// Moves the window onto the screen of that name, as a user drags it there.
bool moveTo(FormFixture& f, const QString& name)
{
    QScreen* to = screenNamed(name);
    if (!to)
        return false;
    f.window()->windowHandle()->setScreen(to);
    f.window()->move(to->geometry().topLeft() + QPoint(100, 60));
    return QTest::qWaitFor([&f, to] { return f.window()->screen() == to; });
}
}  // namespace

void tst_Screens::movingToAnotherScreenRefits_data()
{
    QTest::addColumn<QStringList>("route");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("client");
    // The small screen, worked by hand: 900 x 640 less the reference frame
    // (4 px at the sides, 30 at the top, 4 at the bottom) leaves 892 x 606;
    // min(892 / 808, 606 / 711) = 0.8523, a client of 689 x 606.
    QTest::newRow("to the dense screen") << QStringList{QStringLiteral("dense")} << 2.0 << 1.0 << QSize(808, 711);
    QTest::newRow("to the small screen") << QStringList{QStringLiteral("small")} << 1.0 << 0.8523 << QSize(689, 606);
    QTest::newRow("dense, small, then back") << QStringList{QStringLiteral("dense"), QStringLiteral("small"), QStringLiteral("plain")}
                                             << 1.0 << 1.0 << QSize(808, 711);
}

void tst_Screens::movingToAnotherScreenRefits()
{
    QFETCH(QStringList, route);
    QFETCH(double, ratio);
    QFETCH(double, scale);
    QFETCH(QSize, client);
    FormFixture f;
    QCOMPARE(f.window()->screen()->name(), QStringLiteral("plain"));
    QLineEdit* c2 = f.edit(QStringLiteral("c2"));
    QTest::mouseClick(c2, Qt::LeftButton, {}, QPoint(4, c2->height() / 2));
    QTest::keyClicks(c2, QStringLiteral("Rr"));
    QTest::keyClick(c2, Qt::Key_Left);
    QTest::keyClicks(f.edit(QStringLiteral("Edit2")), QStringLiteral("Jan"));  // a free field, not focused
    const auto before = f.texts();
    QCOMPARE(c2->cursorPosition(), 1);

    for (const QString& name : route) {
        QVERIFY2(moveTo(f, name), qPrintable(name));
        f.window()->grab();  // a paint, where the picture meets the new density
    }
    QCOMPARE(f.window()->devicePixelRatioF(), ratio);
    QCOMPARE(qRound(f.form->Scale() * 10000), qRound(scale * 10000));
    QCOMPARE(f.window()->size(), client);
    QCOMPARE(f.form->Image1->Picture().Scale(), ratio * f.form->Scale());
    // The father's circle's centre, picture (44, 48), holds its fill at the new scale.
    const QImage shot = f.window()->grab().toImage();
    const QPoint centre(qRound((44 + 3) * f.form->Scale() * ratio), qRound((48 + 2) * f.form->Scale() * ratio));
    QCOMPARE(QColor(shot.pixel(centre)), QColor(0x94, 0x47, 0x6B));

    QCOMPARE(f.texts(), before);
    QCOMPARE(f.edit(QStringLiteral("Edit2"))->text(), QStringLiteral("Jan"));
    QCOMPARE(QApplication::focusWidget(), c2);
    QCOMPARE(c2->cursorPosition(), 1);
    QTest::keyClicks(c2, QStringLiteral("x"));
    for (int p = 1; p <= 4; ++p)
        QCOMPARE(f.edit(QStringLiteral("c%1").arg(p))->text(), QStringLiteral("Rxr"));
}

// On the projector (1920 x 1080), F11 shows the whole form at
// min(1920 / 808, 1080 / 711) = 1.519, 1227 x 1080 at x 346, the window
// covering the screen; Esc brings the window back as it was.
void tst_Screens::f11FillsTheProjector()
{
    FormFixture f;
    QVERIFY(moveTo(f, QStringLiteral("projector")));
    QScreen* projector = f.window()->screen();
    QLineEdit* c2 = f.edit(QStringLiteral("c2"));
    QTest::mouseClick(c2, Qt::LeftButton, {}, QPoint(4, c2->height() / 2));
    QTest::keyClicks(c2, QStringLiteral("Rr"));
    QTest::keyClick(c2, Qt::Key_Left);
    const auto texts = f.texts();
    const QRect place = f.window()->geometry();
    const QImage before = f.window()->grab().toImage();

    QTest::keyClick(c2, Qt::Key_F11);
    QTRY_COMPARE(f.window()->geometry(), projector->geometry());
    QVERIFY(f.form->FullScreen());
    QCOMPARE(qRound(f.form->Scale() * 1000), 1519);
    QCOMPARE(f.form->ContentOrigin(), (TPoint{346, 0}));
    QCOMPARE(c2->geometry().topLeft(), QPoint(346 + qRound(431 * f.form->Scale()), qRound(288 * f.form->Scale())));
    QCOMPARE(f.form->Image1->Picture().Scale(), f.form->Scale());
    const QImage full = f.window()->grab().toImage();
    // The father's circle's centre at its scaled place, the form's colour beside the form.
    QCOMPARE(QColor(full.pixel(346 + qRound(47.5 * f.form->Scale()), qRound(50.5 * f.form->Scale()))), QColor(0x94, 0x47, 0x6B));
    QCOMPARE(QColor(full.pixel(100, 540)), f.window()->palette().color(QPalette::Window));
    QCOMPARE(f.texts(), texts);
    QCOMPARE(QApplication::focusWidget(), c2);
    QCOMPARE(c2->cursorPosition(), 1);

    QTest::keyClick(c2, Qt::Key_Escape);
    QTRY_COMPARE(f.window()->geometry(), place);
    QVERIFY(!f.form->FullScreen());
    QCOMPARE(f.form->Scale(), 1.0);
    QCOMPARE(f.window()->grab().toImage(), before);
    QCOMPARE(QApplication::focusWidget(), c2);
    QCOMPARE(c2->cursorPosition(), 1);
}

// On a digibord the teacher double-taps the drawing in the view: it clears as
// a double-click does, at the view's scale (design (20, 300) lies at
// 346 + 20 x 1.519, 300 x 1.519); a double tap on a caption does not.
void tst_Screens::doubleTapInTheViewClears()
{
    static QPointingDevice* const touchScreen = QTest::createTouchDevice();
    FormFixture f;
    QVERIFY(moveTo(f, QStringLiteral("projector")));
    QLineEdit* c2 = f.edit(QStringLiteral("c2"));
    QTest::mouseClick(c2, Qt::LeftButton, {}, QPoint(4, c2->height() / 2));
    QTest::keyClicks(c2, QStringLiteral("Rr"));
    QTest::keyClick(c2, Qt::Key_F11);
    QTRY_VERIFY(f.form->FullScreen() && f.window()->geometry() == f.window()->screen()->geometry());
    const double k = f.form->Scale();
    QWindow* window = f.window()->windowHandle();
    const auto doubleTap = [&](QPoint at) {
        for (int i = 0; i < 2; ++i) {
            QTest::touchEvent(window, touchScreen).press(0, at);
            QTest::touchEvent(window, touchScreen).release(0, at);
        }
    };
    const QWidget* caption = f.widget(QStringLiteral("c2Label"));
    doubleTap(caption->mapTo(f.window(), caption->rect().center()));
    QCOMPARE(c2->text(), QStringLiteral("Rr"));
    doubleTap(QPoint(346 + qRound(20 * k), qRound(300 * k)));
    for (const auto& [name, text] : f.texts())
        QVERIFY2(text.isEmpty(), qPrintable(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f.form->FullScreen());
}

// On a 1616 x 1422 screen the view's scale is exactly 2: the picture is the
// canvas's own drawing at 2, pixel for pixel (tests/pictures/picture-2.png),
// its corner at client (3, 2) times 2, where no control lies over it.
void tst_Screens::theViewAtScale2IsThePicture()
{
    FormFixture f;
    QVERIFY(moveTo(f, QStringLiteral("double")));
    QScreen* screen = f.window()->screen();
    f.form->SetFullScreen(true);
    QTRY_COMPARE(f.window()->geometry(), screen->geometry());
    QCOMPARE(f.form->Scale(), 2.0);
    QImage shot = f.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&shot);
    for (QWidget* w : f.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName() != QLatin1String("Image1") && w->isVisible())
            p.fillRect(w->geometry().adjusted(-1, -1, 1, 1), QColor(255, 0, 255));
    p.end();
    QTemporaryDir work;
    const QString shown = work.filePath(QStringLiteral("view-2.png"));
    QVERIFY(shot.save(shown));
    QProcess compare;
    compare.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(PELOMAR_PICTURES "/compare.py"), QStringLiteral(PELOMAR_PICTURES "/picture-2.png"), shown,
                   QStringLiteral("--at"), QStringLiteral("6,4"), QStringLiteral("--skip"), QStringLiteral("ff00ff")});
    QVERIFY(compare.waitForFinished(60000));
    const QString said = QString::fromUtf8(compare.readAllStandardOutput() + compare.readAllStandardError());
    QVERIFY2(compare.exitCode() == 0, qPrintable(said));
    f.form->SetFullScreen(false);
}

QTEST_MAIN(tst_Screens)
#include "tst_screens.moc"
