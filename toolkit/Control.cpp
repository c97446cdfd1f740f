/*
 * Keeps a control's design bounds and hands the backend their platform-unit form, scaled by the
 * form's scale and shifted by its content origin, on SetBounds and after a rescale.
 */
#include "Control.h"

#include "Backend.h"
#include "CrashReport.h"
#include "Form.h"

TControl::TControl(TForm& owner, String name, TFont font)
    : owner_(owner), name_(std::move(name)), font_(std::move(font))
{
}

TControl::~TControl() = default;

void TControl::attach(NativePtr<Native> native) { native_ = std::move(native); }

TRect ScaledRect(const TRect& r, double k)
{
    // Rounds half away from zero: 5 at a scale of 0.5 gives 3, and -5 gives -3.
    const auto at = [k](int v) { return static_cast<int>(v * k + (v >= 0 ? 0.5 : -0.5)); };
    const int left = at(r.Left), top = at(r.Top);
    // The size comes from the rounded far edges, so rectangles that touch in design pixels still
    // touch.
    return {left, top, at(r.Right()) - left, at(r.Bottom()) - top};
}

void TControl::SetBounds(const TRect& r)
{
    bounds_ = r;
    backend::setBounds(*this, DeviceRect());
    moved();
}

TRect TControl::DeviceRect() const
{
    TRect r = ScaledRect(bounds_, owner_.Scale());
    r.Left += owner_.ContentOrigin().X;
    r.Top += owner_.ContentOrigin().Y;
    return r;
}

void TControl::rescaled()
{
    backend::rescale(*this);
    backend::setBounds(*this, DeviceRect());
}

void TControl::SetAccessible(const String& name, const String& description, const String& action)
{
    backend::setAccessible(*this, name, description, action);
}

void TControl::fire(const TNotifyEvent& handler, std::u16string_view event)
{
    // A throwing handler goes to the crash reporter, which names the event and the control.
    if (handler)
        crashreport::Guard([&handler, this] { handler(this); }, String(event) + u" of " + name_);
}
