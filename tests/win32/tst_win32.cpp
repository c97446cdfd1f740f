// The real form of the Windows build, driven through the window messages that
// typing, pasting, Tab and double-clicks produce. Runs under Wine; the exit
// code is the number of failed checks.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "Boxes.h"  // the boxes' table, made from tests/data/boxes.json
#include "app/Unit1.h"
#include "diagram/Layout.h"
#include "diagram/Picture.h"
#include "toolkit/Application.h"
#include "toolkit/CrashReport.h"
#include "toolkit/Unicode.h"
#include "toolkit/win32/Native.h"
#include "tests/toolkit/Check.h"

namespace {

using boxes::kCells16;

// The real form, shown, with its change handlers counted.
struct Fixture {
    // The form is owned here and destroyed with the Fixture, so each test starts from a freshly
    // built window.
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    // Counts runs of every wrapped change handler across all cells together; tests set it to 0
    // just before the action they measure.
    int runs = 0;

    Fixture()
    {
        // Each cell's handler is replaced by one that counts and then calls the previous handler.
        // The lambda holds this, so the Fixture must stay where it was built.
        for (const char16_t* name : kCells16) {
            TEdit* cell = form->Find<TEdit>(name);
            TNotifyEvent original = cell->OnChange;
            cell->OnChange = [this, original](TObject* sender) {
                ++runs;
                original(sender);
            };
        }
        // Pumping the queue after Show lets creation and first paint messages finish before a test
        // sends its own messages.
        form->Show();
        Application->ProcessMessages();
    }
    HWND hwnd() const { return form->native().hwnd; }
    HWND box(const char16_t* name) const { return form->Find<TEdit>(name)->native().hwnd; }
    String text(const char16_t* name) const { return form->Find<TEdit>(name)->Text(); }
    // Builds the names row plus '1' to '4', so rowIs('b', "B") reads b1, b2, b3 and b4 and returns
    // false at the first that differs.
    bool rowIs(char16_t row, const String& t) const
    {
        for (char16_t p = u'1'; p <= u'4'; ++p)
            if (text(String{row, p}.c_str()) != t)
                return false;
        return true;
    }
    // EM_SETSEL 0, -1 selects the whole text so the typed characters replace it. Each UTF-16 unit
    // goes as its own WM_CHAR with a repeat count of 1, so a surrogate pair would arrive as two
    // messages.
    void type(const char16_t* name, const String& s, bool replaceAll = true)
    {
        HWND b = box(name);
        SetFocus(b);
        if (replaceAll)
            SendMessageW(b, EM_SETSEL, 0, -1);
        for (char16_t c : s)
            SendMessageW(b, WM_CHAR, c, 1);
    }
    // Coordinates are client pixels of the form, packed by MAKELPARAM; wParam marks the matching
    // button as held.
    void doubleClick(int x, int y, bool right = false)
    {
        SendMessageW(hwnd(), right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
    }
    void doubleClickOn(const char16_t* name)
    {
        // The centre uses integer division: Left 100 and Width 51 give x = 125.
        const TRect r = form->Find<TControl>(name)->BoundsRect();
        doubleClick(r.Left + r.Width / 2, r.Top + r.Height / 2);
    }
};

// CF_UNICODETEXT needs a terminating NUL, hence size + 1 units. Once SetClipboardData succeeds the
// clipboard owns the memory, so it is not freed here.
void setClipboard(const String& s)
{
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(char16_t));
    auto* p = static_cast<char16_t*>(GlobalLock(mem));
    std::copy(s.begin(), s.end(), p);
    p[s.size()] = 0;
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
}

void equalTextsChangeNothing()
{
    Fixture f;
    // Typing into b3 alone must fill the whole row, as the check on all four cells shows.
    f.type(u"b3", u"B");
    CHECK(f.rowIs(u'b', u"B"), "row b reads B");
    f.runs = 0;
    f.type(u"b3", u"B");  // EDIT reports EN_CHANGE here, the layer must not
    CHECK(f.runs == 0, "the same letter over the selection runs no handler, ran " + std::to_string(f.runs));
    f.form->b1->SetText(u"B");
    CHECK(f.runs == 0, "setting an equal text runs no handler");
    // With all text selected, a backspace deletes it, and the emptying must reach the other three
    // cells.
    f.type(u"b2", u"\b");
    CHECK(f.rowIs(u'b', u""), "deleting the whole text empties the row");
}

void pastingIsOneChange()
{
    Fixture f;
    setClipboard(u"Bb");
    SetFocus(f.box(u"a1"));
    f.runs = 0;
    SendMessageW(f.box(u"a1"), WM_PASTE, 0, 0);
    CHECK(f.rowIs(u'a', u"Bb"), "a pasted text reaches the row");
    // The expected 4 matches one run for each of row a's four cells.
    CHECK(f.runs == 4, "a paste is one change");

    // i % 26 cycles the letters, so i = 27 gives 'B'. The tail adds a character stored as a
    // surrogate pair and an e with a combining mark, so the exact copy covers both.
    String huge;
    for (int i = 0; i < 100000; ++i)
        huge += static_cast<char16_t>(u'A' + i % 26);
    setClipboard(huge + u" \U0001F9EC e\u0301");
    SetFocus(f.box(u"d3"));
    // Selecting all first makes the paste replace d3's text instead of inserting at the caret.
    SendMessageW(f.box(u"d3"), EM_SETSEL, 0, -1);
    SendMessageW(f.box(u"d3"), WM_PASTE, 0, 0);
    CHECK(f.rowIs(u'd', huge + u" \U0001F9EC e\u0301"), "a 100,000-character paste is copied exactly");
}

void layoutAsInTheTable()
{
    Fixture f;
    for (const layout::Control& row : layout::kControls) {
        // Pictures and static texts have no box to compare, so only the edit boxes are checked.
        if (row.kind == layout::Kind::Picture || row.kind == layout::Kind::StaticText)
            continue;
        const TRect r = f.form->Find<TControl>(String(row.name))->BoundsRect();
        const TBorderStyle border = row.kind == layout::Kind::FlatBox ? TBorderStyle::FlatLine : TBorderStyle::Sunken3D;
        // Left, top and width come from the table. The height is recomputed from the row's font
        // and border style, with a flat line for FlatBox and sunken 3D otherwise, so the table's
        // own height is not used.
        CHECK(r.Left == row.rect.Left && r.Top == row.rect.Top && r.Width == row.rect.Width &&
                  r.Height == TEdit::HeightFor(layout::FontFor(row.font, row.colour), border),
              "box " + narrow(String(row.name)) + " at its place");
    }
    for (const layout::Caption& c : layout::kCaptions) {
        const TRect box = f.form->Find<TControl>(String(c.box))->BoundsRect();
        const TRect cap = f.form->Find<TControl>(String(c.box) + u"Label")->BoundsRect();
        // Each caption is the control named after its box plus "Label". It must share the box's
        // left edge and end 3 pixels above it: a box at Top 288 needs a caption Bottom of 285.
        CHECK(cap.Left == box.Left && cap.Bottom() + 3 == box.Top, "caption of " + narrow(String(c.box)) + " above its box");
    }
}

void pictureOnScreen()
{
    Fixture f;
    const TBitmap& b = f.form->Image1->Picture();
    CHECK(b.Size() == (TSize{802, 707}), "the picture is 802 x 707");
    for (const picture::Circle& c : picture::kCircles)
        CHECK(b.Pixel(static_cast<int>(c.centre.X), static_cast<int>(c.centre.Y)) == c.fill, "circle centre " + std::string(c.name));
    // The notch is a background pixel at 358,342 whose two diagonal neighbours are black (0).
    CHECK(b.Pixel(358, 342) == picture::kBackground && b.Pixel(359, 341) == 0 && b.Pixel(357, 343) == 0, "frame corner notch");
    CHECK(b.Pixel(44, 100) == 0 && b.Pixel(574, 84) == 0, "the stems are black");

    // A synchronous repaint of the form and its children makes GetPixel read what is drawn now,
    // not a stale surface.
    RedrawWindow(f.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const TSize client = f.form->ClientSize();
    // The picture sits centred in the client area, so bitmap point 452,232 is read on screen at
    // the centred origin plus that offset.
    const int ox = TImage::CentredOrigin(client.Width, 802), oy = TImage::CentredOrigin(client.Height, 707);
    HDC dc = GetDC(f.hwnd());
    const COLORREF centre = GetPixel(dc, ox + 452, oy + 232);
    // Column 1 is taken to lie in the margin strip left of the centred picture.
    const COLORREF face = GetPixel(dc, 1, 300);
    ReleaseDC(f.hwnd(), dc);
    CHECK(centre == RGB(0x00, 0xB8, 0xFF), "the left egg cell shows blue on screen");
    CHECK(face == GetSysColor(COLOR_BTNFACE), "the margin strip shows the button face");
}

// The caption bar's and the task switcher's icons, each at the size the
// system asks for, drawn as the icon is: grey, with the green square at 8,8
// of the 32-px image.
void windowIcons()
{
    Fixture f;
    for (const auto& [which, metric] : {std::pair<WPARAM, int>{ICON_SMALL, SM_CXSMICON}, std::pair<WPARAM, int>{ICON_BIG, SM_CXICON}}) {
        // WM_GETICON with ICON_SMALL or ICON_BIG returns the icon the window carries at that size.
        const auto icon = reinterpret_cast<HICON>(SendMessageW(f.hwnd(), WM_GETICON, which, 0));
        ICONINFO info{};
        CHECK(icon && GetIconInfo(icon, &info), "the window has its icon");
        // A monochrome icon has no colour bitmap, so its pixel checks are skipped.
        if (!info.hbmColor)
            continue;
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        const int size = GetSystemMetrics(metric);
        CHECK(bm.bmWidth == size && bm.bmHeight == size, "the icon is " + std::to_string(size) + " px");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, info.hbmColor);
        // The colour is masked to its low 24 bits before comparing.
        CHECK((GetPixel(dc, 0, 0) & 0xFFFFFF) == RGB(0xC0, 0xC0, 0xC0), "its corner is grey");
        // The square's place 8,8 refers to the 32-px image, so only that size checks it.
        if (size == 32)
            CHECK((GetPixel(dc, 8, 8) & 0xFFFFFF) == RGB(0x00, 0xFF, 0x00), "its top-left square is green");
        SelectObject(dc, old);
        DeleteDC(dc);
        // GetIconInfo hands back its own bitmaps, which the caller must delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

void crashReporter()
{
    Fixture f;
    f.type(u"c2", u"Rr");
    int shown = 0;
    String title, message, note, defaultButton;
    std::vector<String> buttons;
    RECT placed{}, work{};
    // The hook receives the box's window while it is shown. It records what it sees and then
    // closes the box through its continue button.
    crashreport::SetBoxHook([&](void* box) {
        ++shown;
        HWND hwnd = static_cast<HWND>(box);
        const auto textOf = [](HWND w) {
            wchar_t buf[512] = {};
            GetWindowTextW(w, buf, 512);
            return String(reinterpret_cast<const char16_t*>(buf));
        };
        title = textOf(hwnd);
        message = textOf(GetDlgItem(hwnd, 100));
        note = textOf(GetDlgItem(hwnd, 101));
        HWND continueButton = nullptr;
        // Children are walked in z-order, so buttons is filled in that order for the later
        // comparison.
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            GetClassNameW(c, cls, 16);
            if (lstrcmpiW(cls, L"Button") != 0)
                continue;
            buttons.push_back(textOf(c));
            // The low four style bits hold the button type; only the default push button matches.
            if ((GetWindowLongW(c, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
                defaultButton = textOf(c);
            if (textOf(c) == u"continue application")
                continueButton = c;
        }
        GetWindowRect(hwnd, &placed);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // MONITOR_DEFAULTTOPRIMARY falls back to the primary monitor if the form lies on none.
        GetMonitorInfoW(MonitorFromWindow(f.hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        work = monitor.rcWork;
        // Posting queues the click, so it is handled by the box's own loop after the hook returns.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(continueButton), BN_CLICKED),
                     reinterpret_cast<LPARAM>(continueButton));
    });
    // The double-click reaches this throwing handler through doubleClickOn, which starts the
    // report.
    f.form->vrouw->OnDblClick = [](TObject*) { throw std::runtime_error("test fault"); };
    f.doubleClickOn(u"vrouw");
    CHECK(shown == 1, "a fault in a handler shows the box");
    // The box as the design has it (tests/data/crashbox.json).
    CHECK(title == FromUtf8(crashbox::kTitle), "the box's title is " + narrow(title));
    CHECK(message == FromUtf8(crashbox::kMessage), "the box's message is " + narrow(message));
    // The note is the design text followed directly by the report file's path.
    CHECK(note == FromUtf8(crashbox::kNote) + crashreport::CurrentReportFile(), "the box's note is " + narrow(note));
    std::vector<String> expected;
    for (const char* b : crashbox::kButtons)
        expected.push_back(FromUtf8(b));
    CHECK(buttons == expected, "the five buttons in their order");
    CHECK(defaultButton == FromUtf8(crashbox::kDefault), "the default button is " + narrow(defaultButton));
    // Sums of opposite edges are twice the centres, so the unit is half a pixel. A box from 100 to
    // 501 in a work area from 0 to 600 gives 601 - 600 = 1, which passes.
    const long dx = (placed.left + placed.right) - (work.left + work.right), dy = (placed.top + placed.bottom) - (work.top + work.bottom);
    CHECK(std::abs(dx) <= 1 && std::abs(dy) <= 1, "the box is centred in its monitor's work area, off by " +
                                                     std::to_string(dx) + ", " + std::to_string(dy) + " half pixels");
    CHECK(f.form->Visible() && f.rowIs(u'c', u"Rr"), "continue keeps the window and its texts");
    // Next to the program, whatever the working folder.
    const String file = crashreport::CurrentReportFile();
    HANDLE h = CreateFileW(w32::wide(file), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // A single 64 KiB read is enough for the marker. If the file cannot be opened, read stays 0,
    // the content is empty and the check fails.
    std::string content(1 << 16, '\0');
    DWORD read = 0;
    if (h != INVALID_HANDLE_VALUE) {
        ReadFile(h, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
        CloseHandle(h);
    }
    content.resize(read);
    CHECK(content.find("test fault") != std::string::npos, "the report is in bugreport.txt");
    // Clearing the hook keeps later faults from being routed through this test's lambda.
    crashreport::SetBoxHook(nullptr);
}

// WM_DPICHANGED while it runs (the window moved to a monitor of 144 dpi,
// or the user changed the scale, then back to 96): it refits at the DPI the
// message gives, every box at its design place times the scale, and keeps
// the texts, the focus and the caret.
void dpiChangeRefits()
{
    Fixture f;
    f.type(u"c2", u"Rr");
    // The caret is placed at position 1, between R and r, to check that it survives the refits.
    SendMessageW(f.box(u"c2"), EM_SETSEL, 1, 1);
    for (const UINT dpi : {144u, 96u}) {
        RECT suggested{};
        GetWindowRect(f.hwnd(), &suggested);
        // The DPI goes in both words of wParam. The suggested rect is the current window rect, so
        // the suggestion alone does not move the window.
        SendMessageW(f.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Application->ProcessMessages();
        const std::string at = " at " + std::to_string(dpi) + " dpi";
        // 144 dpi gives k = 1.5 and 96 gives 1.0.
        const double k = dpi / 96.0;
        CHECK(f.form->Scale() == k, "the form's scale" + at);
        CHECK(f.form->Image1->Picture().Scale() == k, "the picture is drawn at that scale" + at);
        // The boxes at their design places times the scale: c2 at (431, 288),
        // d4 at (651, 601) in client pixels.
        for (const auto& [name, x, y] : {std::tuple{u"c2", 431, 288}, std::tuple{u"d4", 651, 601}}) {
            RECT r{};
            GetWindowRect(f.box(name), &r);
            // Two POINTs are mapped from screen to the form's client coordinates. At 1.5, c2's 431
            // becomes 646.5, so 646 or 647 passes.
            MapWindowPoints(nullptr, f.hwnd(), reinterpret_cast<POINT*>(&r), 2);
            CHECK(std::abs(r.left - x * k) <= 1 && std::abs(r.top - y * k) <= 1,
                  narrow(String(name)) + at + " at " + std::to_string(r.left) + ", " + std::to_string(r.top));
        }
        CHECK(f.rowIs(u'c', u"Rr"), "row c keeps its text" + at);
        CHECK(GetFocus() == f.box(u"c2"), "c2 keeps the keyboard" + at);
        DWORD from = 0, to = 0;
        SendMessageW(f.box(u"c2"), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        CHECK(from == 1 && to == 1, "c2 keeps its caret" + at);
    }
    // With the caret kept at 1, typing x gives "Rxr", and the whole row must follow.
    SendMessageW(f.box(u"c2"), WM_CHAR, u'x', 1);
    CHECK(f.rowIs(u'c', u"Rxr"), "typing goes on at the caret and links");
}

// In the full-screen view on the test's 2560 x 1800 screen the form is at
// min(2560 / 808, 1800 / 711) = 2.532; a WM_DPICHANGED there refits it and
// keeps the window over the whole monitor.
void dpiChangeInTheFullScreenView()
{
    Fixture f;
    f.type(u"c2", u"Rr");
    f.form->SetFullScreen(true);
    Application->ProcessMessages();
    MONITORINFO m{};
    m.cbSize = sizeof m;
    GetMonitorInfoW(MonitorFromWindow(f.hwnd(), MONITOR_DEFAULTTONEAREST), &m);
    const auto covers = [&f, &m] {
        RECT r{};
        GetWindowRect(f.hwnd(), &r);
        return EqualRect(&r, &m.rcMonitor) != 0;
    };
    // The exact 2.532 scale is checked only on a 2560 x 1800 monitor; elsewhere only coverage and
    // texts are checked.
    const bool hand = m.rcMonitor.right - m.rcMonitor.left == 2560 && m.rcMonitor.bottom - m.rcMonitor.top == 1800;
    CHECK(covers(), "the full-screen view covers the monitor");
    CHECK(!hand || std::abs(f.form->Scale() - 2.532) < 0.001, "at the scale 2.532: " + std::to_string(f.form->Scale()));
    // The suggested rect is far smaller than the monitor, yet the window must still cover the
    // monitor afterwards.
    RECT suggested{0, 0, 1224, 1117};
    SendMessageW(f.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Application->ProcessMessages();
    CHECK(covers(), "after WM_DPICHANGED it still covers the monitor");
    CHECK(!hand || std::abs(f.form->Scale() - 2.532) < 0.001, "and is fitted to it again: " + std::to_string(f.form->Scale()));
    CHECK(f.rowIs(u'c', u"Rr"), "row c keeps its text");
    f.form->SetFullScreen(false);
    SendMessageW(f.hwnd(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    Application->ProcessMessages();
    // After leaving full screen and a 96-dpi change, scale 1 and a window no longer equal to the
    // monitor are expected.
    CHECK(f.form->Scale() == 1.0 && !covers(), "left, it is the window at scale 1 again");
}

}  // namespace

void timed(const char* name, void (*test)())
{
    const DWORD start = GetTickCount();
    test();
    // Unsigned subtraction gives the right span even if the tick count wraps during a test.
    std::printf("%s: %lu ms\n", name, static_cast<unsigned long>(GetTickCount() - start));
}

int main()
{
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    // Deleting any earlier report means the crash test can only find this run's text.
    DeleteFileW(w32::wide(crashreport::CurrentReportFile()));
    timed("equalTextsChangeNothing", equalTextsChangeNothing);
    timed("pastingIsOneChange", pastingIsOneChange);
    timed("layoutAsInTheTable", layoutAsInTheTable);
    timed("pictureOnScreen", pictureOnScreen);
    timed("windowIcons", windowIcons);
    timed("crashReporter", crashReporter);
    timed("dpiChangeRefits", dpiChangeRefits);
    timed("dpiChangeInTheFullScreenView", dpiChangeInTheFullScreenView);
    Application->Finalize();
    std::printf("%d passed, %d failed\n", gPassed, gFailed);
    // The exit code is the number of failed checks, so 0 means every check passed.
    return gFailed;
}
