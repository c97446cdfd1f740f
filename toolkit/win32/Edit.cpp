// The text box on the EDIT control. EDIT sends EN_CHANGE also when a text is
// replaced by an equal one; the layer passes on only real changes. Keyboard
// entry selects the text through the dialog manager's Tab handling.
#include "Native.h"

namespace backend {

NativePtr<TControl::Native> createEdit(TForm& owner, TEdit& edit, const TEditProps& props)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = TControl::Native::Kind::Edit;
    native->font = w32::fontFor(ScaledFont(props.Font, owner.Scale()));
    native->color = w32::toColorRef(props.Font.Color);
    // Windows draws the classic edges itself: the 2-px sunken client edge or
    // the 1-px line, as wide as the layer's border.
    const bool sunken = TEdit::BorderLook(props.Border).Width == 2;
    native->hwnd = CreateWindowExW(sunken ? WS_EX_CLIENTEDGE : 0, L"EDIT", w32::wide(props.Text),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (sunken ? 0 : WS_BORDER),
                                   props.Left, props.Top, props.Width, TEdit::HeightFor(props.Font, props.Border),
                                   owner.native().hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native->font), FALSE);
    SendMessageW(native->hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    SendMessageW(native->hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit of the program's own
    // From here on the form passes EN_CHANGE to the box: the start text is in place.
    SetWindowLongPtrW(native->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&edit));
    native->accessibleName = props.Accessible;
    native->accessibleDescription = props.Description;
    w32::answerScreenReaders(native->hwnd);
    return native;
}

String text(const TEdit& edit) { return w32::windowText(edit.native().hwnd); }
void setText(TEdit& edit, const String& text) { SetWindowTextW(edit.native().hwnd, w32::wide(text)); }

}  // namespace backend
