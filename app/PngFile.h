// PNG files of the icon's images, written with libpng (best compression, no
// time stamp, so the same image always gives the same bytes). A build tool's
// part: the program itself encodes no PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngfile {

// 8-bit RGB from 0x00RRGGBB pixels (any top byte).
std::vector<std::uint8_t> Rgb(int width, int height, const std::vector<std::uint32_t>& pixels);
// 8-bit RGBA, fully opaque, from 0x00RRGGBB pixels.
std::vector<std::uint8_t> OpaqueRgba(int width, int height, const std::vector<std::uint32_t>& pixels);
// A palette image of bit depth 4 or 8: one index a pixel, the palette as 0x00RRGGBB.
std::vector<std::uint8_t> Indexed(int width, int height, const std::vector<std::uint8_t>& indices,
                                  const std::vector<std::uint32_t>& palette, int bitDepth);

// Writes the bytes to a file; false when it cannot be written whole.
bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pngfile
