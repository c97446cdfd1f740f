// Colours and fonts: the layer's system colours taken from the platform's
// palette, and the font names the program uses mapped to faces this machine
// has. "Arial" resolves to Liberation Sans (metric-compatible); "Tahoma" comes
// from Wine's font folder, which fontconfig does not scan: the program's own
// data folder links Wine's Tahoma, and the system part hands that folder to
// font configuration for this program alone (cached like any font folder).
// Only where that is missing (a test program outside the build's app/
// folder) is the file loaded at start-up, which costs about as much again
// as the rest of the start-up.
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>

#include "Native.h"

namespace qtk {

QColor toQColor(TColor color)
{
    if (!IsSystemColor(color))
        return QColor::fromRgb(color & 0xFFFFFFu);
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clWindow:
        return palette.color(QPalette::Base);
    case clBtnFace:
        return palette.color(QPalette::Window);
    case clWindowText:
    default:
        return palette.color(QPalette::WindowText);
    }
}

namespace {
// Whether the machine has a face named Arial; known once ensureFonts() ran.
bool gHasArial = false;
}  // namespace

void ensureFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    awaitFontConfiguration();
    // Where a face of this name is missing, fontconfig's alias would otherwise
    // decide; Liberation Sans has Arial's metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    static const char* const kTahomaFiles[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
        "/usr/share/wine/fonts/tahomabd.ttf",
    };
    // families() reads the database as it is; hasFamily() would run a
    // font-configuration substitution for each name asked.
    const QStringList families = QFontDatabase::families();
    gHasArial = families.contains(QStringLiteral("Arial"));
    if (families.contains(QStringLiteral("Tahoma")))
        return;
    for (const char* path : kTahomaFiles) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    }
}

QFont toQFont(const TFont& font, Glyphs glyphs)
{
    ensureFonts();
    // Naming the face that will be used spares a failed look-up of the
    // missing one for every font made.
    const QString name = toQ(font.Name);
    QFont f(!gHasArial && name == QLatin1String("Arial") ? QStringLiteral("Liberation Sans") : name);
    f.setPixelSize(font.Height);
    f.setBold(font.Bold);
    // Every fallback face is a font-configuration search at start-up; the
    // program's own fixed texts never need one. In text boxes Latin text is
    // not shaped (no kerning, as in the Windows text box), which halves the
    // time a long text takes to lay out; scripts that need shaping still get
    // it. The fixed texts keep their kerning, nearer their designed widths.
    f.setStyleStrategy(glyphs == Glyphs::Any ? QFont::PreferNoShaping : QFont::NoFontMerging);
    return f;
}

int lineHeight(const QFont& font)
{
    // Ascent plus descent, and the face's leading where it has some. Wine's
    // Tahoma has a negative leading at 11 px; its glyphs still need the full
    // ascent and descent.
    const QFontMetrics m(font);
    return std::max(m.height(), m.lineSpacing());
}

}  // namespace qtk
