#include "Control.h"

#include "Backend.h"
#include "CrashReport.h"

TControl::TControl(TForm& owner, String name) : owner_(owner), name_(std::move(name)) {}

TControl::~TControl() = default;

void TControl::attach(NativePtr<Native> native) { native_ = std::move(native); }

TRect TControl::BoundsRect() const { return backend::bounds(*this); }

void TControl::SetBounds(const TRect& r)
{
    backend::setBounds(*this, r);
    moved();
}

void TControl::SetAccessible(const String& name, const String& description)
{
    backend::setAccessible(*this, name, description);
}

void TControl::fire(const TNotifyEvent& handler, std::u16string_view event)
{
    if (handler)
        crashreport::Guard([&handler, this] { handler(this); }, String(event) + u" of " + name_);
}
