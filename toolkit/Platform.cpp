/*
 * Entry points a backend calls when the platform reports something; each forwards, through
 * friendship, to the private handler of the form or control.
 */
#include "Platform.h"

#include "Form.h"
#include "Image.h"
#include "Label.h"

namespace platform {

void TextChanged(TEdit& box) { box.textChanged(); }

void DoubleClicked(TControl& control)
{
    if (auto* label = dynamic_cast<TLabel*>(&control))
        label->dblClick();
    else if (auto* image = dynamic_cast<TImage*>(&control))
        image->dblClick();
}

void DoubleClickedAt(TForm& form, TPoint at)
{
    if (TControl* c = form.ControlAt(at))
        DoubleClicked(*c);
}

void KeyboardDblClick(TForm& form)
{
    for (const auto& c : form.Controls())
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            image->dblClick();
}

void ScreenChanged(TForm& form) { form.refit(); }

void FullScreenKey(TForm& form, bool escape)
{
    // Esc only leaves the full-screen view; the other key turns it on and off.
    if (!escape || form.FullScreen())
        form.SetFullScreen(!form.FullScreen());
}

void FullScreenChanged(TForm& form, bool on)
{
    // The platform changed the view itself: only the flag and the fit follow, and the backend is
    // not told back through setFullScreen.
    if (on == form.fullScreen_)
        return;
    form.fullScreen_ = on;
    form.refit();
}

}  // namespace platform
