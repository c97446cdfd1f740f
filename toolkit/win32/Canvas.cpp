// GDI has no anti-aliased drawing that matches the other builds: pictures are
// drawn by the platform-free canvas.
#include "../soft/SoftCanvas.h"
#include "Native.h"

namespace backend {

void drawPlatform(TBitmap& bitmap, const TDrawProc& draw)
{
    const TSize d = bitmap.DeviceSize();
    SoftCanvas canvas(bitmap.Bits(), d.Width, d.Height, bitmap.Scale());
    draw(canvas);
}

}  // namespace backend
