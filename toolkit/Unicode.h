// Conversions between the layer's UTF-16 texts and the UTF-8 (or ASCII) that
// files, the C library and the page's reports use.
#pragma once

#include <string>
#include <string_view>

#include "Types.h"

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(const String& s);
// A malformed sequence becomes U+FFFD.
String FromUtf8(std::string_view s);
// Bytes 0 to 255 as the characters U+0000 to U+00FF.
String FromLatin1(std::string_view s);
