/*
 * Converts between the layer's UTF-16 strings and UTF-8 or Latin-1 bytes, one code point at a
 * time, putting U+FFFD in place of anything ill-formed instead of failing. Each function reserves
 * the input's length and appends to it.
 */
#include "Unicode.h"

std::string ToUtf8(const String& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high surrogate followed by a low one joins into one code point, and ++i takes the low
        // half: U+D83D U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four
        // bytes below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

String FromUtf8(std::string_view s)
{
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i++]);
        // The lead byte says how many continuation bytes follow: three from 0xF0, two from 0xE0,
        // one from 0xC0, none for ASCII. A stray continuation byte (0x80 to 0xBF) gives -1.
        const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : b < 0x80 ? 0 : -1;
        char32_t cp = b;
        if (extra > 0)
            cp &= 0x3Fu >> extra;
        bool good = extra >= 0;
        for (int k = 0; good && k < extra; ++k, ++i) {
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
                good = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        // Values past U+10FFFF, or in the surrogate range, have no UTF-16 form, so they become
        // U+FFFD as well.
        if (!good || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        // Above the BMP the value splits into a pair: 0x1F600 - 0x10000 = 0xF600 gives 0xD800 +
        // 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

String FromLatin1(std::string_view s)
{
    String out;
    out.reserve(s.size());
    // Going through unsigned char first makes byte 0xE9 U+00E9 rather than a sign-extended value.
    for (char c : s)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}
