// Static texts are windowless: the form paints them over the picture and
// hit-tests them.
#include "Native.h"

namespace backend {

NativePtr<TControl::Native> createLabel(TForm& owner, TLabel&, const TLabelProps& props)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = TControl::Native::Kind::Label;
    native->font = w32::fontFor(ScaledFont(props.Font, owner.Scale()));
    native->color = w32::toColorRef(props.Font.Color);
    return native;
}

TSize textExtent(const String& text, const TFont& font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, w32::fontFor(font));
    SIZE size{};
    GetTextExtentPoint32W(dc, w32::wide(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {static_cast<int>(size.cx), static_cast<int>(w32::metricsOf(font).tmHeight)};
}

}  // namespace backend
