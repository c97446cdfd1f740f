#include "Native.h"

TControl::Native::~Native()
{
    if (hwnd)
        DestroyWindow(hwnd);
}

template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    delete native;
}

namespace backend {

TRect bounds(const TControl& control)
{
    const TControl::Native& n = control.native();
    if (!n.hwnd)
        return n.rect;
    RECT r{};
    GetWindowRect(n.hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(n.hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void setAccessible(TControl& control, const String& name, const String& description)
{
    control.native().accessibleName = name;
    control.native().accessibleDescription = description;
}

void setBounds(TControl& control, const TRect& r)
{
    TControl::Native& n = control.native();
    if (n.hwnd) {
        MoveWindow(n.hwnd, r.Left, r.Top, r.Width, r.Height, TRUE);
        return;
    }
    n.rect = r;
    InvalidateRect(control.Owner().native().hwnd, nullptr, FALSE);
}

}  // namespace backend
