/*
 * Builds the bytes of a Windows icon file, and of single PNG files, from the icon's drawn images.
 * MakeIconFile renders each size of kAppIconSizes once through AppIconImage and reads its pixels
 * row by row. It encodes each size at every depth of kDepths: sizes below 256 become bottom-up
 * DIBs with an empty AND mask, and the 256-px image becomes a PNG through pngfile. The images then
 * follow a 6-byte header and one 16-byte directory entry each, grouped by depth. Pixels travel as
 * 0x00RRGGBB words throughout, the form that DIB palettes and pngfile both take.
 */
#include "IconFile.h"

#include <algorithm>

#include "AppIcon.h"
#include "PngFile.h"

namespace {

// Bits per pixel of each stored image: 4 and 8 go through a palette, and 32 stores the colours
// directly.
constexpr int kDepths[] = {4, 8, 32};

// Little-endian, as every ICO and DIB field is: 0x1234 gives the bytes 0x34 then 0x12.
void put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Reads row by row from the top, so pixel (x, y) lands at y * width + x, the indexing that dib and
// pngAt rely on.
std::vector<std::uint32_t> pixelsOf(const TBitmap& b)
{
    const TSize s = b.DeviceSize();
    std::vector<std::uint32_t> p;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            p.push_back(b.Pixel(x, y));
    return p;
}

// The icon's few colours as a palette, and each pixel's index.
void toPalette(const std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices)
{
    // Palette entries come in order of first appearance, and a colour already seen reuses its
    // index, stored as a byte.
    for (std::uint32_t p : pixels) {
        auto it = std::find(palette.begin(), palette.end(), p);
        if (it == palette.end()) {
            palette.push_back(p);
            it = palette.end() - 1;
        }
        indices.push_back(static_cast<std::uint8_t>(it - palette.begin()));
    }
}

// A DIB as icons store it: a header of twice the height, the colours bottom
// up, then an all-clear AND mask (the icon is fully opaque).
std::vector<std::uint8_t> dib(int size, int depth, const std::vector<std::uint32_t>& pixels)
{
    std::vector<std::uint8_t> d;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    if (depth < 32)
        toPalette(pixels, palette, indices);
    // A 4-bit image carries 16 palette entries and an 8-bit one 256, padded with zeros past the
    // colours found; a 32-bit image has none.
    const unsigned colours = depth < 32 ? (1u << depth) : 0;
    // The BITMAPINFOHEADER holds its 40-byte size, the width and a doubled height that covers
    // colours and mask. Then come one plane and the depth, with no compression and image size and
    // resolutions left 0. Last are the palette count and 0 important colours.
    put32(d, 40);
    put32(d, static_cast<std::uint32_t>(size));
    put32(d, static_cast<std::uint32_t>(size * 2));
    put16(d, 1);
    put16(d, static_cast<unsigned>(depth));
    put32(d, 0);
    put32(d, 0);
    put32(d, 0);
    put32(d, 0);
    put32(d, colours);
    put32(d, 0);
    for (unsigned i = 0; i < colours; ++i)
        put32(d, i < palette.size() ? palette[i] : 0);
    // Rows are padded to a multiple of 4 bytes: 24 px at depth 4 is 96 bits, and (96 + 31) / 32 *
    // 4 = 12 bytes.
    const int rowBytes = ((size * depth + 31) / 32) * 4;
    // DIB rows run bottom up, so the last pixel row is written first.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * size + x);
            if (depth == 32) {
                // Bytes go out as blue, green, red and alpha, with alpha forced to 0xFF so that
                // the image stays opaque.
                const std::uint32_t p = pixels[i] | 0xFF000000u;
                for (int k = 0; k < 4; ++k)
                    row[static_cast<std::size_t>(x * 4 + k)] = static_cast<std::uint8_t>(p >> (8 * k));
            } else if (depth == 8) {
                row[static_cast<std::size_t>(x)] = indices[i];
            } else {
                // Packs two pixels a byte, the even x in the high nibble; the OR needs the row to
                // start zeroed.
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? indices[i] : indices[i] << 4);
            }
        }
        d.insert(d.end(), row.begin(), row.end());
    }
    // One bit per pixel, with rows padded to 4 bytes like the colours; all bits are zero, so no
    // pixel is masked out.
    const int maskBytes = ((size + 31) / 32) * 4;
    d.insert(d.end(), static_cast<std::size_t>(maskBytes * size), 0);
    return d;
}

// Encodes the 256-px entry as a PNG in the same depth as its DIB siblings; the size is fixed
// because only that image comes here.
std::vector<std::uint8_t> pngAt(int depth, const std::vector<std::uint32_t>& pixels)
{
    if (depth == 32)
        return pngfile::OpaqueRgba(256, 256, pixels);
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    toPalette(pixels, palette, indices);
    return pngfile::Indexed(256, 256, indices, palette, depth);
}

}  // namespace

std::vector<std::uint8_t> MakeIconFile()
{
    struct Image {
        int size, depth;
        std::vector<std::uint8_t> data;
    };
    std::vector<std::vector<std::uint32_t>> pixels;
    for (int size : kAppIconSizes)
        pixels.push_back(pixelsOf(AppIconImage(size)));
    std::vector<Image> images;
    for (int depth : kDepths)
        for (std::size_t i = 0; i < std::size(kAppIconSizes); ++i) {
            const int size = kAppIconSizes[i];
            images.push_back({size, depth, size == 256 ? pngAt(depth, pixels[i]) : dib(size, depth, pixels[i])});
        }
    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);  // icon
    put16(file, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: 15 images put the
    // first at 246, and each later one follows its predecessor's bytes.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Image& im : images) {
        // A width or height byte of 0 stands for 256.
        file.push_back(static_cast<std::uint8_t>(im.size == 256 ? 0 : im.size));
        file.push_back(static_cast<std::uint8_t>(im.size == 256 ? 0 : im.size));
        // The colour count is 16 for the 4-bit images and 0 for the others.
        file.push_back(static_cast<std::uint8_t>(im.depth == 4 ? 16 : 0));
        file.push_back(0);
        put16(file, 1);
        put16(file, static_cast<unsigned>(im.depth));
        put32(file, static_cast<std::uint32_t>(im.data.size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(im.data.size());
    }
    // Data follows the directory in the same order, so the offsets computed above match it.
    for (const Image& im : images)
        file.insert(file.end(), im.data.begin(), im.data.end());
    return file;
}

std::vector<std::uint8_t> MakeIconPng(int size)
{
    return pngfile::Rgb(size, size, pixelsOf(AppIconImage(size)));
}

std::vector<std::uint8_t> MakeMaskableIconPng(int size)
{
    return pngfile::Rgb(size, size, pixelsOf(AppIconMaskable(size)));
}
