// The picture is windowless: the form paints it under everything else.
#include "Native.h"

namespace backend {

NativePtr<TControl::Native> createImage(TForm&, TImage&)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = TControl::Native::Kind::Image;
    return native;
}

// Window pixels are device pixels: the form's scale already carries the
// monitor's DPI, so the picture's density is that scale alone.

void repaint(TImage& image) { InvalidateRect(image.Owner().native().hwnd, nullptr, FALSE); }

}  // namespace backend
