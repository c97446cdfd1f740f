// The picture is windowless: the form paints it under everything else.
#include "Native.h"

namespace backend {

NativePtr<TControl::Native> createImage(TForm&, TImage&)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = TControl::Native::Kind::Image;
    return native;
}

// This build is not DPI-aware: Windows scales the whole window, so the
// picture is drawn at its own size.
double density(const TForm&) { return 1.0; }

void repaint(TImage& image) { InvalidateRect(image.Owner().native().hwnd, nullptr, FALSE); }

}  // namespace backend
