// The conformance suite's driver on the Windows API: the messages a user's
// keys and clicks produce, sent to the window under the point or posted
// through the dialog manager, as the message loop would deliver them.
#include "Driver.h"
#include "toolkit/Application.h"
#include "toolkit/win32/Native.h"

namespace {

class Win32Driver final : public Driver {
public:
    void show(TForm& form) override
    {
        form.Show();
        SetForegroundWindow(form.native().hwnd);
        settle();
    }
    void type(const String& text) override
    {
        for (char16_t c : text)
            SendMessageW(GetFocus(), WM_CHAR, c, 1);
    }
    void tab(bool shift) override
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND f = GetFocus();
        PostMessageW(f, WM_KEYDOWN, VK_TAB, 1);
        PostMessageW(f, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
        settle();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    void ctrlShift(char16_t letter) override
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        HWND f = GetFocus();
        PostMessageW(f, WM_KEYDOWN, letter, 1);
        PostMessageW(f, WM_KEYUP, letter, static_cast<LPARAM>(0xC0000001u));
        settle();
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    void click(TForm& form, TPoint at) override
    {
        const auto [target, local] = under(form, at);
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, local);
        SendMessageW(target, WM_LBUTTONUP, 0, local);
        settle();
    }
    void doubleClick(TForm& form, TPoint at, bool left) override
    {
        const auto [target, local] = under(form, at);
        SendMessageW(target, left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK, left ? MK_LBUTTON : MK_RBUTTON, local);
        settle();
    }
    void settle() override { Application->ProcessMessages(); }
    TColor colourAt(TForm& form, TPoint at) override
    {
        HWND hwnd = form.native().hwnd;
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        settle();
        const POINT p = device(form, at);
        HDC dc = GetDC(hwnd);
        const COLORREF c = GetPixel(dc, p.x, p.y);
        ReleaseDC(hwnd, dc);
        return (static_cast<TColor>(GetRValue(c)) << 16) | (static_cast<TColor>(GetGValue(c)) << 8) | GetBValue(c);
    }

private:
    // The child window under a client point, or the form itself (whose
    // static texts and picture are windowless), and the point in it.
    // Windows places in device pixels: design pixels times the form's scale.
    static POINT device(TForm& form, TPoint at)
    {
        return {static_cast<LONG>((at.X + 0.5) * form.Scale()), static_cast<LONG>((at.Y + 0.5) * form.Scale())};
    }
    static std::pair<HWND, LPARAM> under(TForm& form, TPoint at)
    {
        HWND hwnd = form.native().hwnd;
        POINT p = device(form, at);
        HWND child = ChildWindowFromPointEx(hwnd, p, CWP_SKIPINVISIBLE);
        if (child && child != hwnd)
            MapWindowPoints(hwnd, child, &p, 1);
        else
            child = hwnd;
        return {child, MAKELPARAM(p.x, p.y)};
    }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<Win32Driver>(); }
