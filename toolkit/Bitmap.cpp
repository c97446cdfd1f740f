/*
 * Builds a bitmap by filling its device pixels white, then letting the caller's drawing paint them
 * once through a soft canvas.
 */
#include "Bitmap.h"

#include <cmath>

#include "soft/SoftCanvas.h"

// The device size is the logical size times the scale, rounded: 10 by 7 at 1.5 gives 15 by 11,
// since 10.5 rounds up.
TBitmap::TBitmap(TSize logicalSize, double scale, const TDrawProc& draw)
    : logical_(logicalSize),
      scale_(scale),
      width_(static_cast<int>(std::lround(logicalSize.Width * scale))),
      height_(static_cast<int>(std::lround(logicalSize.Height * scale))),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFFFFFFFFu)
{
    SoftCanvas canvas(pixels_.data(), width_, height_, scale_);
    draw(canvas);
}

TColor TBitmap::Pixel(int x, int y) const
{
    return ColorOf(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}
