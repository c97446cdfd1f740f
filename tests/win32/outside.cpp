// The Windows program seen from another process, as the taskbar, a screen
// reader and the session see it: pelomar.exe is started, and its windows are
// read and sent messages from here.
//   tst_win32_outside PELOMAR_EXE DPI LOG
// DPI is the one Wine was set to; the results go to LOG (this runs inside a
// Wine desktop, where standard output is lost) and the exit code is the
// number of failures.
#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagram/Layout.h"
#include "tests/toolkit/Check.h"

namespace {

std::FILE* gLog = stdout;
std::wstring gLogPath;

void report(bool ok, const std::string& what)
{
    check(ok, what, 0);
    std::fprintf(gLog, "%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    std::fflush(gLog);
}

String textOf(HWND hwnd)
{
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return String(reinterpret_cast<const char16_t*>(buf));
}

// A box's text in another process: GetWindowText reads only a window's
// caption there, not an EDIT's contents.
String boxText(HWND hwnd)
{
    wchar_t buf[512] = {};
    SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf));
    return String(reinterpret_cast<const char16_t*>(buf));
}

String classOf(HWND hwnd)
{
    wchar_t buf[64] = {};
    GetClassNameW(hwnd, buf, 64);
    return String(reinterpret_cast<const char16_t*>(buf));
}

struct Program {
    PROCESS_INFORMATION pi{};
    std::vector<HWND> windows;  // top-level windows of the process
    HWND form = nullptr;

    explicit Program(const std::wstring& exe)
    {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring command = L"\"" + exe + L"\"";
        if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return;
        WaitForInputIdle(pi.hProcess, 30000);
        Sleep(300);
        EnumWindows(collect, reinterpret_cast<LPARAM>(this));
        for (HWND w : windows)
            if (classOf(w) == u"PelomarForm")
                form = w;
    }
    static BOOL CALLBACK collect(HWND hwnd, LPARAM self)
    {
        auto* p = reinterpret_cast<Program*>(self);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == p->pi.dwProcessId)
            p->windows.push_back(hwnd);
        return TRUE;
    }
    bool running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD waitForEnd()
    {
        DWORD code = 259;
        if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
    ~Program()
    {
        if (pi.hProcess) {
            if (running())
                TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
};

// The rule the taskbar applies: a visible window that is not owned (or asks
// for a button) and is not a tool window.
bool getsTaskbarButton(HWND hwnd)
{
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    if (!IsWindowVisible(hwnd) || (ex & WS_EX_TOOLWINDOW))
        return false;
    return !GetWindow(hwnd, GW_OWNER) || (ex & WS_EX_APPWINDOW);
}

void taskbar(Program& p)
{
    int buttons = 0;
    HWND button = nullptr;
    for (HWND w : p.windows)
        if (getsTaskbarButton(w)) {
            ++buttons;
            button = w;
        }
    report(buttons == 1, "exactly one of the program's windows gets a taskbar button: " + std::to_string(buttons));
    report(button && textOf(button) == u"Pelomar", "the button reads Pelomar: " + narrow(button ? textOf(button) : u""));
    report(p.form && textOf(p.form).rfind(u"Brasmo - Pelomar - ", 0) == 0, "the form's caption is the full caption");
    report(p.form && button && GetWindow(p.form, GW_OWNER) == button, "the form is owned by the button's window");
    if (!button || !p.form)
        return;
    SendMessageW(button, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Sleep(200);
    report(!IsWindowVisible(p.form) && IsIconic(button), "minimising from the button hides the form");
    SendMessageW(button, WM_SYSCOMMAND, SC_RESTORE, 0);
    Sleep(200);
    report(IsWindowVisible(p.form) && !IsIconic(button), "restoring from the button shows the form again");
}

// The picture, which has no window, as a screen reader finds it: a graphic
// child of the form's client object with the picture's name and action,
// lying over the client area; its default action empties the cells, as the
// double-click does.
void pictureForScreenReaders(Program& p, double k)
{
    using GetObjectFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    const auto fromWindow = reinterpret_cast<GetObjectFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"oleacc.dll"), "AccessibleObjectFromWindow")));
    IAccessible* acc = nullptr;
    if (!fromWindow || FAILED(fromWindow(p.form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&acc)))) {
        report(false, "the form's client object answers a screen reader");
        return;
    }
    const layout::Control* row = nullptr;
    for (const layout::Control& c : layout::kControls)
        if (c.kind == layout::Kind::Picture)
            row = &c;
    long count = 0;
    acc->get_accChildCount(&count);
    VARIANT picture{};
    for (long id = 1; id <= count && row; ++id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        BSTR name = nullptr;
        if (SUCCEEDED(acc->get_accName(child, &name)) && name &&
            String(reinterpret_cast<const char16_t*>(name)) == String(row->accessibleName))
            picture = child;
    }
    report(picture.vt == VT_I4, "the form's client object has the picture among its " + std::to_string(count) + " children");
    if (picture.vt != VT_I4) {
        acc->Release();
        return;
    }
    VARIANT role{};
    BSTR action = nullptr;
    acc->get_accRole(picture, &role);
    acc->get_accDefaultAction(picture, &action);
    report(role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_GRAPHIC && action &&
               String(reinterpret_cast<const char16_t*>(action)) == String(layout::kPictureAction),
           "it is a graphic whose default action says it empties the cells");
    long x = 0, y = 0, w = 0, h = 0;
    acc->accLocation(&x, &y, &w, &h, picture);
    POINT corner{0, 0};
    ClientToScreen(p.form, &corner);
    report(x == corner.x && y == corner.y && std::abs(w - std::lround(808 * k)) <= 1 && std::abs(h - std::lround(711 * k)) <= 1,
           "it lies over the client area: " + std::to_string(x - corner.x) + "," + std::to_string(y - corner.y) + " " +
               std::to_string(w) + " x " + std::to_string(h));
    // a1 (the father's first cell) filled in, then the action.
    HWND a1 = nullptr, a4 = nullptr;
    for (HWND child = GetWindow(p.form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&r), 2);
        for (const layout::Control& c : layout::kControls) {
            if (std::abs(r.left - std::lround(c.rect.Left * k)) > 1 || std::abs(r.top - std::lround(c.rect.Top * k)) > 1)
                continue;
            if (String(c.name) == u"a1")
                a1 = child;
            else if (String(c.name) == u"a4")
                a4 = child;
        }
    }
    SendMessageW(a1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Aa"));
    const bool linked = boxText(a4) == u"Aa";
    acc->accDoDefaultAction(picture);
    report(linked && boxText(a1).empty() && boxText(a4).empty(),
           "its default action empties the cells (a1 and a4: \"" + narrow(boxText(a1)) + "\", \"" + narrow(boxText(a4)) + "\")");
    acc->Release();
}

void savePicture(Program& p, double k);

// F11 and Esc, pressed in a box: the window covers its monitor, taskbar
// included, and the form is scaled up to fill it; Esc brings the window back
// where it was. On the 1920 x 1080 desktop at 96 dpi the scale is worked by
// hand: min(1920 / 808, 1080 / 711) = 1.519, the form 1227 x 1080 at x 346.
void fullScreen(Program& p, int dpi)
{
    HWND box = nullptr;
    for (HWND child = GetWindow(p.form, GW_CHILD); child && !box; child = GetWindow(child, GW_HWNDNEXT))
        if (classOf(child) == u"Edit")
            box = child;
    RECT before{};
    GetWindowRect(p.form, &before);
    MONITORINFO m{};
    m.cbSize = sizeof m;
    GetMonitorInfoW(MonitorFromWindow(p.form, MONITOR_DEFAULTTONEAREST), &m);
    const RECT screen = m.rcMonitor;
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Jan"));
    PostMessageW(box, WM_KEYDOWN, VK_F11, 1);
    Sleep(300);
    RECT full{};
    GetWindowRect(p.form, &full);
    report(EqualRect(&full, &screen), "F11: the window covers its monitor, taskbar included: " + std::to_string(full.left) + "," +
                                          std::to_string(full.top) + " " + std::to_string(full.right - full.left) + " x " +
                                          std::to_string(full.bottom - full.top));
    if (screen.right - screen.left == 1920 && screen.bottom - screen.top == 1080 && dpi == 96) {
        // a1 at design (88, 58): 346 + 88 x 1.519 = 479.7, 58 x 1.519 = 88.1.
        HWND a1 = nullptr;
        for (HWND child = GetWindow(p.form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&r), 2);
            if (classOf(child) == u"Edit" && std::abs(r.left - 480) <= 1 && std::abs(r.top - 88) <= 1)
                a1 = child;
        }
        report(a1 != nullptr, "the form is scaled to 1.519 and centred: a1 at 480, 88");
        // What a screen reader is told of a1's place: where it is drawn.
        using GetObjectFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
        const auto fromWindow = reinterpret_cast<GetObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"oleacc.dll"), "AccessibleObjectFromWindow")));
        IAccessible* acc = nullptr;
        long x = 0, y = 0, w = 0, h = 0;
        if (a1 && fromWindow &&
            SUCCEEDED(fromWindow(a1, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&acc)))) {
            VARIANT self{};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            acc->accLocation(&x, &y, &w, &h, self);
            acc->Release();
        }
        RECT drawn{};
        if (a1) {
            GetClientRect(a1, &drawn);
            MapWindowPoints(a1, HWND_DESKTOP, reinterpret_cast<POINT*>(&drawn), 2);
        }
        report(acc && x == drawn.left && y == drawn.top && w == drawn.right - drawn.left && h == drawn.bottom - drawn.top,
               "a screen reader finds a1 where it is drawn: " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(w) + " x " + std::to_string(h));
    }
    // A 1616 x 1422 monitor at 96 dpi gives exactly 2: the view's pixels
    // against the picture's reference for 2 (outside.sh).
    if (screen.right - screen.left == 1616 && screen.bottom - screen.top == 1422 && dpi == 96)
        savePicture(p, 2.0);
    report(boxText(box) == u"Jan", "the box keeps its text");
    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
    Sleep(300);
    RECT after{};
    GetWindowRect(p.form, &after);
    report(EqualRect(&after, &before), "Esc: the window is back at its place and size");
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

// Names and places of the boxes, from the layout table at the scale.
void boxes(Program& p, double k)
{
    using GetObjectFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using InitFn = HRESULT(WINAPI*)(void*);
    if (auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"ole32.dll"), "CoInitialize"))))
        init(nullptr);
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    const auto fromWindow = reinterpret_cast<GetObjectFn>(reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    int named = 0, placed = 0, fonts = 0, total = 0;
    std::string wrong;
    for (HWND child = GetWindow(p.form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (classOf(child) != u"Edit")
            continue;
        ++total;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, p.form, reinterpret_cast<POINT*>(&r), 2);
        const layout::Control* row = nullptr;
        for (const layout::Control& c : layout::kControls)
            if ((c.kind == layout::Kind::Box || c.kind == layout::Kind::FlatBox || c.kind == layout::Kind::CaptionedBox) &&
                std::abs(r.left - std::lround(c.rect.Left * k)) <= 1 && std::abs(r.top - std::lround(c.rect.Top * k)) <= 1)
                row = &c;
        if (!row) {
            wrong += " unplaced box at " + std::to_string(r.left) + "," + std::to_string(r.top);
            continue;
        }
        ++placed;
        if (std::abs((r.right - r.left) - std::lround(row->rect.Width * k)) > 1)
            wrong += " width of " + narrow(String(row->name));
        const layout::Caption* caption = layout::CaptionOf(row->name);
        const String expected = caption ? String(caption->text) + u", " + String(row->accessibleName) : String(row->accessibleName);
        IAccessible* acc = nullptr;
        if (fromWindow && SUCCEEDED(fromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&acc)))) {
            VARIANT self{};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR name = nullptr, description = nullptr;
            acc->get_accName(self, &name);
            acc->get_accDescription(self, &description);
            if (name && description && String(reinterpret_cast<const char16_t*>(name)) == expected &&
                String(reinterpret_cast<const char16_t*>(description)) == String(row->description) + u". F11: volledig scherm")
                ++named;
            else
                wrong += " name of " + narrow(String(row->name)) + ": " + (name ? narrow(String(reinterpret_cast<const char16_t*>(name))) : "none");
            acc->Release();
        }
        // The font, measured where another process can: the advance of "W"
        // in the box against the same face at the design height times the
        // scale, made here.
        const TFont design = layout::FontFor(row->font, row->colour);
        const String before = textOf(child);
        SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"WW"));
        const auto x0 = static_cast<short>(LOWORD(SendMessageW(child, EM_POSFROMCHAR, 0, 0)));
        const auto x1 = static_cast<short>(LOWORD(SendMessageW(child, EM_POSFROMCHAR, 1, 0)));
        SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()));
        HFONT same = CreateFontW(-static_cast<int>(std::lround(design.Height * k)), 0, 0, 0, design.Bold ? FW_BOLD : FW_NORMAL,
                                 FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 reinterpret_cast<const wchar_t*>(String(design.Name).c_str()));
        HDC screen = GetDC(nullptr);
        HGDIOBJ old = SelectObject(screen, same);
        SIZE w{};
        GetTextExtentPoint32W(screen, L"W", 1, &w);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        DeleteObject(same);
        if (std::abs((x1 - x0) - w.cx) <= 1)
            ++fonts;
        else
            wrong += " font of " + narrow(String(row->name)) + " " + std::to_string(x1 - x0) + " vs " + std::to_string(w.cx);
    }
    report(total == 18 && placed == 18, "every box stands at its place at scale " + std::to_string(k) + wrong);
    report(named == 18, "every box reports its own name and description to a screen reader");
    report(fonts == 18, "every box's font is its design height times the scale");
}

// Where the scale is one of the reference images' ratios, the client area's
// pixels as the window shows them, read back from its device context, with
// every control over the picture painted in the key colour, as a PPM file
// beside the log named <log>-<ratio>-<x>,<y>.ppm (x, y: where the picture's
// corner lies). outside.sh holds it against tests/pictures.
void savePicture(Program& p, double k)
{
    const char* ratio = nullptr;
    for (const auto& [r, name] : {std::pair{1.0, "1"}, {1.25, "1.25"}, {1.5, "1.5"}, {2.0, "2"}})
        if (std::abs(k - r) < 1e-9)
            ratio = name;
    if (!ratio)
        return;
    RECT client{};
    GetClientRect(p.form, &client);
    const int w = client.right, h = client.bottom;
    HDC dc = GetDC(p.form);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    for (HWND child = GetWindow(p.form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, p.form, reinterpret_cast<POINT*>(&r), 2);
        if (r.right - r.left >= w - 2)
            continue;  // the picture's own window, if it has one
        InflateRect(&r, 1, 1);
        FillRect(memory, &r, key);
    }
    // The static texts and captions are the form's own drawing, not windows:
    // their table rectangles at the scale, with room for the face's widths.
    const auto keyOut = [&](const TRect& d) {
        const RECT r{static_cast<LONG>(d.Left * k) - 2, static_cast<LONG>(d.Top * k) - 2,
                     static_cast<LONG>((d.Left + d.Width * 1.25) * k) + 4, static_cast<LONG>((d.Top + d.Height) * k) + 3};
        FillRect(memory, &r, key);
    };
    for (const layout::Control& c : layout::kControls)
        if (c.kind == layout::Kind::StaticText)
            keyOut(c.rect);
    for (const layout::Caption& c : layout::kCaptions)
        keyOut(c.rect);
    DeleteObject(key);
    GdiFlush();
    // The picture is centred in the client area by the truncating rule.
    const int x = (w - static_cast<int>(802 * k + 0.5)) / 2, y = (h - static_cast<int>(707 * k + 0.5)) / 2;
    const std::wstring path = gLogPath + L"-" + std::wstring(ratio, ratio + std::strlen(ratio)) + L"-" + std::to_wstring(x) + L"," +
                              std::to_wstring(y) + L".ppm";
    if (std::FILE* f = _wfopen(path.c_str(), L"wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", w, h);
        const auto* px = static_cast<const std::uint32_t*>(bits);
        std::vector<unsigned char> line(static_cast<std::size_t>(w) * 3);
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const std::uint32_t v = px[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)];
                line[static_cast<std::size_t>(col) * 3] = static_cast<unsigned char>(v >> 16);
                line[static_cast<std::size_t>(col) * 3 + 1] = static_cast<unsigned char>(v >> 8);
                line[static_cast<std::size_t>(col) * 3 + 2] = static_cast<unsigned char>(v);
            }
            std::fwrite(line.data(), 1, line.size(), f);
        }
        std::fclose(f);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(p.form, dc);
}

void picture(Program& p, double k)
{
    savePicture(p, k);
    RECT client{};
    GetClientRect(p.form, &client);
    report(std::abs(client.right - std::lround(808 * k)) <= 1 && std::abs(client.bottom - std::lround(711 * k)) <= 1,
           "the client area is 808 x 711 at the scale: " + std::to_string(client.right) + " x " + std::to_string(client.bottom));
    HDC dc = GetDC(p.form);
    const auto at = [&](double x, double y) { return GetPixel(dc, static_cast<int>(x * k), static_cast<int>(y * k)); };
    report(at(455.5, 234.5) == RGB(0x00, 0xB8, 0xFF), "the left egg cell's centre is blue at its scaled place");
    report(at(190.5, 601.5) == RGB(0xFF, 0x66, 0x33), "the lower sperm cell's centre is orange at its scaled place");
    report(at(470, 272) == RGB(0xCC, 0xFF, 0xFF), "background between the egg cell's ring and its caption");
    // The grid's left side, a hard-edged rectangle, at its scaled place too.
    report(at(363, 420) == RGB(0, 0, 0) && at(368, 420) == RGB(0xCC, 0xFF, 0xFF), "the grid's left side at its scaled place");
    ReleaseDC(p.form, dc);
    MONITORINFO m{};
    m.cbSize = sizeof m;
    GetMonitorInfoW(MonitorFromWindow(p.form, MONITOR_DEFAULTTONEAREST), &m);
    RECT outer{};
    GetWindowRect(p.form, &outer);
    report(outer.right - outer.left <= m.rcWork.right - m.rcWork.left && outer.bottom - outer.top <= m.rcWork.bottom - m.rcWork.top,
           "the window fits the work area");
}

// The desktop's message font at a DPI, as the crash box should use it (a
// font handle of another process cannot be measured with here).
HFONT messageFontAt(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using Fn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    const auto forDpi = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        HDC screen = GetDC(nullptr);
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The crash box of another program, laid out for this DPI: every button's
// text, in the message font at this DPI, fits inside its button, and the
// report file is named with backslashes, as Windows' users read paths.
void crashBox(const std::wstring& helper, int dpi)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring command = L"\"" + helper + L"\"";
    if (!CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        report(false, "the crash box's helper starts");
        return;
    }
    HWND box = nullptr;
    for (int i = 0; i < 200 && !box; ++i) {
        Sleep(50);
        for (HWND w = FindWindowW(L"PelomarCrashBox", nullptr); w; w = FindWindowExW(nullptr, w, L"PelomarCrashBox", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == pi.dwProcessId && IsWindowVisible(w))
                box = w;
        }
    }
    report(box != nullptr, "the crash box is up");
    if (box) {
        int buttons = 0;
        std::string cut;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (classOf(c) != u"Button")
                continue;
            ++buttons;
            const String label = textOf(c);
            RECT client{};
            GetClientRect(c, &client);
            HDC dc = GetDC(nullptr);
            HFONT font = messageFontAt(dpi);
            HGDIOBJ old = SelectObject(dc, font);
            SIZE extent{};
            GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(label.c_str()), static_cast<int>(label.size()), &extent);
            SelectObject(dc, old);
            DeleteObject(font);
            ReleaseDC(nullptr, dc);
            // The button's edge and focus rectangle take a few pixels on each side.
            const long edge = 2 * MulDiv(3, dpi, 96);
            if (extent.cx + edge > client.right || extent.cy > client.bottom)
                cut += narrow(label) + " (" + std::to_string(extent.cx) + " in " + std::to_string(client.right) + ") ";
        }
        report(buttons == 5, "the box has its five buttons: " + std::to_string(buttons));
        report(cut.empty(), "every button's text fits its button at " + std::to_string(dpi) + " dpi" +
                                (cut.empty() ? "" : ": " + cut));
        const String note = textOf(GetDlgItem(box, 101));
        report(note.find(u"C:\\bugreport.txt") != String::npos && note.find(u'/') == String::npos,
               "the report file is named with backslashes: " + narrow(note));
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);  // close application
    }
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    const std::wstring exe = argv[1];
    const int dpi = _wtoi(argv[2]);
    gLogPath = argv[3];
    gLog = _wfopen(argv[3], L"w");
    if (!gLog)
        return 2;
    if (argc == 5)
        crashBox(argv[4], dpi);
    {
        Program p(exe);
        report(p.form != nullptr, "the program shows its form");
        if (p.form) {
            MONITORINFO m{};
            m.cbSize = sizeof m;
            GetMonitorInfoW(MonitorFromWindow(p.form, MONITOR_DEFAULTTONEAREST), &m);
            const RECT work = m.rcWork;
            // The frame the system draws at this DPI, as measured.
            RECT outer{}, client{};
            GetWindowRect(p.form, &outer);
            GetClientRect(p.form, &client);
            const long frameWidth = outer.right - outer.left - client.right;
            const long frameHeight = outer.bottom - outer.top - client.bottom;
            // The scale the program should take: the DPI's, less to fit the
            // work area, but never below 0.8.
            const double fit = std::min(double(work.right - work.left - frameWidth) / 808,
                                        double(work.bottom - work.top - frameHeight) / 711);
            const double expected = std::max(0.8, std::min(dpi / 96.0, fit));
            const double shown = client.right / 808.0;
            report(std::abs(shown - expected) < 0.002, "scale " + std::to_string(shown) + " for " + std::to_string(dpi) +
                                                            " dpi in a work area of " + std::to_string(work.right - work.left) +
                                                            " x " + std::to_string(work.bottom - work.top) + " (expected " +
                                                            std::to_string(expected) + ")");
            // Centred in the work area (the taskbar left out), where it fits.
            const long left = outer.left - work.left, right = work.right - outer.right;
            const long top = outer.top - work.top, bottom = work.bottom - outer.bottom;
            report(left >= 0 && right >= 0 && top >= 0 && bottom >= 0 && std::abs(left - right) <= 1 &&
                       std::abs(top - bottom) <= 1,
                   "centred in the work area: " + std::to_string(left) + " / " + std::to_string(right) + " px beside it, " +
                       std::to_string(top) + " / " + std::to_string(bottom) + " px above and below");
            const double k = shown;
            taskbar(p);
            boxes(p, k);
            picture(p, k);
            pictureForScreenReaders(p, k);
            fullScreen(p, dpi);
            // Logging off: asked, refused (the session goes on), then ended.
            report(SendMessageW(p.form, WM_QUERYENDSESSION, 0, static_cast<LPARAM>(static_cast<LONG>(ENDSESSION_LOGOFF))) == TRUE, "it agrees to end the session");
            SendMessageW(p.form, WM_ENDSESSION, FALSE, static_cast<LPARAM>(static_cast<LONG>(ENDSESSION_LOGOFF)));
            Sleep(200);
            report(p.running(), "a cancelled session end keeps it running");
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(p.form, WM_ENDSESSION, TRUE, static_cast<LPARAM>(static_cast<LONG>(ENDSESSION_LOGOFF)), SMTO_ABORTIFHUNG, 2000, &ignored);
            report(p.waitForEnd() == 0, "the session's end ends it, with exit code 0");
        }
    }
    {
        Program p(exe);
        HWND button = p.form ? GetWindow(p.form, GW_OWNER) : nullptr;
        if (button)
            PostMessageW(button, WM_SYSCOMMAND, SC_CLOSE, 0);
        report(button && p.waitForEnd() == 0, "Close from the taskbar button's menu ends it with exit code 0");
    }
    std::fprintf(gLog, "%d passed, %d failed\n", gPassed, gFailed);
    std::fclose(gLog);
    return gFailed;
}
