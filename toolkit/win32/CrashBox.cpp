// The crash reporter's box on the Windows API: a topmost window of its own
// with a message loop, so that it works from any thread.
#include "Native.h"

namespace {

const wchar_t* const kBoxClass = L"PelomarCrashBox";
constexpr int kFirstButton = 1, kReport = 10;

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

struct Box {
    const backend::CrashBox* text = nullptr;
    bool* sent = nullptr;
    int chosen = 0;  // the button's id, once one of the last three is pressed
};

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (box && msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        const int id = LOWORD(wp);
        if (id == kFirstButton) {
            *box->sent = box->text->send();
        } else if (id == kFirstButton + 1) {
            HWND report = GetDlgItem(hwnd, kReport);
            ShowWindow(report, IsWindowVisible(report) ? SW_HIDE : SW_SHOW);
        } else if (id > kFirstButton + 1 && id < kFirstButton + 5) {
            box->chosen = id;
        }
        return 0;
    }
    if (box && msg == WM_CLOSE) {
        box->chosen = kFirstButton + 2;  // continue
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void child(HWND parent, const wchar_t* cls, const String& text, DWORD style, int id, RECT r)
{
    HWND c = CreateWindowExW(0, cls, w32::wide(text), WS_CHILD | style, r.left, r.top, r.right, r.bottom, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

}  // namespace

namespace backend {

crashreport::Choice showCrashBox(const CrashBox& text, bool& sent)
{
    WNDCLASSEXW wc{sizeof wc, 0, boxProc, 0, 0, GetModuleHandleW(nullptr), nullptr,
                   LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), GetSysColorBrush(COLOR_BTNFACE), nullptr,
                   kBoxClass, nullptr};
    RegisterClassExW(&wc);  // fails harmlessly when already registered
    Box box{&text, &sent, 0};
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kBoxClass, w32::wide(text.title),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 150, 640, 420, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &box);
    child(hwnd, L"STATIC", crashreport::kMessage, WS_VISIBLE, 100, {16, 16, 600, 20});
    child(hwnd, L"STATIC", text.fileNote, WS_VISIBLE, 101, {16, 40, 600, 36});
    child(hwnd, L"EDIT", withCrLf(text.report), WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
          kReport, {16, 80, 600, 250});
    for (int i = 0; i < 5; ++i)
        child(hwnd, L"BUTTON", crashreport::kButtons[i], WS_VISIBLE | WS_TABSTOP | (i == 2 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              kFirstButton + i, {16 + i * 122, 345, 116, 28});
    if (crashreport::BoxHook())
        crashreport::BoxHook()(hwnd);
    MSG msg;
    while (!box.chosen && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DestroyWindow(hwnd);
    using enum crashreport::Choice;
    constexpr crashreport::Choice kByButton[] = {Continue, Continue, Continue, Restart, Close};
    return box.chosen ? kByButton[box.chosen - kFirstButton] : Continue;
}

String toolkitDescription() { return u"Toolkit: Windows API\n"; }

}  // namespace backend
