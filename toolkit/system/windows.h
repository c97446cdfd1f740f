// What the Windows system part and the Windows API backend share.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include "toolkit/Types.h"

namespace os::windows {

inline const wchar_t* wide(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A system library, from the system folder only: never a copy that lies
// beside the program (a USB stick, a shared Downloads folder).
HMODULE systemLibrary(const wchar_t* dll);

// A function of a system library, looked up by name, the library loaded on
// first use: null where this Windows (or Wine) lacks it.
template <class Fn>
Fn procedure(const wchar_t* dll, const char* name)
{
    HMODULE module = systemLibrary(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace os::windows
