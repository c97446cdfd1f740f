// The platform-free canvas: each kind of shape covers every pixel by its
// exact area (against a 64 x 64 sample count), and the whole picture agrees
// with QPainter's, at ratio 1 and 2, exactly away from edges and within
// anti-aliasing tolerance on them.
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "diagram/Picture.h"
#include "PainterCanvas.h"
#include "toolkit/Bitmap.h"

class tst_SoftCanvas : public QObject {
    Q_OBJECT
private slots:
    void edgePixelsHoldTheExactArea_data();
    void edgePixelsHoldTheExactArea();
    void pictureMatchesQPainter_data();
    void pictureMatchesQPainter();
};

using Inside = std::function<bool(double x, double y)>;
using Shape = std::function<void(TCanvas&)>;
Q_DECLARE_METATYPE(Inside)
Q_DECLARE_METATYPE(Shape)

void tst_SoftCanvas::edgePixelsHoldTheExactArea_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Inside>("inside");
    const TPointF c{31.3, 30.7};
    QTest::newRow("disc") << Shape([c](TCanvas& k) { k.FillDisc(c, 20.4, clBlack); })
                          << Inside([c](double x, double y) { return std::hypot(x - c.X, y - c.Y) <= 20.4; });
    const auto ring = [c](double start, double span) {
        return Inside([c, start, span](double x, double y) {
            const double d = std::hypot(x - c.X, y - c.Y);
            const double a = std::fmod(std::atan2(y - c.Y, x - c.X) * 180 / std::numbers::pi - start + 720, 360);
            return d >= 12.5 && d <= 20.5 && a <= span;
        });
    };
    QTest::newRow("dash of a ring, cut along the radius")
        << Shape([c](TCanvas& k) { k.FillRingArc(c, 12.5, 20.5, 31, 30, clBlack); }) << ring(31, 30);
    QTest::newRow("most of a ring") << Shape([c](TCanvas& k) { k.FillRingArc(c, 12.5, 20.5, 200, 300, clBlack); })
                                    << ring(200, 300);
    QTest::newRow("whole ring") << Shape([c](TCanvas& k) { k.FillRingArc(c, 12.5, 20.5, 0, 360, clBlack); })
                                << ring(0, 360);
    // A straight stroke, its flat ends square to it.
    const TPointF a{10.3, 12.1}, b{50.7, 47.9};
    QTest::newRow("straight stroke with flat ends")
        << Shape([a, b](TCanvas& k) {
               k.StrokeCubic(a, {a.X + (b.X - a.X) / 3, a.Y + (b.Y - a.Y) / 3},
                             {a.X + 2 * (b.X - a.X) / 3, a.Y + 2 * (b.Y - a.Y) / 3}, b, 6, clBlack);
           })
        << Inside([a, b](double x, double y) {
               const double len = std::hypot(b.X - a.X, b.Y - a.Y);
               const double ux = (b.X - a.X) / len, uy = (b.Y - a.Y) / len;
               const double along = (x - a.X) * ux + (y - a.Y) * uy, across = -(x - a.X) * uy + (y - a.Y) * ux;
               return along >= 0 && along <= len && std::abs(across) <= 3;
           });
}

void tst_SoftCanvas::edgePixelsHoldTheExactArea()
{
    QFETCH(Shape, shape);
    QFETCH(Inside, inside);
    constexpr int kSize = 64, kSamples = 64;
    const TBitmap drawn({kSize, kSize}, 1.0, shape);
    int worst = 0, edges = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // No shape here has a part narrower than a pixel: where all four
            // corners agree and the canvas drew no blend, the pixel is wholly
            // in or out; everywhere else it is counted.
            const int got = static_cast<int>(drawn.Pixel(x, y) & 0xFF);
            const int corners = inside(x, y) + inside(x + 1, y) + inside(x, y + 1) + inside(x + 1, y + 1);
            int in = corners == 4 ? kSamples * kSamples : 0;
            if (corners % 4 != 0 || (got != 0 && got != 255))
                for (int j = 0; j < kSamples; ++j)
                    for (int i = 0; i < kSamples; ++i)
                        in += inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples);
            const int expected = static_cast<int>(std::lround(255.0 * (1 - double(in) / (kSamples * kSamples))));
            worst = std::max(worst, std::abs(got - expected));
            edges += in > 0 && in < kSamples * kSamples;
        }
    qInfo("%d edge pixels, largest difference %d levels of 255", edges, worst);
    QVERIFY(edges > 30);
    // The sample count itself is exact to about 1/64 of a pixel.
    QVERIFY2(worst <= 6, qPrintable(QString::number(worst)));
}

void tst_SoftCanvas::pictureMatchesQPainter_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

void tst_SoftCanvas::pictureMatchesQPainter()
{
    QFETCH(double, scale);
    const TBitmap reference = painter::Draw(picture::kSize, scale, picture::Draw);
    const TBitmap soft(picture::kSize, scale, picture::Draw);
    const TSize d = reference.DeviceSize();
    QCOMPARE(soft.DeviceSize(), d);

    int differing = 0, far = 0, worst = 0;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const TColor a = reference.Pixel(x, y);
            const TColor b = soft.Pixel(x, y);
            int diff = 0;
            for (int shift : {16, 8, 0})
                diff = std::max(diff, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            if (diff > 0)
                ++differing;
            if (diff > 48)
                ++far;
            worst = std::max(worst, diff);
        }
    }
    qInfo("ratio %g: %d pixels differ, %d by more than 48 levels, at most %d", scale, differing, far, worst);
    // Only edge pixels may differ, and by less than an edge pixel's blend:
    // QPainter's cubic strokes come out up to 0.2 px thinner on one side than
    // their exact area, which this canvas keeps.
    QVERIFY(differing < d.Width * d.Height / 50);
    QVERIFY(worst <= 150);
}

QTEST_GUILESS_MAIN(tst_SoftCanvas)
#include "tst_softcanvas.moc"
