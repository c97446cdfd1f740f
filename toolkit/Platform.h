// Everything a backend tells the layer: the one way in from the platform.
// A backend calls these from its event handling, on the main thread, as the
// platform delivers the user's input and the desktop's changes; the layer
// runs the program's handlers from here (under the crash reporter), so a
// backend never calls a handler itself. Together with Backend.h (what the
// layer asks of a backend) this is the whole contract.
//
// A backend's duties besides its hooks:
// - report every possible change of a text box's text, the user's and the
//   platform's own echo of a set alike (TextChanged);
// - deliver a left double-click to the topmost static text under the
//   pointer, else to the picture, and nothing for other buttons
//   (DoubleClicked);
// - turn Ctrl+Shift+TImage::kKeyboardDblClick, pressed anywhere in a form,
//   into KeyboardDblClick, and a screen reader's action on the picture into
//   DoubleClicked;
// - turn F11 and Esc, pressed anywhere in a form, into FullScreenKey, and
//   report a full screen the platform ends on its own (FullScreenChanged);
// - say when the form's screen may have changed (shown, moved to another
//   screen, the density, the work area or the frame changed: ScreenChanged),
//   so that the form is fitted again.
#pragma once

#include "Types.h"

class TControl;
class TEdit;
class TForm;

namespace platform {

// The box may hold another text; only a real change reaches OnChange.
void TextChanged(TEdit& box);
// A left double-click on a static text or the picture; other controls ignore it.
void DoubleClicked(TControl& control);
// A left double-click at a point of the form's client area, in platform
// units, where the platform does not route it to a control itself: the
// layer gives it to the control there (TForm::ControlAt).
void DoubleClickedAt(TForm& form, TPoint at);
// The keyboard's way to the picture's double-click.
void KeyboardDblClick(TForm& form);
// Fit the form to its screen again (Fit.h); its controls and its picture
// follow a new scale.
void ScreenChanged(TForm& form);
// F11 (`escape` false) or Esc pressed anywhere in the form: F11 enters or
// leaves the full-screen view, Esc leaves it.
void FullScreenKey(TForm& form, bool escape);
// The platform left (or entered) full screen on its own (a browser's Esc).
void FullScreenChanged(TForm& form, bool on);

}  // namespace platform
