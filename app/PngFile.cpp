/*
 * Encodes pixel data as PNG bytes in memory through libpng. Each public maker hands write a row
 * filler: truecolour splits 0x00RRGGBB words into 3 or 4 channel bytes, and Indexed packs palette
 * indices at 8 or 4 bits. write sets the header and optional palette and calls the filler once per
 * row, top down, into a reused zeroed buffer. It collects libpng's output through toMemory, and
 * Save puts any byte vector on disk.
 */
#include "PngFile.h"

#include <cstdio>

#include <png.h>
#include <stdexcept>

namespace pngfile {

namespace {

// libpng's write callback: appends each chunk of output to the vector registered with
// png_set_write_fn.
void toMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void noFlush(png_structp) {}

// Writes one image whose rows the callback fills.
template <class FillRow>
std::vector<std::uint8_t> write(int width, int height, int bitDepth, int colourType,
                                const std::vector<std::uint32_t>* palette, FillRow fillRow)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A failed png_create_write_struct leaves info null as well, so this one test covers both
    // failures.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng: out of memory");
    }
    std::vector<std::uint8_t> row;
    // libpng reports errors by longjmp: nothing with a destructor may be
    // made between here and the end of the writing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the image");
    }
    // The vector out is the io pointer that toMemory receives.
    png_set_write_fn(png, &out, toMemory, noFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Splits each palette word into red from bits 16-23, green from 8-15 and blue from 0-7; at
    // most 256 entries are copied.
    png_color entries[256] = {};
    if (palette) {
        for (std::size_t i = 0; i < palette->size() && i < 256; ++i)
            entries[i] = {static_cast<png_byte>((*palette)[i] >> 16), static_cast<png_byte>((*palette)[i] >> 8),
                          static_cast<png_byte>((*palette)[i])};
        png_set_PLTE(png, info, entries, static_cast<int>(palette->size()));
    }
    png_write_info(png, info);
    // Four bytes a pixel fits RGBA, the widest row written here; narrower formats use only the
    // front of the buffer.
    row.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // Cleared for each row because the 4-bit filler ORs nibbles into it.
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        fillRow(y, row);
        png_write_row(png, row.data());
    }
    // The struct is freed before the collected bytes are returned.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// 8-bit red, green and blue, and with `alpha` a fully opaque alpha after them.
std::vector<std::uint8_t> truecolour(int width, int height, const std::vector<std::uint32_t>& pixels, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    return write(width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, nullptr,
                 [&](int y, std::vector<std::uint8_t>& row) {
                     for (int x = 0; x < width; ++x) {
                         const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
                         std::uint8_t* out = row.data() + x * channels;
                         // k = 0, 1 and 2 take bits 16, 8 and 0: 0x00336699 gives 0x33, 0x66 and
                         // 0x99.
                         for (int k = 0; k < 3; ++k)
                             out[k] = static_cast<std::uint8_t>((p >> (16 - 8 * k)) & 0xFF);
                         if (alpha)
                             out[3] = 0xFF;
                     }
                 });
}

}  // namespace

std::vector<std::uint8_t> Rgb(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    return truecolour(width, height, pixels, false);
}

std::vector<std::uint8_t> OpaqueRgba(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    return truecolour(width, height, pixels, true);
}

std::vector<std::uint8_t> Indexed(int width, int height, const std::vector<std::uint8_t>& indices,
                                  const std::vector<std::uint32_t>& palette, int bitDepth)
{
    return write(width, height, bitDepth, PNG_COLOR_TYPE_PALETTE, &palette, [&](int y, std::vector<std::uint8_t>& row) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t i = indices[static_cast<std::size_t>(y * width + x)];
            // At depth 4 the even x goes in the high nibble: indices 1 then 2 make the byte 0x12.
            if (bitDepth == 8)
                row[static_cast<std::size_t>(x)] = i;
            else
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? i : i << 4);
        }
    });
}

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file counts as saved only if every byte was written and closing succeeded; it is closed
    // in both cases.
    return std::fclose(f) == 0 && written;
}

}  // namespace pngfile
