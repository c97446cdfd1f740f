#include "Label.h"

#include "Backend.h"
#include "Form.h"

TLabel::TLabel(TForm& owner, const TLabelProps& props)
    : TControl(owner, props.Name, props.Font), caption_(props.Caption)
{
    attach(backend::createLabel(owner, *this, props));
    const TSize extent = TextExtent(props.Caption, props.Font);
    SetBounds({props.Left, props.Top, extent.Width, extent.Height});
}

void TLabel::PlaceAbove(int left, int bottom)
{
    const TRect r = BoundsRect();
    SetBounds({left, bottom - r.Height, r.Width, r.Height});
}

TRect TLabel::DeviceRect() const
{
    const double k = Owner().Scale();
    const TRect at = ScaledRect(BoundsRect(), k);
    const TSize extent = TextExtent(caption_, ScaledFont(Font(), k));
    return {at.Left + Owner().ContentOrigin().X, at.Top + Owner().ContentOrigin().Y, extent.Width, extent.Height};
}

void TLabel::dblClick() { fire(OnDblClick, u"OnDblClick"); }

TSize TLabel::TextExtent(const String& text, const TFont& font) { return backend::textExtent(text, font); }
