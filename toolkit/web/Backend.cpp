// The layer in a web page. The page is laid out at the form's scale, as a
// Windows window is for its DPI: every place, size and font size is
// multiplied here, so that each browser draws its text at device resolution
// (a scaled element's text is a scaled image of it in some engines). The
// picture is drawn at the device's pixel ratio times the scale. The event
// loop is the browser's: running the application returns to it with the
// runtime kept alive.
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <string>
#include <string_view>
#include <vector>

#include "Native.h"

namespace {

std::vector<TControl*> gControls{nullptr};  // by id; 0 is no control
std::vector<TForm*> gForms{nullptr};

int newControlId(TControl& control)
{
    gControls.push_back(&control);
    return static_cast<int>(gControls.size()) - 1;
}

const char16_t* c(const String& s) { return s.c_str(); }

}  // namespace

namespace web {
TEditState state(const TEdit& edit)
{
    int start = 0, end = 0;
    pw_edit_selection(edit.native().id, &start, &end);
    return {backend::text(edit), static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
}
TControl* control(int id) { return id > 0 && id < static_cast<int>(gControls.size()) ? gControls[static_cast<std::size_t>(id)] : nullptr; }
TForm* form(int id) { return id > 0 && id < static_cast<int>(gForms.size()) ? gForms[static_cast<std::size_t>(id)] : nullptr; }
}  // namespace web

template <>
void NativeDeleter<TControl::Native>::operator()(TControl::Native* native) const
{
    pw_control_destroy(native->id);
    gControls[static_cast<std::size_t>(native->id)] = nullptr;
    delete native;
}

template <>
void NativeDeleter<TForm::Native>::operator()(TForm::Native* native) const
{
    pw_form_close(native->id);
    gForms[static_cast<std::size_t>(native->id)] = nullptr;
    delete native;
}

// What the page calls when the user acts.
extern "C" {

// The user changed a box's text: the state joins its undo history.
EMSCRIPTEN_KEEPALIVE void web_text_changed(int id)
{
    if (auto* edit = dynamic_cast<TEdit*>(web::control(id))) {
        edit->native().history.Record(web::state(*edit));
        platform::TextChanged(*edit);
    }
}

// Undo (-1) or redo (+1) in a box.
EMSCRIPTEN_KEEPALIVE void web_undo(int id, int by)
{
    auto* edit = dynamic_cast<TEdit*>(web::control(id));
    if (!edit)
        return;
    if (const auto state = edit->native().history.Step(by)) {
        pw_edit_restore(id, state->Text.c_str(), static_cast<int>(state->SelectionStart),
                        static_cast<int>(state->SelectionEnd));
        platform::TextChanged(*edit);
    }
}

// Tab or Shift+Tab in a box: the next box by the layer's tab order.
EMSCRIPTEN_KEEPALIVE void web_tab(int id, int back)
{
    if (auto* edit = dynamic_cast<TEdit*>(web::control(id)))
        if (TEdit* next = edit->Owner().NextBox(edit, back != 0))
            pw_edit_focus(next->native().id);
}

EMSCRIPTEN_KEEPALIVE void web_dblclick(int id)
{
    if (TControl* c = web::control(id))
        platform::DoubleClicked(*c);
}

EMSCRIPTEN_KEEPALIVE void web_keyboard_dblclick(int formId)
{
    if (TForm* f = web::form(formId))
        platform::KeyboardDblClick(*f);
}

EMSCRIPTEN_KEEPALIVE void web_fullscreen_key(int formId, int escape)
{
    if (TForm* f = web::form(formId))
        platform::FullScreenKey(*f, escape != 0);
}

// The browser left (entered) full screen on its own: its Esc, say.
EMSCRIPTEN_KEEPALIVE void web_fullscreen_changed(int formId, int on)
{
    if (TForm* f = web::form(formId))
        platform::FullScreenChanged(*f, on != 0);
}

EMSCRIPTEN_KEEPALIVE void web_resized()
{
    for (TForm* f : gForms)
        if (f)
            platform::ScreenChanged(*f);
}

}  // extern "C"

namespace backend {

void initialize() {}
void setTitle(const String& title) { pw_set_title(c(title)); }
void setDesktopEntry(const String&) {}
void runLoop() { emscripten_exit_with_live_runtime(); }
void processMessages() {}
void finalize() {}

NativePtr<TForm::Native> createForm(TForm& form)
{
    gForms.push_back(&form);
    NativePtr<TForm::Native> native(new TForm::Native{static_cast<int>(gForms.size()) - 1});
    pw_form_create(native->id);
    return native;
}

void setCaption(TForm& form, const String& caption)
{
    pw_form_caption(form.native().id, c(caption));
}

// The page fills the browser window, up on a projector, down on a small
// laptop or a tablet. Its caption takes a line above the diagram, 22 px
// (the page's style fixes it, so that no layout is forced here), and 4 px
// are kept free around.
TScreenArea screenArea(const TForm&)
{
    int width = 0, height = 0;
    pw_window_size(&width, &height);
    return {{0, 0, width, height}, {4, 22 + 4, 4, 4}, pw_device_pixel_ratio(), 1.0, true, {0, 0, width, height}};
}

void holdSize(TForm& form, const TFit& fit)
{
    if (form.FullScreen()) {
        // The stage is the whole page; the form lies at its content origin.
        int width = 0, height = 0;
        pw_window_size(&width, &height);
        pw_form_client(form.native().id, width, height, fit.Scale);
        return;
    }
    pw_form_client(form.native().id, fit.Client.Width, fit.Client.Height, fit.Scale);
}

// The page's own element by the Fullscreen API; where a browser has none,
// F11 is left to the browser (the keydown handler in pelomar.js).
void setFullScreen(TForm& form, bool on) { pw_set_fullscreen(form.native().id, on); }

void setColor(TForm& form, TColor color) { pw_form_colour(form.native().id, color); }
void setFont(TForm& form, const TFont& font)
{
    const TFont shown = ScaledFont(font, form.Scale());
    pw_form_font(form.native().id, c(shown.Name), shown.Height, shown.Bold, shown.Color);
}
// The browser tab's icon: the 32-px image, the only one drawn (the others
// took 1-2 ms of the start in some engines).
bool showsIconSize(int px) { return px == 32; }
void setIcon(TForm&, const std::vector<TBitmap>& images)
{
    for (const TBitmap& image : images)
        pw_set_icon(image.Bits(), image.DeviceSize().Width, image.DeviceSize().Height);
}
void controlCreated(TForm&, TControl&) {}  // the page stacks in creation order; text boxes lie above by their layer

void showForm(TForm& form, const TPoint*, TEdit* firstBox)
{
    pw_form_show(form.native().id, firstBox ? firstBox->native().id : 0);
}

void closeForm(TForm& form) { pw_form_close(form.native().id); }
bool visible(const TForm& form) { return pw_form_visible(form.native().id) != 0; }

namespace {
NativePtr<TControl::Native> make(TForm& owner, TControl& control, int kind, const String& text, const TFont& font, int tab)
{
    NativePtr<TControl::Native> native(new TControl::Native{newControlId(control), {}});
    const TFont shown = ScaledFont(font, owner.Scale());
    pw_control_create(owner.native().id, native->id, kind, c(control.Name()), c(text), c(shown.Name), shown.Height,
                      shown.Bold, shown.Color, tab);
    return native;
}
}  // namespace

NativePtr<TControl::Native> createEdit(TForm& owner, TEdit& edit, const TEditProps& props)
{
    auto native = make(owner, edit, web::kEdit, props.Text, props.Font, props.TabOrder);
    native->history.Reset({props.Text, 0, props.Text.size()});  // entered by the keyboard, all of it selected
    const TBorderLook b = TEdit::BorderLook(props.Border);
    pw_control_border(native->id, b.Width, b.TopLeft[0], b.TopLeft[1], b.BottomRight[0], b.BottomRight[1]);
    pw_control_accessible(native->id, c(props.Accessible), c(props.Description), u"");
    return native;
}

NativePtr<TControl::Native> createLabel(TForm& owner, TLabel& label, const TLabelProps& props)
{
    return make(owner, label, web::kLabel, props.Caption, props.Font, -1);
}

NativePtr<TControl::Native> createImage(TForm& owner, TImage& image)
{
    return make(owner, image, web::kImage, {}, {}, -1);
}

void setAccessible(TControl& control, const String& name, const String& description, const String& action)
{
    pw_control_accessible(control.native().id, c(name), c(description), c(action));
}

// In CSS pixels: the design's times the form's scale.
void setBounds(TControl& control, const TRect& r) { pw_control_bounds(control.native().id, r.Left, r.Top, r.Width, r.Height); }

void rescale(TControl& control)
{
    pw_control_font(control.native().id, ScaledFont(control.Font(), control.Owner().Scale()).Height);
}

String text(const TEdit& edit)
{
    const int n = pw_edit_length(edit.native().id);
    String s(static_cast<std::size_t>(n), u'\0');
    if (n > 0)
        pw_edit_text(edit.native().id, s.data(), n);
    return s;
}

void setText(TEdit& edit, const String& text)
{
    // Setting an element's value raises no event of the page's own: the
    // change is reported here, before SetText returns. As on the desktop, a
    // program's set starts the box's history anew.
    pw_edit_set_text(edit.native().id, c(text));
    edit.native().history.Reset({text, text.size(), text.size()});  // a set value leaves the caret at its end
    platform::TextChanged(edit);
}

namespace {
// The page brings its own two faces, metric copies of Arial Bold and Tahoma,
// so their line heights at the window's sizes are known: those Windows gives
// the originals at 96 dpi. Every engine then builds the same boxes (their
// own measures differ by a pixel or two, and each rounds differently).
struct KnownLine {
    std::u16string_view face;
    int px;
    bool bold;
    int height;
};
constexpr KnownLine kKnownLines[] = {
    {u"Tahoma", 11, false, 13}, {u"Arial", 16, true, 19}, {u"Arial", 19, true, 22},
    {u"Arial", 21, true, 24},   {u"Arial", 35, true, 41},
};

// 0 for a face and size the page does not know.
int knownLine(const TFont& font)
{
    for (const KnownLine& k : kKnownLines)
        if (k.face == font.Name && k.px == font.Height && k.bold == font.Bold)
            return k.height;
    return 0;
}

// The width of the text and the height of the font's line, as the browser measures them.
TSize measured(const String& text, const TFont& font)
{
    int w = 0, h = 0;
    pw_text_extent(c(text), c(font.Name), font.Height, font.Bold, &w, &h);
    return {w, h};
}
}  // namespace

TSize textExtent(const String& text, const TFont& font)
{
    const TSize m = measured(text, font);
    const int known = knownLine(font);
    return {m.Width, known ? known : m.Height};
}


void repaint(TImage& image)
{
    const TBitmap& b = image.Picture();
    const double scale = image.Owner().Scale();
    const TRect client = image.DeviceRect();
    const TPoint origin = image.PictureOrigin({client.Width, client.Height}, scale);
    // The bitmap's pixels are the canvas's R, G, B, A bytes (PixelOf). The
    // canvas is as many CSS pixels as the bitmap has device pixels over the
    // ratio, so that one pixel of the picture is one of the screen.
    const double ratio = pw_device_pixel_ratio();
    pw_picture(image.native().id, b.Bits(), b.DeviceSize().Width, b.DeviceSize().Height, origin.X, origin.Y,
               b.DeviceSize().Width / ratio, b.DeviceSize().Height / ratio);
}

// The box cannot wait for the user inside the handler, as a browser page
// cannot run a loop of its own: it is shown, the program goes on as after
// "continue application", and the box's buttons act when pressed (restart
// reloads the page, close ends the program and says so on the page). A
// report cannot be appended to a file beside the program: the box offers it
// as the download bugreport.txt.
crashreport::Choice showCrashBox(const CrashBox& box, bool& sent)
{
    sent = false;
    String labels, actions;
    for (const auto& [label, action] : crashreport::kBoxButtons) {
        labels += String(label) + u"\n";
        actions += static_cast<char16_t>(u'0' + static_cast<int>(action));
    }
    pw_crash_box(c(box.title), c(box.message), c(box.note), c(box.report), c(box.mailUrl),
                 c(box.closedNote), c(labels), c(actions), static_cast<int>(crashreport::kDefaultButton));
    if (crashreport::BoxHook())
        crashreport::BoxHook()(nullptr);
    return crashreport::Choice::Continue;
}

String toolkitDescription() { return u"Toolkit: web page (WebAssembly)\n"; }

}  // namespace backend

extern "C" {
// An error the page's own script raised: the same box.
EMSCRIPTEN_KEEPALIVE void web_script_error(const char16_t* what)
{
    crashreport::Handle(String(u"script error: ") + what, u"the page's script");
}
}
