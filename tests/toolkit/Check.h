// The few lines a test program without a test framework needs (the Windows
// build's tests run under Wine, where Qt is not): CHECK counts, prints what
// failed, and the program returns the number of failures.
#pragma once

#include <cstdio>
#include <string>

#include "toolkit/Types.h"

inline int gPassed = 0;
inline int gFailed = 0;

inline std::string narrow(const String& s)
{
    std::string r;
    for (char16_t c : s)
        r += c < 128 ? static_cast<char>(c) : '?';
    return r;
}

inline void check(bool ok, const std::string& what, int line)
{
    ++(ok ? gPassed : gFailed);
    if (!ok)
        std::printf("FAIL line %d: %s\n", line, what.c_str());
}
#define CHECK(cond, what) check((cond), (what), __LINE__)
