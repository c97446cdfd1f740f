// The full-screen view on the null backend, whose screen a test can choose:
// the scale and place worked by hand from the design size 808 x 711, the
// form's content at that scale, texts, focus, caret and clearing kept across
// both switches, and the window as it was after leaving. The exit code is the
// number of failed checks.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Boxes.h"  // the boxes' table, made from tests/data/boxes.json
#include "Check.h"
#include "app/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/null/Native.h"

namespace {

struct Screen {
    int width, height;
    double scale;   // min(width / 808, height / 711), worked by hand
    int left, top;  // where the scaled form lies: centred
};
// 1920 x 1080: min(2.376, 1.519) = 1.519, 1227 x 1080 at x 346;
// 1280 x 800: 1.125, 909 x 800 at x 185; 1024 x 768: 1.080, 873 x 768 at x 75;
// 1616 x 1422: exactly 2, the whole screen.
constexpr Screen kScreens[] = {
    {1920, 1080, 1.519, 346, 0}, {1280, 800, 1.125, 185, 0}, {1024, 768, 1.080, 75, 0}, {1616, 1422, 2.0, 0, 0}};

bool near(double a, double b) { return std::abs(a - b) < 0.001; }

void fullScreenOn(const Screen& s)
{
    const std::string at = " on " + std::to_string(s.width) + " x " + std::to_string(s.height);
    null::SetScreen({0, 0, s.width, s.height}, 1.0);
    auto form = std::make_unique<TForm1>();
    form->Show();
    const TBitmap before = null::Screen(*form);
    for (int i = 0; i < 6; ++i)
        null::Tab(*form, false);  // Edit2, Edit1, a1, b1, c1, d1: c2
    null::Type(*form, u"Rr");
    TEdit* c2 = form->Find<TEdit>(u"c2");
    CHECK(form->native().focus == c2, "c2 has the keyboard" + at);
    null::Click(*form, {c2->DeviceRect().Left + 3 + 11, c2->DeviceRect().Top + 5});  // between R and r
    const std::size_t caret = c2->native().selectionStart;

    null::FullScreenKey(*form, false);
    CHECK(form->FullScreen(), "F11 enters the full-screen view" + at);
    CHECK(near(form->Scale(), s.scale), "the scale is " + std::to_string(form->Scale()) + at);
    CHECK(form->ContentOrigin() == (TPoint{s.left, s.top}), "the form lies at " + std::to_string(form->ContentOrigin().X) +
                                                                 ", " + std::to_string(form->ContentOrigin().Y) + at);
    const TBitmap full = null::Screen(*form);
    CHECK(full.DeviceSize() == (TSize{s.width, s.height}), "the window covers the screen" + at);
    CHECK(form->Image1->Picture().Scale() == form->Scale(), "the picture is drawn at the scale, not stretched" + at);
    // The father's circle's centre, picture (44, 48), client (47, 50), shows its fill at its scaled place.
    const int cx = s.left + static_cast<int>(std::floor((47 + 0.5) * form->Scale()));
    const int cy = s.top + static_cast<int>(std::floor((50 + 0.5) * form->Scale()));
    CHECK(full.Pixel(cx, cy) == 0x94476B, "the father's circle is at its scaled place" + at);
    CHECK(full.Pixel(s.left > 0 ? s.left / 2 : 0, s.height / 2) == 0xF0F0F0 || s.left == 0,
          "beside the form the screen shows the form's colour" + at);
    const TRect box = c2->DeviceRect();
    CHECK(std::abs(box.Left - (s.left + 431 * s.scale)) <= 1 && std::abs(box.Top - 288 * s.scale) <= 1,
          "c2 lies at its design place times the scale" + at);
    CHECK(form->native().focus == c2 && c2->native().selectionStart == caret, "c2 keeps the keyboard and its caret" + at);
    null::Type(*form, u"x");
    bool linked = true;
    for (const char16_t* name : {u"c1", u"c2", u"c3", u"c4"})
        linked = linked && form->Find<TEdit>(name)->Text() == u"Rxr";
    CHECK(linked, "typing goes on at the caret and links" + at);
    // A double-click on the drawing's background at the new scale clears.
    null::DoubleClick(*form, {s.left + static_cast<int>(20 * s.scale), s.top + static_cast<int>(300 * s.scale)}, true);
    bool empty = true;
    for (const char16_t* name : boxes::kCells16)
        empty = empty && form->Find<TEdit>(name)->Text().empty();
    CHECK(empty, "a double-click on the drawing empties every cell" + at);
    null::Type(*form, u"Rr");

    null::FullScreenKey(*form, true);
    CHECK(!form->FullScreen(), "Esc leaves it" + at);
    CHECK(form->Scale() == 1.0 && form->ContentOrigin() == (TPoint{}), "at scale 1 again" + at);
    CHECK(form->native().fit.Client == (TSize{808, 711}), "the client area is held at 808 x 711 again" + at);
    CHECK(c2->Text() == u"Rr" && form->native().focus == c2, "c2 keeps its text and the keyboard" + at);
    // The same texts as before entering: the window's pixels are those before.
    null::FullScreenKey(*form, false);
    null::FullScreenKey(*form, false);
    const TBitmap after = null::Screen(*form);
    bool same = after.DeviceSize() == before.DeviceSize();
    for (int y = 0; same && y < after.DeviceSize().Height; ++y)
        for (int x = 0; same && x < after.DeviceSize().Width; ++x)
            same = after.Pixel(x, y) == before.Pixel(x, y);
    CHECK(same && !form->FullScreen(), "F11 twice: the window's pixels are those before" + at);
    null::FullScreenKey(*form, true);
    CHECK(!form->FullScreen(), "Esc outside the view does nothing" + at);
}

}  // namespace

int main()
{
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    for (const Screen& s : kScreens)
        fullScreenOn(s);
    Application->Finalize();
    std::printf("%d passed, %d failed\n", gPassed, gFailed);
    return gFailed;
}
