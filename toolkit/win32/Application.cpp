// The application on the Windows API: a message loop that hands keys to the
// dialog manager for Tab and Shift+Tab, and the application's own window.
//
// That window carries the program's taskbar button: titled with the
// application's title and drawn 0 x 0, it owns every form, so that the
// taskbar shows "Pelomar" while the caption bar shows the form's caption.
// What the button does reaches the main form: minimising hides the form and
// minimises the application, restoring brings both back, activation goes on
// to the form, and Close from the button's menu closes it.
#include "Native.h"
// After windows.h:
#include <commctrl.h>

namespace {

const wchar_t* const kApplicationClass = L"PelomarApplication";
HWND gApplicationWindow = nullptr;

HWND mainFormWindow()
{
    TForm* main = Application->MainForm();
    return main ? main->native().hwnd : nullptr;
}

LRESULT CALLBACK applicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND form = mainFormWindow();
    switch (msg) {
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_MINIMIZE:
            w32::minimiseApplication();
            return 0;
        case SC_RESTORE:
            DefWindowProcW(hwnd, msg, wp, lp);
            if (form) {
                ShowWindow(form, SW_SHOW);
                SetForegroundWindow(form);
            }
            return 0;
        case SC_CLOSE:
            if (form)
                PostMessageW(form, WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        if (form)
            PostMessageW(form, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        // The button was clicked: the form takes the activation.
        if (LOWORD(wp) != WA_INACTIVE && form && IsWindowVisible(form) && !IsIconic(hwnd)) {
            SetActiveWindow(form);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (form)
            return SendMessageW(form, WM_ENDSESSION, wp, lp);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The form a message's window belongs to, for the dialog manager.
HWND formOf(HWND hwnd)
{
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    wchar_t cls[32] = {};
    if (root && GetClassNameW(root, cls, 32) && lstrcmpW(cls, w32::kFormClass) == 0)
        return root;
    return nullptr;
}

// Ctrl+Shift+L anywhere in a form: the picture's double-click from the keyboard.
bool keyboardDblClick(HWND form, const MSG& msg)
{
    if (!form || msg.message != WM_KEYDOWN || msg.wParam != TImage::kKeyboardDblClick ||
        GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    auto* owner = reinterpret_cast<TForm*>(GetWindowLongPtrW(form, GWLP_USERDATA));
    if (!owner)
        return false;
    platform::KeyboardDblClick(*owner);
    return true;
}

// F11 and Esc anywhere in a form: the full-screen view.
bool fullScreenKey(HWND form, const MSG& msg)
{
    if (!form || msg.message != WM_KEYDOWN || (msg.wParam != VK_F11 && msg.wParam != VK_ESCAPE))
        return false;
    auto* owner = reinterpret_cast<TForm*>(GetWindowLongPtrW(form, GWLP_USERDATA));
    if (!owner || (msg.wParam == VK_ESCAPE && !owner->FullScreen()))
        return false;
    platform::FullScreenKey(*owner, msg.wParam == VK_ESCAPE);
    return true;
}

void pump(bool wait)
{
    MSG msg;
    while (wait ? GetMessageW(&msg, nullptr, 0, 0) > 0 : PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!wait && msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        HWND form = formOf(msg.hwnd);
        if (keyboardDblClick(form, msg) || fullScreenKey(form, msg))
            continue;
        if (!form || !IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace

namespace backend {

void initialize()
{
    // The text boxes and buttons of Common Controls 6, as the manifest asks
    // (a themed edge and focus, Ctrl+Backspace in the boxes).
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (const auto init = w32::procedure<InitFn>(L"comctl32.dll", "InitCommonControlsEx"))
        init(&controls);
    w32::becomeDpiAware();
    w32::registerClasses();
    w32::applicationWindow();
}

void setTitle(const String& title) { SetWindowTextW(w32::applicationWindow(), w32::wide(title)); }
// Desktop entries are a Linux desktop's; Windows has nothing to name here.
void setDesktopEntry(const String&) {}
void runLoop() { pump(true); }
void processMessages() { pump(false); }
void finalize() {}

}  // namespace backend

namespace w32 {

HWND applicationWindow()
{
    if (gApplicationWindow)
        return gApplicationWindow;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = applicationProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.lpszClassName = kApplicationClass;
    RegisterClassExW(&wc);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    gApplicationWindow = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                         x, y, 0, 0, nullptr, nullptr, instance, nullptr);
    // Visible, so that it has the button, but 0 x 0, so that nothing shows.
    SetWindowPos(gApplicationWindow, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return gApplicationWindow;
}

void minimiseApplication()
{
    if (HWND form = mainFormWindow())
        ShowWindow(form, SW_HIDE);
    ShowWindow(applicationWindow(), SW_MINIMIZE);
}

}  // namespace w32
