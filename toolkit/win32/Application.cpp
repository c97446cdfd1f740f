// The application on the Windows API: a message loop that hands keys to the
// dialog manager for Tab and Shift+Tab.
#include "Native.h"

namespace {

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
    for (const auto& c : owner->Controls())
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            image->PlatformDblClick();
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
        if (keyboardDblClick(form, msg))
            continue;
        if (!form || !IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace

namespace backend {

void prepare() {}
void initialize() { w32::registerClasses(); }
void setTitle(const String&) {}
// Desktop entries are a Linux desktop's; Windows has nothing to name here.
void setDesktopEntry(const String&) {}
void runLoop() { pump(true); }
void processMessages() { pump(false); }
void finalize() {}

}  // namespace backend
