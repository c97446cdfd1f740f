// The Windows API behind the layer's controls. Text boxes are EDIT windows of
// their own; static texts and the picture are drawn by the form itself and
// hit-tested by it, so that they lie transparently over the picture and take
// the mouse inside their box, as windowless controls do.
#pragma once

#include <vector>

#include "../Backend.h"
#include "../system/windows.h"

namespace w32 {

using os::windows::procedure;
using os::windows::wide;
String windowText(HWND hwnd);
COLORREF toColorRef(TColor color);
// The window's DPI (96 where the system cannot say), and a client rectangle
// grown by the window's frame at that DPI.
UINT dpiOf(HWND hwnd);
void adjustForFrame(RECT& r, HWND hwnd, UINT dpi);
// Asks for per-monitor DPI awareness where the manifest has not; Wine and
// older Windows refuse, which is fine.
void becomeDpiAware();
// Shared, made once a process: never delete what these return.
HFONT fontFor(const TFont& font);
const TEXTMETRICW& metricsOf(const TFont& font);
void registerClasses();
// The application's own window, owner of every form and carrier of the
// program's taskbar button; made on first use.
HWND applicationWindow();
void minimiseApplication();
// Puts the window over the whole monitor that holds it, taskbar included.
void coverMonitor(HWND hwnd);
// Gives a text box its own name and description for screen readers.
void answerScreenReaders(HWND edit);
// A form's answer to WM_GETOBJECT for its client area: the standard object
// with the picture as one more child (0 where oleacc cannot be had).
LRESULT answerScreenReaders(TForm& form, WPARAM wp);
extern const wchar_t* const kFormClass;

}  // namespace w32

struct TControl::Native {
    enum class Kind { Edit, Label, Image } kind = Kind::Label;
    HWND hwnd = nullptr;  // text boxes only
    TRect rect;           // static texts and the picture
    HFONT font = nullptr;  // shared (w32::fontFor)
    COLORREF color = 0;
    String accessibleName;  // for a screen reader (WM_GETOBJECT)
    String accessibleDescription;
    String accessibleAction;  // the picture's: what its default action does
    ~Native();
};

struct TForm::Native {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HWND lastFocus = nullptr;
    COLORREF background = 0;
    std::vector<HICON> icons;
    TSize outer;  // held: the client area at its scale and the frame around it
    UINT dpi = 0;  // as the last WM_DPICHANGED gave it; 0 until then (the window's own)
    bool fullScreen = false;
    LONG_PTR style = 0;              // the window's style before the full-screen view
    WINDOWPLACEMENT placement{};     // and its place
    ~Native();
};
