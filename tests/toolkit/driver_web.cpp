// The conformance suite's driver in the browser. The suite runs inside the
// page; each input is given by the test runner outside it (playwright-core:
// real, trusted key and pointer events), which the page asks for through
// window.pelomarDriver and waits on: the suite's code is suspended
// meanwhile (Asyncify), so that the page's own handlers run as they would
// for a user.
#include <emscripten.h>
#include <string>

#include "Driver.h"
#include "toolkit/Application.h"
#include "toolkit/web/Native.h"

namespace {

EM_ASYNC_JS(void, pw_drive, (const char* kind, const char* argument), {
    await window.pelomarDriver(UTF8ToString(kind), UTF8ToString(argument));
});

// The colour the page shows at a design point of a form: the background of
// the topmost element there that has one, or the picture's canvas pixel.
EM_JS(int, pw_colour_at, (int form, int x, int y), {
    const stage = document.getElementById('form' + form);
    const b = stage.getBoundingClientRect();
    const k = Number(stage.dataset.scale);
    const px = b.left + (x + 0.5) * k, py = b.top + (y + 0.5) * k;
    for (const e of document.elementsFromPoint(px, py)) {
        if (e.tagName === 'CANVAS') {
            const r = e.getBoundingClientRect();
            const d = e.getContext('2d').getImageData(Math.floor((px - r.left) * e.width / r.width),
                                                      Math.floor((py - r.top) * e.height / r.height), 1, 1).data;
            return (d[0] << 16) | (d[1] << 8) | d[2];
        }
        const v = (getComputedStyle(e).backgroundColor.match(/[0-9.]+/g) || []).map(Number);
        if (v.length >= 3 && (v.length === 3 || v[3] > 0)) return (v[0] << 16) | (v[1] << 8) | v[2];
    }
    return -1;
});

EM_JS(void, pw_finish, (int failures), {
    if (window.pelomarDone) window.pelomarDone(failures);
});

std::string utf8(const String& s)
{
    std::string r;
    for (char16_t c : s)
        r += static_cast<char>(c < 0x80 ? c : '?');
    return r;
}

std::string point(TForm& form, TPoint at)
{
    return std::to_string(form.native().id) + " " + std::to_string(at.X) + " " + std::to_string(at.Y);
}

class WebDriver final : public Driver {
public:
    void show(TForm& form) override
    {
        form.Show();
        settle();
    }
    void type(const String& text) override { pw_drive("type", utf8(text).c_str()); }
    void tab(bool shift) override { pw_drive("press", shift ? "Shift+Tab" : "Tab"); }
    void ctrlShift(char16_t letter) override { pw_drive("press", ("Control+Shift+" + std::string(1, static_cast<char>(letter))).c_str()); }
    void click(TForm& form, TPoint at) override { pw_drive("click", point(form, at).c_str()); }
    void doubleClick(TForm& form, TPoint at, bool left) override
    {
        pw_drive(left ? "dblclick" : "rightdblclick", point(form, at).c_str());
    }
    void settle() override { pw_drive("settle", ""); }
    TColor colourAt(TForm& form, TPoint at) override
    {
        settle();
        return static_cast<TColor>(pw_colour_at(form.native().id, at.X, at.Y));
    }
    void finish(int failures) override { pw_finish(failures); }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<WebDriver>(); }
