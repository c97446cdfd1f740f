// What the layer asks of a window-toolkit backend: every function below, and
// the definitions of the Native structs the public headers declare
// (TForm::Native, TControl::Native) with their NativeDeleter. What a backend
// tells the layer goes through Platform.h; the operating system's services
// (files, paths, restart, the system's description, fatal faults) are the
// system part's (system/System.h). Everything else of the layer is written
// once, in toolkit/*.cpp, and calls only these.
//
// A backend lives in its own folder (toolkit/qt, toolkit/win32, ...) with
// its own CMakeLists.txt, holds only what its toolkit does, and is chosen
// with PELOMAR_TOOLKIT.
#pragma once

#include <functional>
#include <vector>

#include "Application.h"
#include "Bitmap.h"
#include "CrashReport.h"
#include "Edit.h"
#include "Fit.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Platform.h"

namespace backend {

// Units. "Design pixels" are the form's own, before its scale; "platform
// units" are what the platform places windows and widgets in (device pixels
// on Windows and in the null backend, Qt's logical pixels, CSS pixels in a
// page): design pixels times TForm::Scale(), which the layer has already
// applied wherever a rectangle or a font is handed over below. Density is
// device pixels per platform unit. Every call comes on the main thread,
// after initialize() and before finalize(); the layer owns the layer
// objects, the backend the platform objects behind them (the Native structs),
// which it releases in NativeDeleter.

// --- application
void initialize();                       // the platform's application; fonts
void setTitle(const String& title);      // the name the taskbar shows
void setDesktopEntry(const String& id);  // may do nothing
void runLoop();                          // until the main form closes
void processMessages();                  // what is waiting, then return
void finalize();                         // the forms are gone; release the platform

// --- forms
NativePtr<TForm::Native> createForm(TForm& form);
void setCaption(TForm& form, const String& caption);  // the caption bar's (or the page's) text
// What the form's screen offers (Fit.h), in platform units: its work area
// (where the platform does not tell it, the screen less an allowance for a
// panel), the frame the platform puts around the client area as far as it
// is known (the reference frame where it is not), the density (device pixels
// a platform unit: the picture is drawn with it), the scale the platform
// asks for and whether a window fills the area. Asked whenever the form is
// fitted, so it must be cheap.
TScreenArea screenArea(const TForm& form);
// Holds the client area at fit.Client (the outer size at fit.Outer where
// the backend sizes windows by their frame); the form's controls have
// already taken fit.Scale. In the full-screen view the window fills the
// screen instead, and the form's content lies at TForm::ContentOrigin.
void holdSize(TForm& form, const TFit& fit);
// Enters (leaves) the full-screen view: the window covers the whole screen
// that holds it, taskbars included, by the platform's own full-screen request
// where it has one; leaving, the window is back at its held size and place.
void setFullScreen(TForm& form, bool on);
void setColor(TForm& form, TColor color);      // shown wherever no control draws
void setFont(TForm& form, const TFont& font);  // the design font, shown at the form's scale
// Whether the platform shows a window icon of `px` pixels; setIcon then
// gets the images of those sizes.
bool showsIconSize(int px);
void setIcon(TForm& form, const std::vector<TBitmap>& images);
// A control was created: it lies on top of every earlier one, text boxes
// above every static text and the picture; a text box also takes its place
// in the tab order by its TabOrder (TForm::BoxesInTabOrder).
void controlCreated(TForm& form, TControl& added);
// Shows the form; the first time with its outer top-left corner at `place`
// and the focus in `firstBox` (its text selected), if there is one.
void showForm(TForm& form, const TPoint* place, TEdit* firstBox);
void closeForm(TForm& form);
bool visible(const TForm& form);  // shown, and neither closed nor hidden

// --- controls
// Made with the start text, the design font (shown at the form's scale) and
// the border; a box reports no change of its start text.
NativePtr<TControl::Native> createEdit(TForm& owner, TEdit& edit, const TEditProps& props);
NativePtr<TControl::Native> createLabel(TForm& owner, TLabel& label, const TLabelProps& props);
NativePtr<TControl::Native> createImage(TForm& owner, TImage& image);
void setAccessible(TControl& control, const String& name, const String& description, const String& action);
// Places the control at `device`: its BoundsRect() at the form's scale, for
// a static text its origin with the extent of its text in the scaled font
// (TControl::DeviceRect), in platform units.
void setBounds(TControl& control, const TRect& device);
// The form's scale changed: the control takes its font at it (its place
// follows through setBounds).
void rescale(TControl& control);
String text(const TEdit& edit);
void setText(TEdit& edit, const String& text);  // only with a different text
// How the platform draws a text in a font (of the height given, in platform
// units): its advance width, and the height of the face's line as the
// platform lays lines out, the same for every text in that font. Boxes are
// as tall as the line of the digit 0 (TEdit::LineHeight) plus their border,
// static texts as large as their text; so every backend must measure with
// the very face and size it draws with, or a text is cut.
TSize textExtent(const String& text, const TFont& font);
void repaint(TImage& image);  // its picture changed

// --- crash reporter
// The crash box as crashreport describes it (toolkit/CrashReport.h): the
// backend draws these texts and crashreport::kBoxButtons in their order, the
// default crashreport::kDefaultButton, at crashreport::BoxPlace in the work
// area of the screen that holds the program's window.
struct CrashBox {
    String title;     // the program's name
    String message;   // crashreport::kMessage
    String note;      // where an unsent report goes
    String report;
    String closedNote;  // where the program's window cannot close
    String mailUrl;     // the report as crashreport::MailUrl hands it to the mail program
    std::function<bool()> send;  // hands mailUrl to the mail program
};
// Shows the box, topmost, on the main thread (waiting there when called from
// another thread) until the user chooses; `sent` tells whether "send bug
// report" reached the mail program. Calls crashreport::BoxHook() once up.
crashreport::Choice showCrashBox(const CrashBox& box, bool& sent);
// The toolkit's own line for a report ("Qt: 6.4.2 ...\n").
String toolkitDescription();

}  // namespace backend
