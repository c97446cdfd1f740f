// The null backend: the layer with no window system at all. A form is a
// record of what a window would show; input comes from the functions below
// (the test driver's), as a platform's event handling would deliver it; the
// screen is drawn on request into a bitmap by the platform-free canvas's
// pixels. It is the backend the fast tests run on, and the pattern a new
// backend starts from: every hook of Backend.h is here, in the order of the
// README's checklist.
//
// Its screen is 1920 x 1080 platform units at density 1, with no panel and
// the reference frame (SetScreen changes it); a full-screen window covers it. Its one face advances every
// character 0.55 em and lays lines 1.16 em apart, so that texts measure
// alike on every machine.
#pragma once

#include <vector>

#include "../Backend.h"

struct TControl::Native {
    enum class Kind { Edit, Label, Image } kind = Kind::Label;
    TRect device;  // platform units
    String text;   // a box's text, a static text's caption
    std::size_t selectionStart = 0, selectionEnd = 0;  // a box's, in UTF-16 units
    String accessibleName, accessibleDescription, accessibleAction;
};

struct TForm::Native {
    String caption;
    TColor color = clBtnFace;
    TFont font;
    TFit fit;
    TPoint place;
    bool shown = false;
    bool fullScreen = false;
    std::vector<TBitmap> icons;
    TEdit* focus = nullptr;
};

namespace null {

// The screen every form is on, in platform units, and its density.
void SetScreen(TRect workArea, double density);

// The user's input, delivered as a platform would.
void Type(TForm& form, const String& text);  // into the focused box, a character at a time
void Tab(TForm& form, bool back);            // to the next box of the tab order, its text selected
void CtrlShift(TForm& form, char16_t letter);
void FullScreenKey(TForm& form, bool escape);  // F11, or Esc
// A left click at a point of the client area, in platform units: a box
// takes the focus with the caret where the click lands.
void Click(TForm& form, TPoint at);
void DoubleClick(TForm& form, TPoint at, bool left);

// What the form's client area shows, in device pixels: the form's colour,
// the picture centred, the boxes white. Static texts draw nothing here.
TBitmap Screen(const TForm& form);

}  // namespace null
