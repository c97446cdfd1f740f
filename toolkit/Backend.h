// What a backend of the layer must provide: every function below, and the
// definitions of the Native structs the public headers declare (TForm::Native,
// TControl::Native) with their NativeDeleter. Everything else of the layer is
// written once, in toolkit/*.cpp, and calls only these.
//
// A backend lives in its own folder (toolkit/qt, toolkit/win32, ...), holds
// only what its platform does, and is chosen with PELOMAR_TOOLKIT.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Application.h"
#include "Bitmap.h"
#include "CrashReport.h"
#include "Edit.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"

namespace backend {

// --- application
void initialize();                       // the platform's application; fonts
void setTitle(const String& title);      // the name the taskbar shows
void setDesktopEntry(const String& id);  // may do nothing
void runLoop();                          // until the main form closes
void processMessages();                  // what is waiting, then return
void finalize();                         // the forms are gone; release the platform

// --- forms
NativePtr<TForm::Native> createForm(TForm& form);
void setCaption(TForm& form, const String& caption);
String caption(const TForm& form);
// Holds the client area at ClientSize() times the scale the backend chooses
// for the screen (calling TForm::PlatformScale when it changes).
void holdSize(TForm& form);
void setColor(TForm& form, TColor color);
void setFont(TForm& form, const TFont& font);
void setIcon(TForm& form, const std::vector<TBitmap>& images);
// A control was created on top of the others: text boxes above every static
// text, the tab order by TabOrder.
void stack(TForm& form, TControl& added);
// The primary screen's rectangle in desktop coordinates.
TRect screenRect();
// Shows the form; the first time at `place`, with the focus in `firstBox`
// (its text selected), if there is one.
void showForm(TForm& form, const TPoint* place, TEdit* firstBox);
void closeForm(TForm& form);
bool visible(const TForm& form);

// --- controls
NativePtr<TControl::Native> createEdit(TForm& owner, TEdit& edit, const TEditProps& props);
NativePtr<TControl::Native> createLabel(TForm& owner, TLabel& label, const TLabelProps& props);
NativePtr<TControl::Native> createImage(TForm& owner, TImage& image);
void setAccessible(TControl& control, const String& name, const String& description);
// Places the control at its BoundsRect() times the form's scale.
void setBounds(TControl& control);
// The form's scale changed: the control's font and place follow.
void rescale(TControl& control);
String text(const TEdit& edit);
void setText(TEdit& edit, const String& text);  // only with a different text
int lineHeight(const TFont& font);               // of the face really used
TSize textExtent(const String& text, const TFont& font);
double density(const TForm& form);  // device pixels per logical pixel
void repaint(TImage& image);        // its picture changed

// --- pictures
// Draws into the bitmap's pixels (already white) with the platform's own
// anti-aliased drawing; a platform without one uses the soft canvas.
void drawPlatform(TBitmap& bitmap, const TDrawProc& draw);

// --- crash reporter
struct CrashBox {
    String title;     // the program's name
    String fileNote;  // where an unsent report goes
    String report;
    std::function<bool()> send;  // hands the report to the mail program
};
// Shows the box, topmost, on the main thread (waiting there when called from
// another thread) until the user chooses; `sent` tells whether "send bug
// report" reached the mail program. Calls crashreport::BoxHook() once up.
crashreport::Choice showCrashBox(const CrashBox& box, bool& sent);
// Lines "System: ..." and the toolkit's own, for the report.
String systemDescription();
String programPath();                            // the running executable
// Files by the platform's own path: the crash reporter's only file work.
std::FILE* openFile(const String& path, const char* mode);
void removeFile(const String& path);
void makeFolder(const String& path);  // and the folders above it
String dataFolder(const String& programName);    // the user's, for this program
bool openUrl(const String& url);
void restart();                                  // starts the program anew
// Fatal faults the platform reports outside of C++ exceptions. Called again
// whenever the report file may have moved; a backend that must fix the
// file's path beforehand takes crashreport::ProgramFolderReportFile and
// DataFolderReportFile here, and tries them in that order.
void installFatalHooks();

}  // namespace backend
