// The diagram picture, rendered into memory at device pixel ratio 1 and 2 and
// checked pixel by pixel where the drawing is fixed.
#include <QImage>
#include <QTest>
#include <array>
#include <cmath>

#include "diagram/Layout.h"
#include "diagram/Picture.h"
#include "PainterCanvas.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Image.h"

namespace {

constexpr TColor kBg = picture::kBackground;
constexpr TColor kBlack = picture::kInk;

struct Rgb {
    int r, g, b;
};
Rgb rgb(TColor c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

QString hex(TColor c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')).toUpper(); }

// canvas 0: the platform's own drawing (QPainter); 1: the platform-free
// canvas that the Windows build shows.
const TBitmap& rendered(double scale, int canvas)
{
    static const TBitmap pictures[2][2] = {
        {painter::Draw(picture::kSize, 1.0, picture::Draw),
         painter::Draw(picture::kSize, 2.0, picture::Draw)},
        {TBitmap(picture::kSize, 1.0, picture::Draw),
         TBitmap(picture::kSize, 2.0, picture::Draw)},
    };
    return pictures[canvas][scale == 1.0 ? 0 : 1];
}

const char* const kCanvasNames[] = {"QPainter", "soft canvas"};

// Every device pixel of picture pixel (x, y) holds `colour`.
bool pixelIs(const TBitmap& b, int x, int y, TColor colour)
{
    const int s = static_cast<int>(b.Scale());
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
            if (b.Pixel(x * s + dx, y * s + dy) != colour)
                return false;
    return true;
}

// The colour at a point of the continuous plane.
TColor at(const TBitmap& b, double x, double y)
{
    return b.Pixel(static_cast<int>(std::floor(x * b.Scale())), static_cast<int>(std::floor(y * b.Scale())));
}

bool dark(TColor c)
{
    const Rgb v = rgb(c);
    return v.r <= 0x30 && v.g <= 0x30 && v.b <= 0x30;
}

TPointF bezier(const picture::Stroke& s, double t)
{
    const double u = 1 - t;
    const auto& p = s.control;
    return {u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X,
            u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y};
}

double distanceToCurve(const picture::Stroke& s, TPointF p)
{
    double best = 1e9;
    for (int i = 0; i <= 4000; ++i) {
        const TPointF c = bezier(s, i / 4000.0);
        best = std::min(best, std::hypot(c.X - p.X, c.Y - p.Y));
    }
    return best;
}

void addScales()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("canvas");
}

}  // namespace


// What the picture must show, written from the picture's description with
// its own numbers, not taken from the tables it is drawn from: a shape moved
// in those tables must fail here. Coordinates are continuous picture
// coordinates: pixel (x, y) is the square from (x, y) to (x + 1, y + 1), a
// circle's centre (x, y) is that pixel's middle.
namespace oracle {

constexpr TColor kLightCyan = 0xCCFFFF;
constexpr TColor kInk = 0x000000;

struct Circle {
    const char* name;
    int x, y;
    TColor fill;
    bool dashed;
    // Directions (0 right, 90 down) in which nothing else lies near the
    // ring: no stroke, no neighbour, no grid line.
    std::array<int, 3> free;
};
constexpr Circle kCircles[] = {
    {"father", 44, 48, 0x94476B, true, {}},
    {"mother", 574, 48, 0x99CCFF, true, {}},
    {"upper sperm cell", 194, 436, 0x99284C, false, {270, 0, 0}},
    {"lower sperm cell", 187, 599, 0xFF6633, false, {270, 0, 0}},
    {"left egg cell", 452, 232, 0x00B8FF, false, {0, 90, 90}},
    {"right egg cell", 676, 232, 0x3DEB3D, false, {0, 90, 90}},
    {"child 1 left", 411, 395, 0x00B8FF, false, {270, 90, 180}},
    {"child 1 right", 513, 395, 0x99284C, false, {270, 90, 0}},
    {"child 2 left", 636, 395, 0x3DEB3D, false, {270, 90, 180}},
    {"child 2 right", 738, 395, 0x99284C, false, {270, 90, 0}},
    {"child 3 left", 411, 558, 0x00B8FF, false, {270, 90, 180}},
    {"child 3 right", 513, 558, 0xFF6633, false, {270, 90, 0}},
    {"child 4 left", 636, 558, 0x3DEB3D, false, {270, 90, 180}},
    {"child 4 right", 738, 558, 0xFF6633, false, {270, 90, 0}},
};
// Solid rings: the fill shows to radius 26.5, the black ring to 34.5.
constexpr double kInner = 26.5, kOuter = 34.5, kRim = 30.5;
// Dash k covers 31 + 60k to 61 + 60k degrees; the gaps between them are as long.
constexpr int kDashStart = 31, kDashSpan = 30;

struct Point {
    int x, y;
};
// The points each stroke's centre line passes within 1 pixel of.
constexpr Point kStrokePoints[] = {
    {45, 150}, {53, 250}, {68, 330}, {87, 380}, {107, 410}, {130, 427},    // father to upper sperm cell
    {46, 200}, {50, 300}, {60, 400}, {79, 500}, {103, 560}, {120, 582},    // father to lower sperm cell
    {560, 119}, {540, 132}, {513, 140}, {490, 146}, {470, 157}, {456, 175},  // mother to left egg cell
    {590, 123}, {610, 135}, {625, 140}, {645, 146}, {660, 155}, {673, 175},  // mother to right egg cell
    {195, 485}, {200, 500}, {210, 509}, {220, 513},                          // upper tail (4 px)
    {189, 650}, {196, 665}, {210, 674}, {230, 680},                          // lower tail (4 px)
    {44, 100}, {574, 84},                                                    // the stems
};
// The grid's six lines, pixel ranges with both ends included.
struct Range {
    int x0, x1, y0, y1;
};
constexpr Range kGrid[] = {
    {357, 362, 343, 690}, {786, 790, 343, 690}, {359, 788, 341, 345},
    {359, 788, 688, 692}, {562, 566, 341, 692}, {357, 790, 505, 509},
};
// Nothing nearer the picture's edges than this (left, top, right, bottom).
constexpr int kMargin[] = {8, 13, 11, 14};
constexpr int kWidth = 802, kHeight = 707;

}  // namespace oracle

namespace {
// The device pixel under a point of the continuous picture plane.
TColor under(const TBitmap& b, double x, double y)
{
    return b.Pixel(static_cast<int>(std::floor(x * b.Scale())), static_cast<int>(std::floor(y * b.Scale())));
}
bool near(TColor a, TColor b, int tolerance)
{
    const Rgb p = rgb(a), q = rgb(b);
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}
}  // namespace

class tst_Picture : public QObject {
    Q_OBJECT
private slots:
    void sizeAndScale_data() { scales(); }
    void sizeAndScale();
    void pictureIsCentred_data();
    void pictureIsCentred();
    void circleCentresHoldTheirFill_data();
    void circleCentresHoldTheirFill();
    void gridFrameIsHardEdged_data() { scales(); }
    void gridFrameIsHardEdged();
    void stemsAreBlack_data() { scales(); }
    void stemsAreBlack();
    void strokesPassTheirPoints_data() { scales(); }
    void strokesPassTheirPoints();
    void dashesStandAtTheirAngles_data() { scales(); }
    void dashesStandAtTheirAngles();
    void backgroundUnderEveryControl_data() { scales(); }
    void backgroundUnderEveryControl();
    void edgesAreBackground_data() { scales(); }
    void edgesAreBackground();
    void onlyPaletteColoursAndTheirMixes_data() { scales(); }
    void onlyPaletteColoursAndTheirMixes();
    void matchesTheDescription_data();
    void matchesTheDescription();
    void canvasEqualsTheReferenceImages_data() { matchesTheDescription_data(); }
    void canvasEqualsTheReferenceImages();

private:
    static void scales()
    {
        addScales();
        for (int canvas : {0, 1})
            for (double scale : {1.0, 2.0})
                QTest::addRow("%s, ratio %g", kCanvasNames[canvas], scale) << scale << canvas;
    }
};

void tst_Picture::sizeAndScale()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    QCOMPARE(b.Size(), (TSize{802, 707}));
    QCOMPARE(b.DeviceSize(), (TSize{int(802 * scale), int(707 * scale)}));
}

void tst_Picture::pictureIsCentred_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("the designed client area") << QSize(808, 711) << QPoint(3, 2);
    QTest::newRow("810 x 715") << QSize(810, 715) << QPoint(4, 4);
    QTest::newRow("809 x 712 truncates") << QSize(809, 712) << QPoint(3, 2);
    QTest::newRow("799 x 704 cuts the picture off") << QSize(799, 704) << QPoint(-1, -1);
    QTest::newRow("814 x 724 under a thin frame") << QSize(814, 724) << QPoint(6, 8);
}

void tst_Picture::pictureIsCentred()
{
    QFETCH(QSize, client);
    QFETCH(QPoint, origin);
    QCOMPARE(TImage::CentredOrigin(client.width(), picture::kSize.Width), origin.x());
    QCOMPARE(TImage::CentredOrigin(client.height(), picture::kSize.Height), origin.y());
}

void tst_Picture::circleCentresHoldTheirFill_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("canvas");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<uint>("fill");
    const struct {
        const char* name;
        QPoint centre;
        uint fill;
    } circles[] = {
        {"father", {44, 48}, 0x94476B},           {"mother", {574, 48}, 0x99CCFF},
        {"upper sperm cell", {194, 436}, 0x99284C}, {"lower sperm cell", {187, 599}, 0xFF6633},
        {"left egg cell", {452, 232}, 0x00B8FF},  {"right egg cell", {676, 232}, 0x3DEB3D},
        {"child 1 left", {411, 395}, 0x00B8FF},   {"child 1 right", {513, 395}, 0x99284C},
        {"child 2 left", {636, 395}, 0x3DEB3D},   {"child 2 right", {738, 395}, 0x99284C},
        {"child 3 left", {411, 558}, 0x00B8FF},   {"child 3 right", {513, 558}, 0xFF6633},
        {"child 4 left", {636, 558}, 0x3DEB3D},   {"child 4 right", {738, 558}, 0xFF6633},
    };
    for (int canvas : {0, 1})
        for (double scale : {1.0, 2.0})
            for (const auto& c : circles)
                QTest::addRow("%s at ratio %g, %s", c.name, scale, kCanvasNames[canvas])
                    << scale << canvas << c.centre << c.fill;
}

void tst_Picture::circleCentresHoldTheirFill()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    QFETCH(QPoint, centre);
    QFETCH(uint, fill);
    const TBitmap& b = rendered(scale, canvas);
    // The flat fill reaches well out from the centre, and the ring is black.
    for (int dx = -20; dx <= 20; dx += 5)
        QVERIFY2(pixelIs(b, centre.x() + dx, centre.y(), fill), qPrintable(hex(at(b, centre.x() + dx, centre.y()))));
    if (centre.y() == 48)
        return;  // the parents' rims are dashed: their own test
    QVERIFY(pixelIs(b, centre.x() + 30, centre.y(), kBlack));
    QVERIFY(pixelIs(b, centre.x(), centre.y() - 31, kBlack));
}

void tst_Picture::gridFrameIsHardEdged()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    for (const picture::FrameLine& line : picture::kFrameLines)
        for (int y = line.pixels.Top; y < line.pixels.Bottom(); ++y)
            for (int x = line.pixels.Left; x < line.pixels.Right(); ++x)
                QVERIFY2(pixelIs(b, x, y, kBlack), qPrintable(QStringLiteral("%1 %2,%3").arg(QLatin1String(line.name.data())).arg(x).arg(y)));

    // The 2 x 2 notches at the outer corners.
    for (QPoint corner : {QPoint(357, 341), QPoint(789, 341), QPoint(357, 691), QPoint(789, 691)})
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                QVERIFY(pixelIs(b, corner.x() + dx, corner.y() + dy, kBg));
    QVERIFY(pixelIs(b, 359, 341, kBlack));
    QVERIFY(pixelIs(b, 357, 343, kBlack));
    // The left side is 6 px thick; beside it, inside the squares, lies background.
    for (int y = 346; y <= 687; ++y) {
        QVERIFY(pixelIs(b, 362, y, kBlack));
        if (y < 505 || y > 509)
            QVERIFY2(pixelIs(b, 363, y, kBg), qPrintable(QString::number(y)));
        QVERIFY(pixelIs(b, 356, y, kBg));
        QVERIFY(pixelIs(b, 791, y, kBg));
    }
    for (int x = 359; x <= 788; ++x) {
        QVERIFY(pixelIs(b, x, 340, kBg));
        QVERIFY(pixelIs(b, x, 693, kBg));
    }
}

void tst_Picture::stemsAreBlack()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    QVERIFY(pixelIs(b, 44, 100, kBlack));
    QVERIFY(pixelIs(b, 574, 84, kBlack));
}

void tst_Picture::strokesPassTheirPoints()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    for (const picture::Stroke& s : picture::kStrokes) {
        for (int i = 0; i < s.passCount; ++i) {
            const TPointF p = s.passes[static_cast<std::size_t>(i)];
            const QString where = QStringLiteral("%1 at (%2, %3)").arg(QLatin1String(s.name.data())).arg(p.X).arg(p.Y);
            QVERIFY2(distanceToCurve(s, p) <= 1.0, qPrintable(where));
            // The drawn line covers the point: a pixel touching it is black.
            bool covered = false;
            for (double dy : {-0.25, 0.25})
                for (double dx : {-0.25, 0.25})
                    covered = covered || dark(at(b, p.X + dx, p.Y + dy));
            QVERIFY2(covered, qPrintable(where));
        }
    }
}

void tst_Picture::dashesStandAtTheirAngles()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    const auto point = [](const picture::Circle& c, double radius, double degrees) {
        const double a = degrees * M_PI / 180.0;
        return TPointF{c.centre.X + radius * std::cos(a), c.centre.Y + radius * std::sin(a)};
    };
    for (const picture::Circle& c : picture::kCircles) {
        if (c.ring != picture::Ring::Dashed)
            continue;
        for (int k = 0; k < picture::kDashCount; ++k) {
            const double first = 31 + 60 * k;
            for (double d : {first + 3, first + 15, first + 27}) {
                const TPointF p = point(c, 30.5, d);
                QVERIFY2(dark(at(b, p.X, p.Y)), qPrintable(QStringLiteral("%1 dash at %2").arg(QLatin1String(c.name.data())).arg(d)));
            }
            // The gap after the dash: the fill inside the rim, background outside.
            const double gap = first + 45;
            const TPointF inside = point(c, 28, gap);
            const TPointF outside = point(c, 33, gap);
            QCOMPARE(hex(at(b, inside.X, inside.Y)), hex(c.fill));
            QCOMPARE(hex(at(b, outside.X, outside.Y)), hex(kBg));
            // Ends cut along the radius: just outside each end, no ink.
            for (double d : {first - 3, first + 33}) {
                if (std::abs(d - 90) < 10)
                    continue;  // the strokes leave the parent straight down
                const TPointF p = point(c, 33, d);
                QVERIFY2(!dark(at(b, p.X, p.Y)), qPrintable(QString::number(d)));
            }
        }
    }
}

void tst_Picture::backgroundUnderEveryControl()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    const auto check = [&](std::u16string_view name, const TRect& client) {
        // Client coordinates to picture coordinates.
        for (int y = client.Top - 2; y < client.Bottom() - 2; ++y)
            for (int x = client.Left - 3; x < client.Right() - 3; ++x)
                QVERIFY2(pixelIs(b, x, y, kBg),
                         qPrintable(QString::fromStdU16String(std::u16string(name)) + QStringLiteral(" %1,%2").arg(x).arg(y)));
    };
    for (const layout::Control& c : layout::kControls)
        if (c.kind != layout::Kind::Picture)
            check(c.name, c.rect);
    for (const layout::Caption& c : layout::kCaptions) {
        // Wider by what the substitute face needs ("gen in spermacel" is 83 px here).
        TRect r = c.rect;
        r.Width += 4;
        check(c.box, r);
    }
}

void tst_Picture::edgesAreBackground()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    const int w = picture::kSize.Width, h = picture::kSize.Height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 8 || y < 13 || x >= w - 11 || y >= h - 14)
                QVERIFY2(pixelIs(b, x, y, kBg), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// Each pixel is a palette colour or a blend of two of them, or of three where
// three regions meet inside one pixel (the ends of the dashes).
void tst_Picture::onlyPaletteColoursAndTheirMixes()
{
    QFETCH(double, scale);
    QFETCH(int, canvas);
    const TBitmap& b = rendered(scale, canvas);
    const TColor palette[] = {kBg, kBlack, picture::kFather, picture::kMother, picture::kAlleleA,
                              picture::kAlleleB, picture::kAlleleC, picture::kAlleleD};
    const auto onBlend = [](Rgb p, Rgb a, Rgb c) {
        // The best t for p = a + t (c - a), then the distance from that blend.
        const double dr = c.r - a.r, dg = c.g - a.g, db = c.b - a.b;
        const double len2 = dr * dr + dg * dg + db * db;
        double t = len2 == 0 ? 0 : ((p.r - a.r) * dr + (p.g - a.g) * dg + (p.b - a.b) * db) / len2;
        t = std::clamp(t, 0.0, 1.0);
        const double er = a.r + t * dr - p.r, eg = a.g + t * dg - p.g, eb = a.b + t * db - p.b;
        return std::max({std::abs(er), std::abs(eg), std::abs(eb)}) <= 3.0;
    };
    const auto inTriangle = [](Rgb p, Rgb a, Rgb c, Rgb e) {
        // p = a + t (c - a) + u (e - a), least squares, then t, u >= 0 and t + u <= 1.
        const double u1[3] = {double(c.r - a.r), double(c.g - a.g), double(c.b - a.b)};
        const double u2[3] = {double(e.r - a.r), double(e.g - a.g), double(e.b - a.b)};
        const double w[3] = {double(p.r - a.r), double(p.g - a.g), double(p.b - a.b)};
        double m11 = 0, m12 = 0, m22 = 0, r1 = 0, r2 = 0;
        for (int i = 0; i < 3; ++i) {
            m11 += u1[i] * u1[i];
            m12 += u1[i] * u2[i];
            m22 += u2[i] * u2[i];
            r1 += u1[i] * w[i];
            r2 += u2[i] * w[i];
        }
        const double det = m11 * m22 - m12 * m12;
        if (std::abs(det) < 1e-9)
            return false;
        const double t = (r1 * m22 - r2 * m12) / det, u = (m11 * r2 - m12 * r1) / det;
        if (t < -0.01 || u < -0.01 || t + u > 1.01)
            return false;
        double worst = 0;
        for (int i = 0; i < 3; ++i)
            worst = std::max(worst, std::abs(t * u1[i] + u * u2[i] - w[i]));
        return worst <= 3.0;
    };
    const TSize d = b.DeviceSize();
    int stray = 0;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const Rgb p = rgb(b.Pixel(x, y));
            bool ok = false;
            for (std::size_t i = 0; i < std::size(palette) && !ok; ++i)
                for (std::size_t j = i; j < std::size(palette) && !ok; ++j)
                    ok = onBlend(p, rgb(palette[i]), rgb(palette[j]));
            for (std::size_t i = 0; i < std::size(palette) && !ok; ++i)
                for (std::size_t j = i + 1; j < std::size(palette) && !ok; ++j)
                    for (std::size_t k = j + 1; k < std::size(palette) && !ok; ++k)
                        ok = inTriangle(p, rgb(palette[i]), rgb(palette[j]), rgb(palette[k]));
            if (!ok && stray++ < 5)
                qWarning("stray colour %s at device pixel %d,%d", qPrintable(hex(b.Pixel(x, y))), x, y);
        }
    }
    QCOMPARE(stray, 0);
}

void tst_Picture::matchesTheDescription_data()
{
    QTest::addColumn<double>("ratio");
    for (double r : {1.0, 1.25, 1.5, 2.0})
        QTest::addRow("device pixel ratio %g", r) << r;
}

// At every ratio: each circle's fill at its centre and just inside its ring,
// the ring just inside both its edges and the background just outside it, in
// every free direction; the parents' dashes and gaps at their angles; the
// strokes' listed points; the grid's lines and the squares beside them; and
// the empty margins.
void tst_Picture::matchesTheDescription()
{
    using namespace oracle;
    QFETCH(double, ratio);
    const TBitmap b(picture::kSize, ratio, picture::Draw);
    QCOMPARE(b.Size().Width, kWidth);
    QCOMPARE(b.Size().Height, kHeight);
    QStringList wrong;
    const auto expect = [&](const QString& what, double x, double y, TColor colour, int tolerance) {
        const TColor seen = under(b, x, y);
        if (!near(seen, colour, tolerance))
            wrong << QStringLiteral("%1 at (%2, %3): %4, not %5").arg(what).arg(x).arg(y).arg(hex(seen), hex(colour));
    };
    const bool whole = ratio == std::floor(ratio);  // picture pixels are whole device pixels
    constexpr double kPi = 3.14159265358979323846;
    for (const Circle& c : kCircles) {
        const double cx = c.x, cy = c.y;
        const auto point = [&](double r, double degrees) {
            const double a = degrees * kPi / 180.0;
            return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
        };
        const QString name = QString::fromLatin1(c.name);
        expect(name + QStringLiteral(" centre"), cx, cy, c.fill, 0);
        if (c.dashed) {
            for (int k = 0; k < 6; ++k) {
                const double dash = kDashStart + k * 60 + kDashSpan / 2.0, gap = dash - 30;
                auto [dx, dy] = point(kRim, dash);
                expect(name + QStringLiteral(" dash %1 on the rim").arg(k), dx, dy, kInk, 0x50);
                std::tie(dx, dy) = point(kRim + 2, dash);
                expect(name + QStringLiteral(" dash %1 outside the rim").arg(k), dx, dy, kInk, 0x50);
                if (k == 1)
                    continue;  // the gap at 61 to 91 degrees is where the stems leave
                std::tie(dx, dy) = point(kRim - 2, gap);
                expect(name + QStringLiteral(" fill in gap %1").arg(k), dx, dy, c.fill, 2);
                std::tie(dx, dy) = point(kRim + 2, gap);
                expect(name + QStringLiteral(" background in gap %1").arg(k), dx, dy, kLightCyan, 2);
            }
            continue;
        }
        for (const int a : c.free) {
            auto [x, y] = point(kInner - 1.5, a);
            expect(name + QStringLiteral(" fill just inside the ring at %1 degrees").arg(a), x, y, c.fill, 2);
            std::tie(x, y) = point(kInner + 1.5, a);
            expect(name + QStringLiteral(" ring just inside it at %1 degrees").arg(a), x, y, kInk, 2);
            std::tie(x, y) = point(kOuter - 1.5, a);
            expect(name + QStringLiteral(" ring just inside its outer edge at %1 degrees").arg(a), x, y, kInk, 2);
            std::tie(x, y) = point(kOuter + 1.5, a);
            expect(name + QStringLiteral(" background just outside at %1 degrees").arg(a), x, y, kLightCyan, 2);
        }
    }
    for (const Point& p : kStrokePoints)
        expect(QStringLiteral("stroke point"), p.x + 0.5, p.y + 0.5, kInk, 0x80);
    for (const Range& r : kGrid)
        expect(QStringLiteral("grid line"), (r.x0 + r.x1 + 1) / 2.0, (r.y0 + r.y1 + 1) / 2.0, kInk, 0);
    // The grid's left side is 6 pixels thick, the others 5; beside the lines
    // lie the squares' background, and the outer corners have notches.
    expect(QStringLiteral("left of the left side"), 355.5, 420.5, kLightCyan, 0);
    expect(QStringLiteral("the left side's last column"), 362.5, 420.5, kInk, whole ? 0 : 0x80);
    expect(QStringLiteral("the first square's first column"), 364.5, 420.5, kLightCyan, 0);
    expect(QStringLiteral("the top left notch"), 358.5, 342.5, kLightCyan, whole ? 0 : 0x80);
    expect(QStringLiteral("the bottom right notch"), 790.5, 692.5, kLightCyan, whole ? 0 : 0x80);
    for (const Point& p : {Point{460, 420}, Point{680, 420}, Point{460, 600}, Point{680, 600}})
        expect(QStringLiteral("inside a square"), p.x + 0.5, p.y + 0.5, kLightCyan, 0);
    // The margins: whole strips of background.
    const TSize d = b.DeviceSize();
    const int left = int(kMargin[0] * ratio), top = int(kMargin[1] * ratio);
    const int right = d.Width - int(kMargin[2] * ratio), bottom = d.Height - int(kMargin[3] * ratio);
    int strayed = 0;
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
            if ((x < left || x >= right || y < top || y >= bottom) && b.Pixel(x, y) != kLightCyan)
                ++strayed;
    if (strayed)
        wrong << QStringLiteral("%1 device pixels in the margins are not background").arg(strayed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 8).join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(tst_Picture)
// The reference images in tests/pictures, which every platform's screen is
// held against, are what the canvas draws, which passes the table above at
// the same ratios: a change to the picture's tables or to the canvas shows
// here first (rewrite them with the target pelomar_update_pictures when the
// change is meant).
void tst_Picture::canvasEqualsTheReferenceImages()
{
    QFETCH(double, ratio);
    const TBitmap b(picture::kSize, ratio, picture::Draw);
    const QImage reference = QImage(QStringLiteral(PELOMAR_PICTURES "/picture-%1.png").arg(ratio)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!reference.isNull());
    QCOMPARE(reference.width(), b.DeviceSize().Width);
    QCOMPARE(reference.height(), b.DeviceSize().Height);
    int differing = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const std::uint32_t drawn = b.Bits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(reference.width()) + static_cast<std::size_t>(x)];
            const QRgb r = line[x];
            if (std::abs(qRed(r) - int((drawn >> 16) & 0xFF)) > 1 || std::abs(qGreen(r) - int((drawn >> 8) & 0xFF)) > 1
                || std::abs(qBlue(r) - int(drawn & 0xFF)) > 1)
                ++differing;
        }
    }
    QCOMPARE(differing, 0);
}

#include "tst_picture.moc"
