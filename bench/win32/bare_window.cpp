// The baselines of the Windows start-up benchmark, built with the same
// compiler, flags and message loop as pelomar.exe: a bare window of the same
// size with one static text, and (built with PELOMAR_SAME_CONTROLS) a plain
// window with the program's kinds and numbers of controls (18 sunken text
// boxes, 15 static texts) and nothing else: the floor that the platform's
// own controls set. Built with PELOMAR_BOXES_ONLY as well, the plain window
// has the 18 text boxes alone: their share of that floor.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace {
LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void addControls([[maybe_unused]] HWND hwnd, [[maybe_unused]] HINSTANCE instance)
{
#ifdef PELOMAR_SAME_CONTROLS
    HFONT font = CreateFontW(-19, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    for (int i = 0; i < 18; ++i) {
        HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"?", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                   20 + (i % 6) * 120, 60 + (i / 6) * 200, 40, 29, hwnd, nullptr, instance, nullptr);
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
#ifndef PELOMAR_BOXES_ONLY
    for (int i = 0; i < 15; ++i)
        CreateWindowExW(0, L"STATIC", L"gen in eicel", WS_CHILD | WS_VISIBLE, 20 + (i % 5) * 150, 30 + (i / 5) * 200,
                        80, 13, hwnd, nullptr, instance, nullptr);
#endif
#else
    CreateWindowExW(0, L"STATIC", L"Pelomar", WS_CHILD | WS_VISIBLE, 20, 20, 200, 20, hwnd, nullptr, instance, nullptr);
#endif
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, 100, 10, 816,
                                745, nullptr, nullptr, instance, nullptr);
    addControls(hwnd, instance);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
