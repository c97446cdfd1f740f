// The browser behind the layer's controls: every control is an element of
// the page, made and changed by the functions of pelomar.js (the JS library
// linked in), and each has a number by which the page names it back when the
// user acts.
#pragma once

#include <cstdint>

#include "../Backend.h"
#include "../EditHistory.h"

struct TControl::Native {
    int id = 0;
    TEditHistory history;  // a box's own undo: the page's is the whole page's
};

struct TForm::Native {
    int id = 0;
};

// Implemented in pelomar.js. Texts pass as UTF-16, as the layer keeps them.
extern "C" {
void pw_form_create(int form);
void pw_form_caption(int form, const char16_t* text);
void pw_form_client(int form, int width, int height, double scale);
void pw_form_show(int form, int firstBox);
void pw_form_close(int form);
void pw_form_colour(int form, TColor colour);  // where no control draws
void pw_form_font(int form, const char16_t* name, int px, bool bold, TColor colour);  // at the form's scale
int pw_form_visible(int form);  // shown and not closed
void pw_set_fullscreen(int form, bool on);  // the page's element by the Fullscreen API
void pw_set_title(const char16_t* text);
void pw_set_icon(const std::uint32_t* rgba, int width, int height);
void pw_control_create(int form, int id, int kind, const char16_t* name, const char16_t* text, const char16_t* fontName,
                       int fontPx, int bold, std::uint32_t colour, int tab);
// A box's border as the layer describes it (TEdit::BorderLook): its width in
// CSS pixels, the outer and inner colours of the top and left sides, then of
// the bottom and right.
void pw_control_border(int id, int width, TColor topLeft, TColor topLeftInner, TColor bottomRight,
                       TColor bottomRightInner);
void pw_control_destroy(int id);
void pw_control_bounds(int id, int left, int top, int width, int height);
void pw_control_font(int id, int px);
void pw_control_accessible(int id, const char16_t* name, const char16_t* description, const char16_t* action);
int pw_edit_length(int id);
void pw_edit_text(int id, char16_t* out, int length);
void pw_edit_set_text(int id, const char16_t* text);
void pw_edit_selection(int id, int* start, int* end);  // in UTF-16 units
// Puts a state of the box's back (undo, redo): its text and selection.
void pw_edit_restore(int id, const char16_t* text, int start, int end);
void pw_edit_focus(int id);  // the keyboard to the box, its whole text selected
void pw_text_extent(const char16_t* text, const char16_t* fontName, int fontPx, int bold, int* width, int* height);
void pw_picture(int id, const std::uint32_t* rgba, int width, int height, int left, int top, double cssWidth,
                double cssHeight);
double pw_device_pixel_ratio();
void pw_window_size(int* width, int* height);
// The crash box: its texts, the buttons' labels one a line, and for each
// button the digit of its crashreport::Action, the default button's index.
void pw_crash_box(const char16_t* title, const char16_t* message, const char16_t* note, const char16_t* report,
                  const char16_t* mailUrl, const char16_t* closedNote, const char16_t* labels, const char16_t* actions,
                  int defaultButton);
}

namespace web {
enum Kind { kEdit = 1, kLabel = 2, kImage = 3 };
// The control of a number the page gave back; null once it is gone.
TControl* control(int id);
TForm* form(int id);
}  // namespace web
