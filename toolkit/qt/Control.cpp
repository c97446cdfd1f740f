#include "Native.h"

template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    delete native->widget;
    delete native;
}

namespace backend {

TRect bounds(const TControl& control)
{
    const QRect g = control.native().widget->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void setAccessible(TControl& control, const String& name, const String& description)
{
    control.native().widget->setAccessibleName(qtk::toQ(name));
    control.native().widget->setAccessibleDescription(qtk::toQ(description));
}

void setBounds(TControl& control, const TRect& r) { control.native().widget->setGeometry(r.Left, r.Top, r.Width, r.Height); }

}  // namespace backend
