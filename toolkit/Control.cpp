#include "Control.h"

#include "Backend.h"
#include "CrashReport.h"

TControl::TControl(TForm& owner, String name, TFont font)
    : owner_(owner), name_(std::move(name)), font_(std::move(font))
{
}

TControl::~TControl() = default;

void TControl::attach(NativePtr<Native> native) { native_ = std::move(native); }

void TControl::SetBounds(const TRect& r)
{
    bounds_ = r;
    backend::setBounds(*this);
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
