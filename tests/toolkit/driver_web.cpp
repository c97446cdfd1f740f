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
    void finish(int failures) override { pw_finish(failures); }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<WebDriver>(); }
