// The null backend (Native.h says what it is). Each hook does what its
// comment in Backend.h asks and nothing a window system would add.
#include <algorithm>
#include <cmath>

#include "Native.h"

namespace {

// The one screen that every form is on, in platform units. SetScreen replaces it and the density,
// and screenArea and Screen read them.
TRect gWorkArea{0, 0, 1920, 1080};
double gDensity = 1.0;

// The second half of a surrogate pair. Skipping it counts a pair as one character and keeps a
// caret from landing inside a pair.
bool isLow(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// The one face: 0.55 em a character (a surrogate pair is one), lines 1.16 em apart.
int advance(const String& text, std::size_t from, std::size_t to, int px)
{
    std::size_t characters = 0;
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if (!isLow(text[i]))
            ++characters;
    // Ten characters at 20 px measure lround(0.55 * 20 * 10) = 110.
    return static_cast<int>(std::lround(0.55 * px * static_cast<double>(characters)));
}
// At 20 px a line takes lround(23.2) = 23.
int lineOf(int px) { return static_cast<int>(std::lround(1.16 * px)); }

// The system colours as a plain desktop shows them.
std::uint32_t rgb(TColor c)
{
    if (c == clWindow)
        return 0xFFFFFF;
    if (c == clBtnFace)
        return 0xF0F0F0;
    if (c == clWindowText)
        return 0x000000;
    return c & 0xFFFFFF;
}

// Null until showForm gets a first box, or a Click or Tab moves the focus into a box.
TEdit* focusOf(TForm& form) { return form.native().focus; }

void selectAll(TEdit& box)
{
    TControl::Native& n = box.native();
    n.selectionStart = 0;
    n.selectionEnd = n.text.size();
}

}  // namespace

// Frees the records that createForm and make allocate with new.
template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    delete native;
}

template <>
void NativeDeleter<TForm::Native>::operator()(TForm::Native* native) const
{
    delete native;
}

namespace backend {

// --- application
void initialize() {}
void setTitle(const String&) {}
void setDesktopEntry(const String&) {}
void runLoop() {}  // no events come: the program ends as soon as it has started
void processMessages() {}
void finalize() {}

// --- forms
NativePtr<TForm::Native> createForm(TForm&) { return NativePtr<TForm::Native>(new TForm::Native); }
void setCaption(TForm& form, const String& caption) { form.native().caption = caption; }

// Every form gets the same work area, density and reference frame, so SetScreen changes what later
// calls return for all of them.
TScreenArea screenArea(const TForm&) { return {gWorkArea, TForm::kReferenceFrame, gDensity, 1.0, false, gWorkArea}; }

// Screen takes the window's size from this fit's Client size, unless the form is in full screen.
void holdSize(TForm& form, const TFit& fit) { form.native().fit = fit; }
void setFullScreen(TForm& form, bool on) { form.native().fullScreen = on; }
void setColor(TForm& form, TColor color) { form.native().color = color; }
// Stored at the form's scale as it is when this is called.
void setFont(TForm& form, const TFont& font) { form.native().font = ScaledFont(font, form.Scale()); }
bool showsIconSize(int px) { return px == 32; }
void setIcon(TForm& form, const std::vector<TBitmap>& images) { form.native().icons = images; }
void controlCreated(TForm&, TControl&) {}  // stacking and the tab order are the layer's (TForm::ControlAt, BoxesInTabOrder)

// Without a place, the earlier place stays. The first box takes the focus with its whole text
// selected, as tabbing into it does.
void showForm(TForm& form, const TPoint* place, TEdit* firstBox)
{
    TForm::Native& n = form.native();
    n.shown = true;
    if (place)
        n.place = *place;
    if (firstBox) {
        n.focus = firstBox;
        selectAll(*firstBox);
    }
}

void closeForm(TForm& form) { form.native().shown = false; }
bool visible(const TForm& form) { return form.native().shown; }

// --- controls
namespace {
NativePtr<TControl::Native> make(TControl::Native::Kind kind, const String& text)
{
    NativePtr<TControl::Native> native(new TControl::Native);
    native->kind = kind;
    native->text = text;
    return native;
}
}  // namespace

NativePtr<TControl::Native> createEdit(TForm&, TEdit&, const TEditProps& props)
{
    auto native = make(TControl::Native::Kind::Edit, props.Text);
    native->accessibleName = props.Accessible;
    native->accessibleDescription = props.Description;
    return native;
}

NativePtr<TControl::Native> createLabel(TForm&, TLabel&, const TLabelProps& props)
{
    return make(TControl::Native::Kind::Label, props.Caption);
}

NativePtr<TControl::Native> createImage(TForm&, TImage&)
{
    return make(TControl::Native::Kind::Image, {});
}

void setAccessible(TControl& control, const String& name, const String& description, const String& action)
{
    TControl::Native& n = control.native();
    n.accessibleName = name;
    n.accessibleDescription = description;
    n.accessibleAction = action;
}

void setBounds(TControl& control, const TRect& device) { control.native().device = device; }
void rescale(TControl&) {}  // texts are measured by the layer at the scale; nothing is drawn

String text(const TEdit& edit) { return edit.native().text; }

// The caret goes to the end. The set is reported as a change, as Platform.h asks for the
// platform's echo of a set, and TextChanged decides whether OnChange runs.
void setText(TEdit& edit, const String& text)
{
    TControl::Native& n = edit.native();
    n.text = text;
    n.selectionStart = n.selectionEnd = text.size();
    platform::TextChanged(edit);
}

// For example, "ab" at 20 px measures {22, 23}.
TSize textExtent(const String& text, const TFont& font) { return {advance(text, 0, text.size(), font.Height), lineOf(font.Height)}; }

void repaint(TImage&) {}  // the screen is drawn when it is asked for (null::Screen)

// --- crash reporter
// No box to show: the hook sees the description (a backend::CrashBox*) and
// the program goes on, as after "continue application".
crashreport::Choice showCrashBox(const CrashBox& box, bool& sent)
{
    // Nothing is sent here, and whatever the hook does, the answer is Continue.
    sent = false;
    if (crashreport::BoxHook())
        crashreport::BoxHook()(const_cast<CrashBox*>(&box));
    return crashreport::Choice::Continue;
}

String toolkitDescription() { return u"Toolkit: none (the null backend)\n"; }

}  // namespace backend

namespace null {

// This refits no form by itself: ScreenChanged has to be reported for a form to follow.
void SetScreen(TRect workArea, double density)
{
    gWorkArea = workArea;
    gDensity = density;
}

void Type(TForm& form, const String& text)
{
    // With no focused box, the typed text goes nowhere.
    TEdit* box = focusOf(form);
    if (!box)
        return;
    for (std::size_t i = 0; i < text.size();) {
        // A character followed by a low surrogate goes in as a pair, so one change never holds
        // half a pair.
        const std::size_t n = i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
        TControl::Native& native = box->native();
        // The selection may run either way: start 5 and end 2 replace [2, 5).
        const std::size_t from = std::min(native.selectionStart, native.selectionEnd);
        const std::size_t to = std::max(native.selectionStart, native.selectionEnd);
        native.text = native.text.substr(0, from) + text.substr(i, n) + native.text.substr(to);
        native.selectionStart = native.selectionEnd = from + n;
        // One report per character, as a platform reports each keystroke.
        platform::TextChanged(*box);
        i += n;
    }
}

void Tab(TForm& form, bool back)
{
    // If NextBox gives no box, the focus and the selection stay as they were.
    if (TEdit* next = form.NextBox(focusOf(form), back)) {
        form.native().focus = next;
        selectAll(*next);
    }
}

void FullScreenKey(TForm& form, bool escape) { platform::FullScreenKey(form, escape); }

void CtrlShift(TForm& form, char16_t letter)
{
    // Takes the letter in either case: L - 'A' + 'a' is the lower case of an upper-case L.
    if (letter == TImage::kKeyboardDblClick || letter == TImage::kKeyboardDblClick - u'A' + u'a')
        platform::KeyboardDblClick(form);
}

void Click(TForm& form, TPoint at)
{
    // Anything but a box is ignored, so a click never moves the focus to a static text or the
    // picture.
    auto* box = dynamic_cast<TEdit*>(form.ControlAt(at));
    if (!box)
        return;  // static texts and the picture take no focus
    TControl::Native& n = box->native();
    // The caret at the character boundary nearest the click, 3 units in from the border.
    const int px = ScaledFont(box->Font(), form.Scale()).Height;
    // A click at X 53 on a box whose Left is 40 gives x = 10.
    const int x = at.X - n.device.Left - 3;
    std::size_t caret = 0;
    // The loop runs up to and including the length, so the caret can go after the last character.
    for (std::size_t i = 0; i <= n.text.size(); ++i) {
        if (i < n.text.size() && isLow(n.text[i]))
            continue;
        // At 20 px each character is 11 units, so x = 16 is 5 from boundary 1 and 6 from boundary
        // 2, and the caret goes to 1. On a tie, the later boundary wins.
        if (std::abs(advance(n.text, 0, i, px) - x) <= std::abs(advance(n.text, 0, caret, px) - x))
            caret = i;
    }
    // Unlike Tab, a click gives the focus with an empty selection at the caret.
    form.native().focus = box;
    n.selectionStart = n.selectionEnd = caret;
}

void DoubleClick(TForm& form, TPoint at, bool left)
{
    // Other buttons' double-clicks are dropped. DoubleClickedAt finds the control through
    // ControlAt.
    if (left)
        platform::DoubleClickedAt(form, at);
}

TBitmap Screen(const TForm& form)
{
    const TForm::Native& n = form.native();
    // The window: the held client area, or in full screen the whole screen.
    const TSize client = n.fullScreen ? TSize{gWorkArea.Width, gWorkArea.Height} : n.fit.Client;
    TBitmap screen(client, gDensity, [](TCanvas&) {});
    const TSize d = screen.DeviceSize();
    // Clips the rectangle to the bitmap, whose rows are d.Width pixels apart. std::max(left,
    // right) keeps a range empty when the rectangle lies wholly to the right.
    const auto fill = [&screen, d](TRect r, std::uint32_t colour) {
        const int left = std::max(0, r.Left), top = std::max(0, r.Top);
        const int right = std::min(d.Width, r.Right()), bottom = std::min(d.Height, r.Bottom());
        for (int y = top; y < bottom; ++y)
            std::fill(screen.Bits() + y * d.Width + left, screen.Bits() + y * d.Width + std::max(left, right),
                      PixelOf(colour));
    };
    const auto device = [](const TRect& r) {
        return ScaledRect(r, gDensity);
    };
    // The background goes first. Controls then paint in the order of Controls(), so a later one
    // covers an earlier one.
    fill({0, 0, d.Width, d.Height}, rgb(n.color));
    for (const auto& c : form.Controls()) {
        const TControl::Native& cn = c->native();
        if (auto* image = dynamic_cast<const TImage*>(c.get())) {
            const TBitmap& picture = image->Picture();
            const TRect r = device(cn.device);
            // The picture's origin inside its control at the form's scale, turned into device
            // pixels: an origin of 10 at density 1.5 lands 15 pixels in.
            const TPoint origin = image->PictureOrigin({cn.device.Width, cn.device.Height}, form.Scale());
            const int ox = r.Left + static_cast<int>(std::lround(origin.X * gDensity));
            const int oy = r.Top + static_cast<int>(std::lround(origin.Y * gDensity));
            // The picture's rows, clipped to the window.
            const TSize p = picture.DeviceSize();
            // Clips columns to the window: with ox at -5, copying starts at column 5. Pixels are
            // copied as they are, with no blending.
            const int from = std::max(0, -ox), to = std::min(p.Width, d.Width - ox);
            for (int y = std::max(0, -oy); y < std::min(p.Height, d.Height - oy) && from < to; ++y)
                std::copy(picture.Bits() + y * p.Width + from, picture.Bits() + y * p.Width + to,
                          screen.Bits() + (oy + y) * d.Width + ox + from);
        } else if (cn.kind == TControl::Native::Kind::Edit) {
            // Boxes show as white rectangles. Static texts draw nothing.
            fill(device(cn.device), 0xFFFFFF);
        }
    }
    return screen;
}

}  // namespace null
