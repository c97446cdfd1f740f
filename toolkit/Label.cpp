/*
 * A label's design size comes from the backend's measure of its caption in its font; its box on
 * the screen is measured again in the scaled font, not scaled from that size.
 */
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
    // The size stays and only the origin moves: bottom 100 and height 16 give top 84.
    SetBounds({left, bottom - r.Height, r.Width, r.Height});
}

TRect TLabel::DeviceRect() const
{
    const TRect at = TControl::DeviceRect();
    const TSize extent = TextExtent(caption_, ScaledFont(Font(), Owner().Scale()));
    return {at.Left, at.Top, extent.Width, extent.Height};
}

void TLabel::dblClick() { fire(OnDblClick, u"OnDblClick"); }

TSize TLabel::TextExtent(const String& text, const TFont& font) { return backend::textExtent(text, font); }
