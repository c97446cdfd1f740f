// The conformance suite's driver on the null backend: the input goes in
// through the backend's own entry points (toolkit/null/Native.h), as a
// platform's event handling would deliver it, and the screen is the bitmap
// the backend draws on request.
#include <cmath>

#include "Driver.h"
#include "toolkit/null/Native.h"

namespace {

class NullDriver final : public Driver {
public:
    void show(TForm& form) override
    {
        form.Show();
        form_ = &form;
    }
    void type(const String& text) override { null::Type(*form_, text); }
    void tab(bool shift) override { null::Tab(*form_, shift); }
    void ctrlShift(char16_t letter) override { null::CtrlShift(*form_, letter); }
    void click(TForm& form, TPoint at) override { null::Click(form, device(form, at)); }
    void doubleClick(TForm& form, TPoint at, bool left) override { null::DoubleClick(form, device(form, at), left); }
    void settle() override {}
    TColor colourAt(TForm& form, TPoint at) override
    {
        const TBitmap screen = null::Screen(form);
        const double k = form.Scale() * screen.Scale();
        return screen.Pixel(static_cast<int>((at.X + 0.5) * k), static_cast<int>((at.Y + 0.5) * k));
    }

private:
    // The backend's units are the design's times the form's scale.
    static TPoint device(TForm& form, TPoint at)
    {
        return {static_cast<int>((at.X + 0.5) * form.Scale()), static_cast<int>((at.Y + 0.5) * form.Scale())};
    }
    TForm* form_ = nullptr;  // the form shown last, which has the keyboard
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<NullDriver>(); }
