// What the conformance suite needs of a backend's test driver: the input a
// user gives, delivered the way the platform delivers it, and what the
// screen shows. Each backend has one (driver_<backend>.cpp); the checks
// themselves see only the layer's headers. Points are in design pixels of
// the form's client area, whatever the form's scale and the screen's
// density: the driver maps them to the platform's units (TForm::Scale) and,
// where it reads pixels, to device pixels.
#pragma once

#include <memory>

#include "toolkit/Form.h"

class Driver {
public:
    virtual ~Driver() = default;
    // Shows the form, makes it the active window and waits until it is up.
    virtual void show(TForm& form) = 0;
    // Keystrokes into the box that has the focus.
    virtual void type(const String& text) = 0;
    virtual void tab(bool shift) = 0;
    // Ctrl+Shift and a letter, pressed in the box that has the focus.
    virtual void ctrlShift(char16_t letter) = 0;
    // A left click, and a double-click, at a point of the form's client area.
    virtual void click(TForm& form, TPoint at) = 0;
    virtual void doubleClick(TForm& form, TPoint at, bool leftButton) = 0;
    // Lets the platform deliver whatever is waiting.
    virtual void settle() = 0;
    // The colour the screen shows at a point of the form's client area, as
    // 0x00RRGGBB, once what is waiting is drawn.
    virtual TColor colourAt(TForm& form, TPoint at) = 0;
    // The suite is over, with this many failures (for a runner outside).
    virtual void finish(int) {}
};

std::unique_ptr<Driver> MakeDriver();
