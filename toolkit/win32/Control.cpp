/*
 * Native control state and its backend setters: a control with its own window, as a text box has,
 * is moved and refonted through that window, while a windowless one keeps its rectangle and font
 * here for the form to paint from, so a change to it only invalidates the owner's whole client
 * area.
 */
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

void setAccessible(TControl& control, const String& name, const String& description, const String& action)
{
    control.native().accessibleName = name;
    control.native().accessibleDescription = description;
    control.native().accessibleAction = action;
}

void setBounds(TControl& control, const TRect& device)
{
    TControl::Native& n = control.native();
    if (n.hwnd) {
        MoveWindow(n.hwnd, device.Left, device.Top, device.Width, device.Height, TRUE);
        return;
    }
    n.rect = device;
    InvalidateRect(control.Owner().native().hwnd, nullptr, FALSE);
}

void rescale(TControl& control)
{
    TControl::Native& n = control.native();
    // A picture draws no text, so it gets no font.
    if (n.kind != TControl::Native::Kind::Image) {
        n.font = w32::fontFor(ScaledFont(control.Font(), control.Owner().Scale()));
        if (n.hwnd)
            SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(n.font), TRUE);
    }
}

}  // namespace backend
