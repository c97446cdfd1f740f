// The crash reporter's box on the Windows API: a topmost window of its own
// with a message loop, so that it works from any thread. It is laid out at
// the DPI of the monitor it opens on, in the desktop's message font at that
// DPI: every button as wide as its text needs, the texts as tall as they
// wrap.
#include <algorithm>

#include "Native.h"

namespace {

// Button ids start at 1 so that a Box's chosen of 0 can mean that no button has ended it yet; the
// report box is found by its id 10 when Show toggles it.
const wchar_t* const kBoxClass = L"PelomarCrashBox";
constexpr int kFirstButton = 1, kReport = 10;

// A multiline EDIT breaks lines only at CR LF: "a\nb" becomes "a\r\nb".
String withCrLf(const String& s)
{
    String out;
    for (char16_t c : s) {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

// Shared by showCrashBox and boxProc through the window's GWLP_USERDATA; it lives on
// showCrashBox's stack, whose loop outlasts the window.
struct Box {
    const backend::CrashBox* text = nullptr;
    bool* sent = nullptr;
    int chosen = 0;  // the button's id, once one that ends the box is pressed
};

// The id must already be checked against the button range, as boxProc does, or the index runs off
// kBoxButtons.
crashreport::Action actionOf(int id) { return crashreport::kBoxButtons[id - kFirstButton].action; }

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // WM_NCCREATE comes before any message that reads the Box; messages before it find none and go
    // to DefWindowProcW.
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (box && msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        const int id = LOWORD(wp);
        if (id < kFirstButton || id >= kFirstButton + static_cast<int>(std::size(crashreport::kBoxButtons)))
            return 0;
        // Send and Show leave chosen at 0, so the box stays open; only the other actions end the
        // loop.
        switch (actionOf(id)) {
        case crashreport::Action::Send:
            *box->sent = box->text->send();
            break;
        case crashreport::Action::Show: {
            HWND report = GetDlgItem(hwnd, kReport);
            ShowWindow(report, IsWindowVisible(report) ? SW_HIDE : SW_SHOW);
            break;
        }
        default:
            box->chosen = id;
            break;
        }
        return 0;
    }
    // The caption's close button or Alt+F4 counts as the default button; the window is destroyed
    // only after the loop, by showCrashBox.
    if (box && msg == WM_CLOSE) {
        box->chosen = kFirstButton + static_cast<int>(crashreport::kDefaultButton);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The RECT carries left, top, width and height, not right and bottom, as CreateWindowExW wants
// them.
void child(HWND parent, const wchar_t* cls, const String& text, DWORD style, int id, RECT r, HFONT font)
{
    HWND c = CreateWindowExW(0, cls, w32::wide(text), WS_CHILD | style, r.left, r.top, r.right, r.bottom, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// The desktop's message font at a DPI.
HFONT messageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using Fn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto forDpi = w32::procedure<Fn>(L"user32.dll", "SystemParametersInfoForDpi");
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The system's metrics are at the system's DPI: scaled to this one.
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // For example, a height of -12 at a system DPI of 96 becomes MulDiv(-12, 144, 96) = -18 at
    // 144.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), systemDpi);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

namespace backend {

crashreport::Choice showCrashBox(const CrashBox& text, bool& sent)
{
    // Registered on each call; the box may open from any thread.
    WNDCLASSEXW wc{sizeof wc, 0, boxProc, 0, 0, GetModuleHandleW(nullptr), nullptr,
                   LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), GetSysColorBrush(COLOR_BTNFACE), nullptr,
                   kBoxClass, nullptr};
    RegisterClassExW(&wc);  // fails harmlessly when already registered
    Box box{&text, &sent, 0};
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
    // Made hidden first, to learn the DPI of the monitor it opens on.
    HWND hwnd = CreateWindowExW(kExStyle, kBoxClass, w32::wide(text.title), kStyle, 200, 150, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), &box);
    const UINT dpi = w32::dpiOf(hwnd);
    // Layout sizes are given at 96 DPI and scaled: at 144 DPI, px(12) is 18.
    const auto px = [dpi](int at96) { return MulDiv(at96, static_cast<int>(dpi), 96); };
    HFONT font = messageFont(dpi);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int margin = px(12), gap = px(7), padding = px(12);
    const int buttonHeight = tm.tmHeight + px(12);
    int buttonWidth = px(75);
    constexpr int kButtons = static_cast<int>(std::size(crashreport::kBoxButtons));
    for (const auto& [label, action] : crashreport::kBoxButtons) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, w32::wide(label), static_cast<int>(std::char_traits<char16_t>::length(label)), &extent);
        // Every button takes the widest label plus padding on both sides, but at least 75 at 96
        // DPI: a 40-px label gives 64, so 75 stays.
        buttonWidth = std::max(buttonWidth, static_cast<int>(extent.cx) + 2 * padding);
    }
    // With three buttons of 75 and gaps of 7, the row is 239 wide; the texts wrap to that width.
    const int rowWidth = kButtons * buttonWidth + (kButtons - 1) * gap;
    // DT_CALCRECT with the width fixed and a bottom of 0 only measures, setting bottom to the
    // wrapped height; it must run while the font is still selected into the DC.
    const auto wrappedHeight = [&](const String& s) {
        RECT r{0, 0, rowWidth, 0};
        DrawTextW(dc, w32::wide(s), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return static_cast<int>(r.bottom);
    };
    const int messageHeight = wrappedHeight(text.message);
    const int noteHeight = wrappedHeight(text.note);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);

    int y = margin;
    child(hwnd, L"STATIC", text.message, WS_VISIBLE | SS_NOPREFIX, 100, {margin, y, rowWidth, messageHeight}, font);
    y += messageHeight + gap;
    child(hwnd, L"STATIC", text.note, WS_VISIBLE | SS_NOPREFIX, 101, {margin, y, rowWidth, noteHeight}, font);
    y += noteHeight + gap;
    const int reportHeight = px(240);
    // The report is made hidden, but its height is always reserved, so Show toggles it without
    // moving anything.
    child(hwnd, L"EDIT", withCrLf(text.report), WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
          kReport, {margin, y, rowWidth, reportHeight}, font);
    y += reportHeight + gap;
    for (int i = 0; i < kButtons; ++i)
        child(hwnd, L"BUTTON", crashreport::kBoxButtons[i].label,
              WS_VISIBLE | WS_TABSTOP |
                  (i == static_cast<int>(crashreport::kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              kFirstButton + i, {margin + i * (buttonWidth + gap), y, buttonWidth, buttonHeight}, font);
    // The client size needed, grown by the frame the system draws at this DPI.
    RECT outer{0, 0, 2 * margin + rowWidth, y + buttonHeight + margin};
    w32::adjustForFrame(outer, hwnd, dpi);
    // In the work area of the monitor that holds the program's window.
    const TForm* main = Application->MainForm();
    // With no main form or no window of it, the box's own window chooses the monitor.
    HWND owner = main && main->native().hwnd ? main->native().hwnd : hwnd;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const TPoint at = crashreport::BoxPlace({work.left, work.top, work.right - work.left, work.bottom - work.top}, {w, h});
    SetWindowPos(hwnd, HWND_TOPMOST, at.X, at.Y, w, h, SWP_SHOWWINDOW);
    if (crashreport::BoxHook())
        crashreport::BoxHook()(hwnd);
    MSG msg;
    while (!box.chosen && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The dialog manager gives Tab between the buttons and Enter to the default one.
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DestroyWindow(hwnd);
    // The stock font that messageFont may return must not be deleted.
    if (font != GetStockObject(DEFAULT_GUI_FONT))
        DeleteObject(font);
    // Only a WM_QUIT or an error from GetMessageW leaves chosen at 0.
    if (!box.chosen)
        return crashreport::Choice::Continue;
    switch (actionOf(box.chosen)) {
    case crashreport::Action::Restart:
        return crashreport::Choice::Restart;
    case crashreport::Action::Close:
        return crashreport::Choice::Close;
    default:
        return crashreport::Choice::Continue;
    }
}

// One line, newline included, naming this toolkit.
String toolkitDescription() { return u"Toolkit: Windows API\n"; }

}  // namespace backend
