// A single-line text box. Setting a text equal to the current one does nothing
// at all; any other change of the text, by the user or by the program, fires
// OnChange once and before the change returns. Entered by the keyboard, the box
// selects its whole text; entered by a click, it puts the caret there.
#pragma once

#include "Control.h"
#include "Platform.h"

enum class TBorderStyle {
    Sunken3D,  // a sunken edge 2 px wide
    FlatLine,  // a flat 1-px line
};

// How a box's border looks, in design pixels: a line `Width` wide on each
// side, drawn as two rings of colours (outer, inner; a flat line has one
// colour), the top and left sides in one pair and the bottom and right in
// the other, and `Gap` between the border and the text. Every backend draws
// it from here (the Windows API draws its own classic edges of the same
// widths).
struct TBorderLook {
    int Width = 1;
    int Gap = 2;
    TColor TopLeft[2] = {clWindowText, clWindowText};
    TColor BottomRight[2] = {clWindowText, clWindowText};
};

struct TEditProps {
    String Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    String Text;
    TFont Font;
    TBorderStyle Border = TBorderStyle::Sunken3D;
    int TabOrder = 0;
    String Accessible;  // name a screen reader reads
    String Description; // where the box stands, for a screen reader
};

class TEdit : public TControl {
public:
    TEdit(TForm& owner, const TEditProps& props);

    String Text() const;
    void SetText(const String& text);
    int TabOrder() const { return tabOrder_; }
    TBorderStyle Border() const { return border_; }

    TNotifyEvent OnChange;

    // The height a box of this font and border takes: the font's line height
    // plus the border on both sides and a 2-px gap inside the sunken edge.
    static int HeightFor(const TFont& font, TBorderStyle border);
    // The font's line height, as tall as the digit 0 measures in it.
    static int LineHeight(const TFont& font);
    // What the border adds to the line height: edge or line, and the gap.
    static int BorderAllowance(TBorderStyle border);
    static TBorderLook BorderLook(TBorderStyle border);

private:
    friend void platform::TextChanged(TEdit&);
    // Some platforms say the text changed also when it was replaced by an
    // equal one; only a real change reaches OnChange.
    void textChanged();

    int tabOrder_;
    TBorderStyle border_;
    String reported_;  // the text OnChange last saw
};
