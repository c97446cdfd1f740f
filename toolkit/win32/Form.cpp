// The form on a top-level window that paints its picture and static texts
// itself, in creation order, and hit-tests them for the mouse; its text boxes
// are child windows above everything it paints. The size is held through
// WM_GETMINMAXINFO; Tab and Shift+Tab are the dialog manager's, in the
// children's Z order, which follows each box's TabOrder.
#include <algorithm>

#include "Native.h"

namespace w32 {

const wchar_t* const kFormClass = L"PelomarForm";

namespace {

TForm* formOf(HWND hwnd) { return reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// Paints the part of the client area that needs it straight onto the
// window, back to front: the background where the picture does not reach,
// the picture, then the static texts in creation order, as windowless
// controls paint. No back buffer: the picture's own pixels are the only copy.
void paint(TForm& form, HDC dc, const RECT& client, const RECT& dirty)
{
    const int w = client.right, h = client.bottom;
    IntersectClipRect(dc, dirty.left, dirty.top, dirty.right, dirty.bottom);
    SetBkMode(dc, TRANSPARENT);
    for (const auto& c : form.Controls()) {
        const TControl::Native& n = c->native();
        if (n.kind == TControl::Native::Kind::Image) {
            const auto* image = static_cast<const TImage*>(c.get());
            const TBitmap& b = image->Picture();
            const TSize d = b.DeviceSize();
            // Window pixels are device pixels: the picture was drawn at the form's scale.
            const TPoint origin = image->PictureOrigin({w, h}, form.Scale());
            const RECT at{origin.X, origin.Y, origin.X + d.Width, origin.Y + d.Height};
            // The form's background around the picture, not under it.
            const int saved = SaveDC(dc);
            if (!b.Empty())
                ExcludeClipRect(dc, at.left, at.top, at.right, at.bottom);
            HBRUSH background = CreateSolidBrush(form.native().background);
            FillRect(dc, &dirty, background);
            DeleteObject(background);
            RestoreDC(dc, saved);
            if (b.Empty())
                continue;
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = d.Width;
            info.bmiHeader.biHeight = -d.Height;  // top row first
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, at.left, at.top, static_cast<DWORD>(d.Width), static_cast<DWORD>(d.Height), 0, 0, 0,
                              static_cast<UINT>(d.Height), b.Bits(), &info, DIB_RGB_COLORS);
        } else if (n.kind == TControl::Native::Kind::Label) {
            const String& caption = static_cast<const TLabel*>(c.get())->Caption();
            HGDIOBJ oldFont = SelectObject(dc, n.font);
            SetTextColor(dc, n.color);
            TextOutW(dc, n.rect.Left, n.rect.Top, wide(caption), static_cast<int>(caption.size()));
            SelectObject(dc, oldFont);
        }
    }
}

LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    TForm* form = formOf(hwnd);
    if (!form)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        const TSize outer = form->native().outer;
        if (outer.Width > 0 && !form->native().fullScreen)
            info->ptMinTrackSize = info->ptMaxTrackSize = info->ptMaxSize = {outer.Width, outer.Height};
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        paint(*form, dc, client, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wp) == EN_CHANGE && lp)
            if (auto* edit = reinterpret_cast<TEdit*>(GetWindowLongPtrW(reinterpret_cast<HWND>(lp), GWLP_USERDATA)))
                platform::TextChanged(*edit);
        return 0;
    case WM_CTLCOLOREDIT:
        if (auto* edit = reinterpret_cast<TEdit*>(GetWindowLongPtrW(reinterpret_cast<HWND>(lp), GWLP_USERDATA))) {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, edit->native().color);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lp) == static_cast<LONG>(OBJID_CLIENT))
            if (const LRESULT r = w32::answerScreenReaders(*form, wp))
                return r;
        break;
    case WM_LBUTTONDBLCLK:
        platform::DoubleClickedAt(*form, {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return 0;
    case WM_ACTIVATE:
        // Later activations give the focus back to the box that had it.
        if (LOWORD(wp) == WA_INACTIVE) {
            form->native().lastFocus = GetFocus();
        } else if (form->native().lastFocus && IsWindow(form->native().lastFocus)) {
            SetFocus(form->native().lastFocus);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == form) {
            w32::minimiseApplication();
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // Another monitor, or the user changed the scale: lay out anew at the
        // density the message gives and go where the system suggests.
        form->native().dpi = LOWORD(wp);
        platform::ScreenChanged(*form);
        if (form->native().fullScreen) {
            w32::coverMonitor(hwnd);
            return 0;
        }
        const RECT* suggested = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, form->native().outer.Width,
                     form->native().outer.Height, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_QUERYENDSESSION:
        // Nothing to save: log-off and shut-down may go on at once.
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: as a close would, and now, for the system may
        // end the process as soon as this returns.
        if (wp) {
            DestroyWindow(hwnd);
            ExitProcess(0);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        form->native().hwnd = nullptr;
        if (Application->MainForm() == form)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void registerClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = formProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
}

}  // namespace w32

TForm::Native::~Native()
{
    if (hwnd) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    for (HICON icon : icons)
        DestroyIcon(icon);
}

template <>
void NativeDeleter<TForm::Native>::operator()(TForm::Native* native) const
{
    delete native;
}

namespace w32 {
void coverMonitor(HWND hwnd)
{
    MONITORINFO m{};
    m.cbSize = sizeof m;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &m);
    const RECT& r = m.rcMonitor;
    SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}
}  // namespace w32

namespace backend {

NativePtr<TForm::Native> createForm(TForm& form)
{
    w32::registerClasses();
    NativePtr<TForm::Native> native(new TForm::Native);
    native->background = GetSysColor(COLOR_BTNFACE);
    const TSize outer = form.OuterSize();
    // Owned by the application's window, which has the taskbar button.
    native->hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, w32::kFormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                   CW_USEDEFAULT, CW_USEDEFAULT, outer.Width, outer.Height, w32::applicationWindow(),
                                   nullptr, GetModuleHandleW(nullptr), &form);
    return native;
}

void setCaption(TForm& form, const String& caption) { SetWindowTextW(form.native().hwnd, w32::wide(caption)); }

// In device pixels: the scale asked for is the window's DPI over 96, the
// frame is the one the system draws at that DPI, the area the monitor's
// work area (the screen less the taskbar).
TScreenArea screenArea(const TForm& form)
{
    HWND hwnd = form.native().hwnd;
    const UINT dpi = form.native().dpi ? form.native().dpi : w32::dpiOf(hwnd);
    constexpr LONG kProbe = 100;
    RECT r{0, 0, kProbe, kProbe};
    w32::adjustForFrame(r, hwnd, dpi);
    TScreenArea area;
    area.Frame = {-r.left, -r.top, r.right - kProbe, r.bottom - kProbe};
    area.Preferred = dpi / 96.0;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& w = monitor.rcWork;
        area.WorkArea = {w.left, w.top, w.right - w.left, w.bottom - w.top};
        const RECT& s = monitor.rcMonitor;
        area.Screen = {s.left, s.top, s.right - s.left, s.bottom - s.top};
    }
    return area;
}

// The client area is held whatever the frame around it takes: the window
// is sized by its outer size, which WM_GETMINMAXINFO holds.
void holdSize(TForm& form, const TFit& fit)
{
    TForm::Native& n = form.native();
    if (n.fullScreen)
        return;  // it covers its monitor
    n.outer = fit.Outer;
    SetWindowPos(n.hwnd, nullptr, 0, 0, n.outer.Width, n.outer.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The monitor that holds the window, the taskbar covered: a window without
// caption or frame as large as the monitor. Leaving, the style and place
// it had.
void setFullScreen(TForm& form, bool on)
{
    TForm::Native& n = form.native();
    if (on) {
        n.placement.length = sizeof n.placement;
        GetWindowPlacement(n.hwnd, &n.placement);
        n.style = GetWindowLongPtrW(n.hwnd, GWL_STYLE);
        n.fullScreen = true;
        SetWindowLongPtrW(n.hwnd, GWL_STYLE, n.style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
        w32::coverMonitor(n.hwnd);
    } else {
        n.fullScreen = false;
        SetWindowLongPtrW(n.hwnd, GWL_STYLE, n.style);
        SetWindowPlacement(n.hwnd, &n.placement);
        SetWindowPos(n.hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
}

void setColor(TForm& form, TColor color) { form.native().background = w32::toColorRef(color); }

void setFont(TForm& form, const TFont& font)
{
    form.native().font = w32::fontFor(font);
}

// The caption bar and the task switcher show two sizes; only those are made.
bool showsIconSize(int px) { return px == GetSystemMetrics(SM_CXSMICON) || px == GetSystemMetrics(SM_CXICON); }

void setIcon(TForm& form, const std::vector<TBitmap>& images)
{
    TForm::Native& n = form.native();
    const int small = GetSystemMetrics(SM_CXSMICON);
    for (const TBitmap& image : images) {
        const TSize d = image.DeviceSize();
        BITMAPV5HEADER header{};
        header.bV5Size = sizeof header;
        header.bV5Width = d.Width;
        header.bV5Height = -d.Height;
        header.bV5Planes = 1;
        header.bV5BitCount = 32;
        header.bV5Compression = BI_RGB;
        void* bits = nullptr;
        HDC dc = GetDC(nullptr);
        HBITMAP colour = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, dc);
        if (!colour)
            continue;
        auto* out = static_cast<std::uint32_t*>(bits);
        const std::size_t count = static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = image.Bits()[i] | 0xFF000000u;  // fully opaque
        HBITMAP mask = CreateBitmap(d.Width, d.Height, 1, 1, nullptr);
        ICONINFO info{TRUE, 0, 0, mask, colour};
        if (HICON icon = CreateIconIndirect(&info)) {
            n.icons.push_back(icon);
            SendMessageW(n.hwnd, WM_SETICON, d.Width == small ? ICON_SMALL : ICON_BIG, reinterpret_cast<LPARAM>(icon));
        }
        DeleteObject(mask);
        DeleteObject(colour);
    }
}

void controlCreated(TForm& form, TControl& control)
{
    // Only the boxes are windows; their Z order is the dialog manager's tab
    // order: the new box goes just below the one before it in TabOrder.
    auto* added = dynamic_cast<TEdit*>(&control);
    if (!added)
        return;
    HWND after = HWND_TOP;
    for (TEdit* box : form.BoxesInTabOrder()) {
        if (box == added)
            break;
        after = box->native().hwnd;
    }
    SetWindowPos(added->native().hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void showForm(TForm& form, const TPoint* place, TEdit* firstBox)
{
    TForm::Native& n = form.native();
    int show = SW_SHOWNORMAL;
    if (place) {
        SetWindowPos(n.hwnd, nullptr, place->X, place->Y, n.outer.Width, n.outer.Height, SWP_NOZORDER | SWP_NOACTIVATE);
        // A shortcut may ask for the window minimised or maximised.
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        if (startup.dwFlags & STARTF_USESHOWWINDOW)
            show = startup.wShowWindow;
    }
    ShowWindow(n.hwnd, show);
    UpdateWindow(n.hwnd);
    if (firstBox && !n.lastFocus) {
        SetFocus(firstBox->native().hwnd);
        SendMessageW(firstBox->native().hwnd, EM_SETSEL, 0, -1);
        n.lastFocus = firstBox->native().hwnd;
    }
}

void closeForm(TForm& form)
{
    if (form.native().hwnd)
        SendMessageW(form.native().hwnd, WM_CLOSE, 0, 0);
}

bool visible(const TForm& form) { return form.native().hwnd && IsWindowVisible(form.native().hwnd); }

}  // namespace backend
