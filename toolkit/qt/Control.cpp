/*
 * Carries out the layer's requests on the QWidget that each control's native part holds: deleting
 * it, naming it for screen readers, placing it, and giving it a font scaled by the owning form's
 * scale.
 */
#include "Native.h"

template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    delete native->widget;
    delete native;
}

namespace backend {

void setAccessible(TControl& control, const String& name, const String& description, const String& action)
{
    QWidget* w = control.native().widget;
    w->setAccessibleName(qtk::toQ(name));
    w->setAccessibleDescription(qtk::toQ(description));
    w->setProperty(qtk::kActionProperty, qtk::toQ(action));
}

void setBounds(TControl& control, const TRect& device)
{
    control.native().widget->setGeometry(device.Left, device.Top, device.Width, device.Height);
}

void rescale(TControl& control)
{
    QWidget* w = control.native().widget;
    const double k = control.Owner().Scale();
    // Only text boxes and static texts get a new font. A box's font allows any glyph, and a
    // label's glyph choice follows its caption.
    if (dynamic_cast<TEdit*>(&control))
        w->setFont(qtk::toQFont(ScaledFont(control.Font(), k), qtk::Glyphs::Any));
    else if (auto* label = dynamic_cast<TLabel*>(&control))
        w->setFont(qtk::toQFont(ScaledFont(control.Font(), k), qtk::staticTextGlyphs(label->Caption())));
}

}  // namespace backend
