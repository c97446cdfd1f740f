/*
 * Translates the toolkit's colours, fonts, window text and DPI into Windows API values. Fonts are
 * created and measured once per name, height and boldness, then kept in a process-wide deque that
 * both fontFor and metricsOf read. DPI helpers look up newer user32 functions at run time and fall
 * back to older calls where those are missing.
 */
#include <deque>

#include "Native.h"

namespace w32 {

String windowText(HWND hwnd)
{
    const int n = GetWindowTextLengthW(hwnd);
    // The string is sized to the text length, and GetWindowTextW is given n + 1 to count the
    // terminator it writes.
    String s(static_cast<std::size_t>(n), u'\0');
    if (n > 0)
        GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(s.data()), n + 1);
    return s;
}

COLORREF toColorRef(TColor color)
{
    if (IsSystemColor(color)) {
        // Only window and button-face colours are told apart; every other system colour becomes
        // the window-text colour.
        switch (color) {
        case clWindow:
            return GetSysColor(COLOR_WINDOW);
        case clBtnFace:
            return GetSysColor(COLOR_BTNFACE);
        default:
            return GetSysColor(COLOR_WINDOWTEXT);
        }
    }
    // Red is taken from bits 16 to 23, so 0x00FF8000 gives red 0xFF, green 0x80 and blue 0x00.
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

namespace {
// The window has a handful of fonts among its 26 controls: each is made and
// measured once and shared for the life of the process.
struct CachedFont {
    String name;
    int height;
    bool bold;
    HFONT font;
    TEXTMETRICW metrics;
};
std::deque<CachedFont>& fontCache()
{
    static std::deque<CachedFont> cache;  // references stay valid as it grows
    return cache;
}
const CachedFont& cached(const TFont& font)
{
    // A linear search over the few fonts in use; a miss falls through to create, measure and
    // append a new entry.
    for (const CachedFont& c : fontCache())
        if (c.height == font.Height && c.bold == font.Bold && c.name == font.Name)
            return c;
    // A negative height asks for the character (em) height in pixels.
    HFONT f = CreateFontW(-font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          wide(font.Name));
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    fontCache().push_back({font.Name, font.Height, font.Bold, f, tm});
    return fontCache().back();
}
}  // namespace

HFONT fontFor(const TFont& font) { return cached(font).font; }

UINT dpiOf(HWND hwnd)
{
    using Fn = UINT(WINAPI*)(HWND);
    // Looked up once; where it is missing or returns 0, the screen DC's LOGPIXELSY is used.
    static const auto forWindow = procedure<Fn>(L"user32.dll", "GetDpiForWindow");
    if (forWindow && hwnd)
        if (const UINT dpi = forWindow(hwnd))
            return dpi;
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // Falls back to 96 when the device reports no usable value.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void adjustForFrame(RECT& r, HWND hwnd, UINT dpi)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = procedure<Fn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // AdjustWindowRectEx ignores dpi, so the frame is sized at the system DPI.
    if (!forDpi || !forDpi(&r, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

void becomeDpiAware()
{
    using Fn = BOOL(WINAPI*)(HANDLE);
    static const auto setContext = procedure<Fn>(L"user32.dll", "SetProcessDpiAwarenessContext");
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    if (setContext)
        setContext(perMonitorV2);  // fails harmlessly where the manifest did it, or under Wine
}
const TEXTMETRICW& metricsOf(const TFont& font) { return cached(font).metrics; }

}  // namespace w32
