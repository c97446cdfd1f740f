// A static text: one line in its own font, sized to its text (its width, the
// font's line height) and placed by its top-left corner. Only the glyphs are
// drawn; whatever lies beneath shows around them. It takes no focus, but it
// takes every mouse event inside its box, so nothing beneath it gets them.
#pragma once

#include "Control.h"
#include "Platform.h"

struct TLabelProps {
    String Name;
    int Left = 0;
    int Top = 0;
    String Caption;
    TFont Font;
};

class TLabel : public TControl {
public:
    TLabel(TForm& owner, const TLabelProps& props);

    const String& Caption() const { return caption_; }
    // Moves the label so that its bottom edge lies at the given y.
    void PlaceAbove(int left, int bottom);
    // Its scaled origin, as large as its text in the scaled font: a text
    // does not scale by the same factor as its font's height.
    TRect DeviceRect() const override;

    // Left button only.
    TNotifyEvent OnDblClick;

    // The extent of a text in a font: its advance width and the line height.
    static TSize TextExtent(const String& text, const TFont& font);

private:
    friend void platform::DoubleClicked(TControl&);
    void dblClick();

    String caption_;
};
