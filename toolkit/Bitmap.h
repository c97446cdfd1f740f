// An opaque picture in memory, drawn once through a TCanvas. Its size is given
// in logical pixels; at a scale above 1 it holds that many more device pixels,
// so that a vector drawing stays sharp on a dense screen. The pixels are
// 32-bit words, top row first, in the order the platform's images read as
// they are (PixelOf).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Canvas.h"

using TDrawProc = std::function<void(TCanvas&)>;

// An opaque pixel of the colour 0x00RRGGBB, and the colour of a pixel. Qt's
// RGB32 images and Windows' 32-bit device-independent bitmaps read
// 0xFFRRGGBB words; a browser's canvas takes R, G, B, A bytes, that is
// 0xFFBBGGRR words on the little-endian machines WebAssembly runs on, and
// the web backend's bitmaps are drawn so, to go to the canvas untouched.
#ifdef PELOMAR_PIXELS_RGBA
constexpr std::uint32_t PixelOf(TColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr TColor ColorOf(std::uint32_t p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }
#else
constexpr std::uint32_t PixelOf(TColor c) { return 0xFF000000u | (c & 0xFFFFFFu); }
constexpr TColor ColorOf(std::uint32_t p) { return p & 0xFFFFFFu; }
#endif

class TBitmap {
public:
    TBitmap() = default;
    // Drawn by the platform-free canvas (soft/SoftCanvas.h), the same pixels
    // on every platform; white where `draw` paints nothing.
    TBitmap(TSize logicalSize, double scale, const TDrawProc& draw);

    bool Empty() const { return pixels_.empty(); }
    TSize Size() const { return logical_; }                 // logical pixels
    TSize DeviceSize() const { return {width_, height_}; }  // device pixels
    double Scale() const { return scale_; }
    // The colour of one device pixel as 0x00RRGGBB.
    TColor Pixel(int x, int y) const;
    const std::uint32_t* Bits() const { return pixels_.data(); }
    std::uint32_t* Bits() { return pixels_.data(); }

private:
    TSize logical_;
    double scale_ = 1.0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
