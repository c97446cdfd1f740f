// Static texts are windowless: the form paints them over the picture and
// hit-tests them.
#include "Native.h"

namespace backend {

NativePtr<TControl::Native> createLabel(TForm&, TLabel&, const TLabelProps& props)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = TControl::Native::Kind::Label;
    native->font = w32::fontFor(props.Font);
    native->color = w32::toColorRef(props.Font.Color);
    return native;
}

TSize textExtent(const String& text, const TFont& font)
{
    HFONT f = w32::fontFor(font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32W(dc, w32::wide(text), static_cast<int>(text.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(f);
    return {static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)};
}

}  // namespace backend
