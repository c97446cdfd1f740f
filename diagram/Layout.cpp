/*
 * Builds the window's fixed description: one table of the 26 controls in creation order and one of
 * the 8 captions, plus the font that each font role maps to. Each control entry gives its name,
 * kind, rectangle, text at start, font role, colour, tab place, accessible name and description.
 * The widget layer reads the tables through the header, uses FontFor to build each control's font,
 * and looks up a captioned box's caption with CaptionOf by box name.
 */
#include "Layout.h"

namespace layout {

namespace {
// A fixed black for the four child numbers, whereas the other static texts use clWindowText.
constexpr TColor kNumberBlack = 0x000000;
// Marks the picture and the static texts as taking no focus. The focusable controls hold tab
// places 0 to 17, each exactly once: Edit2 is first, then Edit1, then a1 to d1, and a4 is last.
constexpr int kNoTab = -1;
// Text at start of the position-3 and position-4 boxes; positions 1 and 2 and the free fields
// start empty.
constexpr std::u16string_view kQuestion = u"?";
}  // namespace

// clang-format off
const std::array<Control, kControlCount> kControls = {{
    {u"Image1", Kind::Picture,      {0, 0, 808, 711},   u"",      FontRole::Window, clWindowText, kNoTab,
        u"Kruisingsschema", u"Dubbelklik op een lege plek of druk Ctrl+Shift+L om alle vakken leeg te maken"},
    {u"Man",    Kind::StaticText,   {88, 94, 42, 24},   u"Man",   FontRole::Parent, clWindowText, kNoTab, u"", u""},
    {u"Label4", Kind::StaticText,   {573, 670, 9, 19},  u"4",     FontRole::Number, kNumberBlack, kNoTab, u"", u""},
    {u"Label5", Kind::StaticText,   {370, 670, 9, 19},  u"3",     FontRole::Number, kNumberBlack, kNoTab, u"", u""},
    {u"Label6", Kind::StaticText,   {573, 484, 9, 19},  u"2",     FontRole::Number, kNumberBlack, kNoTab, u"", u""},
    {u"Label7", Kind::StaticText,   {370, 484, 9, 19},  u"1",     FontRole::Number, kNumberBlack, kNoTab, u"", u""},
    {u"vrouw",  Kind::StaticText,   {341, 42, 23, 41},  u"X",     FontRole::Cross,  clWindowText, kNoTab, u"", u""},
    {u"Label8", Kind::StaticText,   {621, 94, 62, 24},  u"Vrouw", FontRole::Parent, clWindowText, kNoTab, u"", u""},
    {u"c2", Kind::CaptionedBox, {431, 288, 41, 30}, u"", FontRole::Cell, kRowC, 6,
        u"Linker eicel, allel c", u"Gen in de linker eicel van de moeder; gaat naar kind 1 en kind 3"},
    {u"d2", Kind::CaptionedBox, {668, 288, 42, 30}, u"", FontRole::Cell, kRowD, 7,
        u"Rechter eicel, allel d", u"Gen in de rechter eicel van de moeder; gaat naar kind 2 en kind 4"},
    {u"b2", Kind::CaptionedBox, {241, 424, 32, 30}, u"", FontRole::Cell, kRowB, 8,
        u"Bovenste zaadcel, allel b", u"Gen in de bovenste zaadcel van de vader; gaat naar kind 1 en kind 2"},
    {u"a2", Kind::CaptionedBox, {241, 585, 35, 30}, u"", FontRole::Cell, kRowA, 13,
        u"Onderste zaadcel, allel a", u"Gen in de onderste zaadcel van de vader; gaat naar kind 3 en kind 4"},
    {u"c3", Kind::Box, {427, 440, 33, 30}, kQuestion, FontRole::Cell, kRowC, 9,
        u"Kind 1, allel c van de moeder", u"Kind 1, vak linksboven: het allel uit de linker eicel"},
    {u"c4", Kind::Box, {427, 601, 33, 30}, kQuestion, FontRole::Cell, kRowC, 14,
        u"Kind 3, allel c van de moeder", u"Kind 3, vak linksonder: het allel uit de linker eicel"},
    {u"b3", Kind::Box, {466, 440, 33, 30}, kQuestion, FontRole::Cell, kRowB, 10,
        u"Kind 1, allel b van de vader", u"Kind 1, vak linksboven: het allel uit de bovenste zaadcel"},
    {u"a3", Kind::Box, {466, 601, 33, 30}, kQuestion, FontRole::Cell, kRowA, 15,
        u"Kind 3, allel a van de vader", u"Kind 3, vak linksonder: het allel uit de onderste zaadcel"},
    {u"d3", Kind::Box, {651, 440, 33, 30}, kQuestion, FontRole::Cell, kRowD, 11,
        u"Kind 2, allel d van de moeder", u"Kind 2, vak rechtsboven: het allel uit de rechter eicel"},
    {u"d4", Kind::Box, {651, 601, 33, 30}, kQuestion, FontRole::Cell, kRowD, 16,
        u"Kind 4, allel d van de moeder", u"Kind 4, vak rechtsonder: het allel uit de rechter eicel"},
    {u"b4", Kind::Box, {690, 440, 33, 30}, kQuestion, FontRole::Cell, kRowB, 12,
        u"Kind 2, allel b van de vader", u"Kind 2, vak rechtsboven: het allel uit de bovenste zaadcel"},
    {u"a4", Kind::Box, {690, 601, 33, 30}, kQuestion, FontRole::Cell, kRowA, 17,
        u"Kind 4, allel a van de vader", u"Kind 4, vak rechtsonder: het allel uit de onderste zaadcel"},
    {u"c1", Kind::CaptionedBox, {621, 58, 41, 30}, u"", FontRole::Cell, kRowC, 4,
        u"Moeder, allel c", u"Eerste allel van de moeder; gaat naar de linker eicel"},
    {u"d1", Kind::CaptionedBox, {668, 58, 42, 30}, u"", FontRole::Cell, kRowD, 5,
        u"Moeder, allel d", u"Tweede allel van de moeder; gaat naar de rechter eicel"},
    {u"b1", Kind::CaptionedBox, {129, 58, 35, 30}, u"", FontRole::Cell, kRowB, 3,
        u"Vader, allel b", u"Tweede allel van de vader; gaat naar de bovenste zaadcel"},
    {u"a1", Kind::CaptionedBox, {88, 58, 35, 30}, u"", FontRole::Cell, kRowA, 2,
        u"Vader, allel a", u"Eerste allel van de vader; gaat naar de onderste zaadcel"},
    {u"Edit1", Kind::FlatBox, {621, 16, 121, 25}, u"", FontRole::Field, clWindowText, 1,
        u"Moeder", u"Vrij tekstveld boven de moeder, bijvoorbeeld voor haar naam of kenmerk"},
    {u"Edit2", Kind::FlatBox, {88, 16, 121, 25}, u"", FontRole::Field, clWindowText, 0,
        u"Vader", u"Vrij tekstveld boven de vader, bijvoorbeeld voor zijn naam of kenmerk"},
}};

// One entry for each of the eight CaptionedBox controls, keyed by box name. Each caption shares
// its box's left edge and sits 16 px above it, for example c2 has its top at 288 and its caption
// at 272.
const std::array<Caption, kCaptionCount> kCaptions = {{
    {u"c2", u"gen in eicel",     {431, 272, 53, 13}},
    {u"d2", u"gen in eicel",     {668, 272, 53, 13}},
    {u"b2", u"gen in spermacel", {241, 408, 80, 13}},
    {u"a2", u"gen in spermacel", {241, 569, 80, 13}},
    {u"c1", u"c1",               {621, 42, 11, 13}},
    {u"d1", u"d1",               {668, 42, 12, 13}},
    {u"b1", u"b1",               {129, 42, 12, 13}},
    {u"a1", u"a1",               {88, 42, 12, 13}},
}};
// clang-format on

TFont FontFor(FontRole role, TColor colour)
{
    // Every role except the window role uses Arial; the window font names Tahoma directly.
    constexpr std::u16string_view kArial = u"Arial";
    // Sizes are Cell 19, Field and Number 16, Parent 21 and Cross 35, with the flag true for all
    // of them. Any role value not listed falls through to the window font.
    switch (role) {
    case FontRole::Cell:
        return {String(kArial), 19, true, colour};
    case FontRole::Field:
    case FontRole::Number:
        return {String(kArial), 16, true, colour};
    case FontRole::Parent:
        return {String(kArial), 21, true, colour};
    case FontRole::Cross:
        return {String(kArial), 35, true, colour};
    case FontRole::Window:
    default:
        return {u"Tahoma", 11, false, colour};
    }
}

// Uses clWindowText, so captions do not take their box's row colour.
TFont WindowFont() { return FontFor(FontRole::Window, clWindowText); }

// A linear search of the eight captions; the pointer refers into the static table and stays valid.
// It returns nullptr for boxes without a caption, for example "c2" finds the first entry while
// "c3" or "Edit1" find none.
const Caption* CaptionOf(std::u16string_view box)
{
    for (const Caption& c : kCaptions)
        if (c.box == box)
            return &c;
    return nullptr;
}

}  // namespace layout
