#include "Native.h"

template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    delete native->widget;
    delete native;
}

namespace backend {

void setAccessible(TControl& control, const String& name, const String& description)
{
    control.native().widget->setAccessibleName(qtk::toQ(name));
    control.native().widget->setAccessibleDescription(qtk::toQ(description));
}

void setBounds(TControl& control)
{
    QWidget* w = control.native().widget;
    const double k = control.Owner().Scale();
    const TRect r = control.BoundsRect();
    if (dynamic_cast<TImage*>(&control)) {
        w->setGeometry(w->parentWidget()->rect());  // the whole client area, as it is held
    } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
        // A static text is as large as its text in the scaled font.
        const QRect at = qtk::scaled(r, k);
        const TSize extent = textExtent(label->Caption(), ScaledFont(control.Font(), k));
        w->setGeometry(at.left(), at.top(), extent.Width, extent.Height);
    } else {
        w->setGeometry(qtk::scaled(r, k));
    }
}

void rescale(TControl& control)
{
    QWidget* w = control.native().widget;
    const double k = control.Owner().Scale();
    if (dynamic_cast<TEdit*>(&control))
        w->setFont(qtk::toQFont(ScaledFont(control.Font(), k), qtk::Glyphs::Any));
    else if (auto* label = dynamic_cast<TLabel*>(&control))
        w->setFont(qtk::toQFont(ScaledFont(control.Font(), k), qtk::staticTextGlyphs(label->Caption())));
    setBounds(control);
}

}  // namespace backend
