// The program's icon: four squares on light grey, at every size it comes in.
#include <cmath>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include "app/AppIcon.h"
#include "app/IconFile.h"

namespace {
// Colours are written as 0xRRGGBB; grey is every pixel that no square covers.
constexpr TColor kGrey = 0xC0C0C0, kGreen = 0x00FF00, kRed = 0xFF0000, kBlue = 0x0000FF,
                 kYellow = 0xFFFF00;

// One coloured square in device pixels, with all four edges inclusive, so a square from 2 to 14 is
// 13 pixels wide.
struct Square {
    TColor colour;
    int left, top, right, bottom;
};

// Returns the colour of the first square that holds (x, y), or grey if none does. For example, at
// 32 px the pixel (14, 14) is green, while (15, 15) lies in the two-pixel gap and is grey.
TColor expectedAt(const std::vector<Square>& squares, int x, int y)
{
    for (const Square& s : squares)
        if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom)
            return s.colour;
    return kGrey;
}
}  // namespace

class tst_Icon : public QObject {
    Q_OBJECT
private slots:
    void everyPixel_data();
    void everyPixel();
    void windowsIconFileHoldsFifteenImages();
    void committedFilesAreWhatTheIconCodeMakes_data();
    void committedFilesAreWhatTheIconCodeMakes();
    void themePngsDecodeToTheIcon();
};

// Each row gives an icon size, whether the maskable variant is meant, and the four squares
// expected in it. At 32 px, a 2 px margin, two 13 px squares and a 2 px gap fill the row exactly:
// 2 + 13 + 2 + 13 + 2 = 32.
void tst_Icon::everyPixel_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("maskable");
    QTest::addColumn<std::vector<Square>>("squares");
    QTest::newRow("32 px, the design")
        << 32 << false
        << std::vector<Square>{{kGreen, 2, 2, 14, 14}, {kRed, 17, 2, 29, 14}, {kBlue, 2, 17, 14, 29}, {kYellow, 17, 17, 29, 29}};
    QTest::newRow("256 px, its own proportions")
        << 256 << false
        << std::vector<Square>{{kGreen, 16, 16, 119, 111}, {kRed, 144, 16, 239, 111}, {kBlue, 16, 136, 119, 239}, {kYellow, 144, 136, 239, 239}};
    QTest::newRow("16 px, halved")
        << 16 << false
        << std::vector<Square>{{kGreen, 1, 1, 6, 6}, {kRed, 9, 1, 14, 6}, {kBlue, 1, 9, 6, 14}, {kYellow, 9, 9, 14, 14}};
    QTest::newRow("24 px, three quarters")
        << 24 << false
        << std::vector<Square>{{kGreen, 2, 2, 10, 10}, {kRed, 13, 2, 21, 10}, {kBlue, 2, 13, 10, 21}, {kYellow, 13, 13, 21, 21}};
    QTest::newRow("48 px, half as large again")
        << 48 << false
        << std::vector<Square>{{kGreen, 3, 3, 21, 21}, {kRed, 26, 3, 44, 21}, {kBlue, 3, 26, 21, 44}, {kYellow, 26, 26, 44, 44}};
    // The web app's: 32 px times 6 and 5.625, the margin rounded (11.25 to
    // 11) and the square's far edge taken down (84.375 to 84).
    QTest::newRow("192 px, six times")
        << 192 << false
        << std::vector<Square>{{kGreen, 12, 12, 89, 89}, {kRed, 102, 12, 179, 89}, {kBlue, 12, 102, 89, 179}, {kYellow, 102, 102, 179, 179}};
    QTest::newRow("180 px, Apple's")
        << 180 << false
        << std::vector<Square>{{kGreen, 11, 11, 83, 83}, {kRed, 96, 11, 168, 83}, {kBlue, 11, 96, 83, 168}, {kYellow, 96, 96, 168, 168}};
    // The design at 320 px (ten times) in the middle of 512: from 96 + 20.
    QTest::newRow("512 px, maskable")
        << 512 << true
        << std::vector<Square>{{kGreen, 116, 116, 245, 245}, {kRed, 266, 116, 395, 245}, {kBlue, 116, 266, 245, 395}, {kYellow, 266, 266, 395, 395}};
}

void tst_Icon::everyPixel()
{
    QFETCH(int, size);
    QFETCH(bool, maskable);
    QFETCH(std::vector<Square>, squares);
    if (maskable) {
        // A home screen may keep no more than the middle circle of 80 % of
        // the width: every square's outer corner must lie in it.
        const double centre = size / 2.0;
        // A square's far edge is at right + 1 because pixel `right` covers up to there. For 512 px
        // the centre is 256 and the limit is 204.8; the corner (116, 116) lies 140·√2 ≈ 198 away,
        // and so does (396, 396).
        for (const Square& s : squares)
            for (double x : {double(s.left), s.right + 1.0})
                for (double y : {double(s.top), s.bottom + 1.0})
                    QVERIFY(std::hypot(x - centre, y - centre) <= 0.4 * size);
    }
    // The flag picks the drawing routine; both must yield exactly size × size device pixels.
    const TBitmap icon = maskable ? AppIconMaskable(size) : AppIconImage(size);
    QCOMPARE(icon.DeviceSize(), (TSize{size, size}));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(icon.Pixel(x, y) == expectedAt(squares, x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void tst_Icon::windowsIconFileHoldsFifteenImages()
{
    // The checks below read the standard ICO header. Bytes 4–5 hold the image count,
    // little-endian. Directory entries are 16 bytes each from offset 6, with the bit count at
    // offsets 6–7 of an entry.
    const std::vector<std::uint8_t> bytes = MakeIconFile();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // The directory: 16, 24, 32 and 48 px as bitmaps and 256 px as PNG, at 4, 8 and 32 bits.
    QCOMPARE(quint8(data[4]) | quint8(data[5]) << 8, 15);
    QList<int> depths;
    for (int i = 0; i < 15; ++i)
        depths << (quint8(data[6 + 16 * i + 6]) | quint8(data[6 + 16 * i + 7]) << 8);
    // Fifteen images are five sizes at each of the three depths.
    QCOMPARE(depths.count(4), 5);
    QCOMPARE(depths.count(8), 5);
    QCOMPARE(depths.count(32), 5);

    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    int read = 0;
    // do/while reads the first image before any jump. Each image is compared with AppIconImage of
    // its own width, with alpha masked off, so the 4- and 8-bit images must reproduce the exact
    // colours.
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        const TBitmap expected = AppIconImage(image.width());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2((image.pixel(x, y) & 0xFFFFFF) == expected.Pixel(x, y),
                         qPrintable(QStringLiteral("image %1 at %2,%3").arg(read).arg(x).arg(y)));
        ++read;
    } while (reader.jumpToNextImage());
    // The decoder must find as many images as the directory counts.
    QCOMPARE(read, 15);
}

// assets/icons holds what the build installs and the Windows build links; it
// must stay what the icon's code makes, to the byte.
void tst_Icon::committedFilesAreWhatTheIconCodeMakes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");  // 0: the Windows icon file
    for (int size : kAppIconSizes)
        QTest::newRow(qPrintable(QStringLiteral("%1.png").arg(size))) << QStringLiteral("%1.png").arg(size) << size;
    for (int size : kWebIconSizes)
        QTest::newRow(qPrintable(QStringLiteral("%1.png").arg(size))) << QStringLiteral("%1.png").arg(size) << size;
    // A negative size marks the maskable PNG, so this row carries -512 if kMaskableIconSize is
    // 512.
    QTest::newRow("512-maskable.png") << QStringLiteral("512-maskable.png") << -kMaskableIconSize;
    QTest::newRow("pelomar.ico") << QStringLiteral("pelomar.ico") << 0;
}

void tst_Icon::committedFilesAreWhatTheIconCodeMakes()
{
    QFETCH(QString, file);
    QFETCH(int, size);  // below 0: the maskable image of that size
    QFile committed(QStringLiteral(PELOMAR_ICON_FOLDER "/") + file);
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
    // The sign of size picks the maker: positive is a plain PNG of that size, negative is the
    // maskable PNG of −size, and 0 is the ICO file.
    const std::vector<std::uint8_t> made = size > 0 ? MakeIconPng(size) : size < 0 ? MakeMaskableIconPng(-size) : MakeIconFile();
    const QByteArray bytes = committed.readAll();
    // Sizes are compared first, so std::equal never reads past the end of the committed bytes.
    QCOMPARE(bytes.size(), qsizetype(made.size()));
    QVERIFY2(std::equal(made.begin(), made.end(), reinterpret_cast<const std::uint8_t*>(bytes.constData())),
             "differs: run the pelomar_update_icons target and look at the change");
}

void tst_Icon::themePngsDecodeToTheIcon()
{
    // Unlike the byte comparison, this decodes each generated PNG with Qt's own reader and checks
    // every pixel against the bitmap it came from, ignoring alpha.
    for (int size : kAppIconSizes) {
        const std::vector<std::uint8_t> png = MakeIconPng(size);
        QImage image;
        QVERIFY(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        QCOMPARE(image.size(), QSize(size, size));
        const TBitmap expected = AppIconImage(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                QVERIFY((image.pixel(x, y) & 0xFFFFFF) == expected.Pixel(x, y));
    }
}

// Runs under a QCoreApplication with no window, since only images are decoded.
QTEST_GUILESS_MAIN(tst_Icon)
#include "tst_icon.moc"
