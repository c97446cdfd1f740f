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

void setAccessible(TControl& control, const String& name, const String& description)
{
    control.native().accessibleName = name;
    control.native().accessibleDescription = description;
}

namespace {
RECT scaled(const TRect& r, double k)
{
    const auto at = [k](int v) { return static_cast<LONG>(v * k + (v >= 0 ? 0.5 : -0.5)); };
    return {at(r.Left), at(r.Top), at(r.Right()), at(r.Bottom())};
}
}  // namespace

void setBounds(TControl& control)
{
    TControl::Native& n = control.native();
    const RECT r = scaled(control.BoundsRect(), control.Owner().Scale());
    if (n.hwnd) {
        MoveWindow(n.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        return;
    }
    HWND form = control.Owner().native().hwnd;
    if (n.kind == TControl::Native::Kind::Image) {
        RECT client{};
        GetClientRect(form, &client);
        n.rect = {0, 0, client.right, client.bottom};
    } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
        // As large as its text in the scaled font.
        const TSize extent = textExtent(label->Caption(), ScaledFont(control.Font(), control.Owner().Scale()));
        n.rect = {r.left, r.top, extent.Width, extent.Height};
    } else {
        n.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    InvalidateRect(form, nullptr, FALSE);
}

void rescale(TControl& control)
{
    TControl::Native& n = control.native();
    if (n.kind != TControl::Native::Kind::Image) {
        n.font = w32::fontFor(ScaledFont(control.Font(), control.Owner().Scale()));
        if (n.hwnd)
            SendMessageW(n.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(n.font), TRUE);
    }
    setBounds(control);
}

}  // namespace backend
