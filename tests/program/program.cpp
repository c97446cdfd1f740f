// The program's behaviour, written once against the conformance suite's
// Driver and run on every backend (Qt offscreen, Windows under Wine, the page
// in a browser): the start state, linking in every row from every position,
// clearing by double-click, by the cross sign and from the keyboard, and the
// tab order with its wrap and selection. The input arrives as the platform
// delivers a user's keys and clicks. The exit code is the number of failed
// checks.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Boxes.h"  // the boxes' table, made from tests/data/boxes.json
#include "app/Unit1.h"
#include "tests/toolkit/Suite.h"
#include "toolkit/Application.h"

namespace {

using boxes::kCells16;
using boxes::kTabOrder16;

// Client points: the picture's plain background left of the sperm cells'
// strokes, the cross sign "X" (341, 42, 23 x 41), and static texts lying on
// the picture: "Man" (88, 94, 42 x 24), the number "1" (370, 484, 9 x 19)
// and the caption "gen in eicel" above c2 (431, 272, 53 x 13).
constexpr TPoint kBackground{20, 300};
constexpr TPoint kCrossSign{352, 62};
constexpr TPoint kStaticTexts[] = {{108, 105}, {374, 493}, {445, 278}};

// The real window, shown, with its change handlers counted.
struct Window {
    Driver& driver;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    int handlers = 0;

    explicit Window(Driver& d) : driver(d)
    {
        for (const char16_t* name : kCells16) {
            TEdit* cell = form->Find<TEdit>(name);
            cell->OnChange = [this, original = cell->OnChange](TObject* sender) {
                ++handlers;
                original(sender);
            };
        }
        driver.show(*form);
    }
    String text(const String& name) const { return form->Find<TEdit>(name)->Text(); }
    bool rowIs(char16_t row, const String& t) const
    {
        for (char16_t p = u'1'; p <= u'4'; ++p)
            if (text(String{row, p}) != t)
                return false;
        return true;
    }
    // Positions 1 and 2 empty, 3 and 4 "?".
    bool rowAtStart(char16_t row) const
    {
        return text(String{row, u'1'}).empty() && text(String{row, u'2'}).empty() && text(String{row, u'3'}) == u"?" &&
               text(String{row, u'4'}) == u"?";
    }
    bool allEmpty() const
    {
        for (const char16_t* name : kCells16)
            if (!text(name).empty())
                return false;
        return true;
    }
    // From the start, Tab as many times as the box's place in the tab order.
    void tabTo(const String& name)
    {
        for (const char16_t* box : kTabOrder16) {
            if (name == box)
                return;
            driver.tab(false);
        }
    }
};

std::string rowName(char16_t row) { return std::string(1, static_cast<char>(row)); }

void startState(Driver& driver)
{
    Window w(driver);
    driver.settle();
    for (char16_t row : {u'a', u'b', u'c', u'd'})
        CHECK(w.rowAtStart(row), "row " + rowName(row) + " is in its start state: building ran no linking");
    CHECK(w.handlers == 0, "showing the window ran no handler");
    CHECK(w.text(u"Edit1").empty() && w.text(u"Edit2").empty(), "the free fields start empty");
    CHECK(w.form->Caption() == u"Brasmo - Pelomar - " PELOMAR_CONTACT, "the caption");
    driver.type(u"Jan");
    CHECK(w.text(u"Edit2") == u"Jan", "the first keys go to Edit2, the father's free field, not to \"" +
                                          narrow(w.text(u"Edit2")) + "\"");
    CHECK(w.handlers == 0, "the free field links nothing");
}

void linkingFromEveryCell(Driver& driver)
{
    for (const char16_t* name : kCells16) {
        Window w(driver);
        w.tabTo(name);
        w.handlers = 0;
        driver.type(u"x");
        const char16_t row = name[0];
        const std::string what = "typing x into " + narrow(name);
        CHECK(w.rowIs(row, u"x"), what + " fills its row (the \"?\" entered by Tab is replaced)");
        CHECK(w.handlers == 4, what + " runs four handlers, not " + std::to_string(w.handlers));
        for (char16_t other : {u'a', u'b', u'c', u'd'})
            if (other != row)
                CHECK(w.rowAtStart(other), what + " leaves row " + rowName(other) + " alone");
    }
}

void textsAreCopiedExactly(Driver& driver)
{
    {
        Window w(driver);
        w.tabTo(u"b2");
        const String typed = u" Aa. b ";
        driver.type(typed);
        CHECK(w.rowIs(u'b', typed), "case, spaces and punctuation reach the whole row");
        const String longer = u"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789";
        driver.type(longer);
        CHECK(w.rowIs(u'b', typed + longer), "a text longer than the box is copied whole");
    }
    {
        // The same letter over itself, selected: nothing changes.
        Window w(driver);
        w.tabTo(u"c2");
        driver.type(u"x");
        driver.tab(true);
        driver.tab(false);
        w.handlers = 0;
        driver.type(u"x");
        CHECK(w.rowIs(u'c', u"x") && w.handlers == 0,
              "typing x over a selected x runs no handler, ran " + std::to_string(w.handlers));
    }
}

void clearing(Driver& driver)
{
    {
        Window w(driver);
        driver.type(u"Jan");  // into Edit2
        driver.doubleClick(*w.form, kBackground, true);
        CHECK(w.allEmpty(), "a double-click on the picture at start empties all sixteen cells, the \"?\" too");
        CHECK(w.text(u"Edit2") == u"Jan", "the free field keeps its text");
        driver.type(u"!");
        CHECK(w.text(u"Edit2") == u"Jan!", "the focus stays where it was");
    }
    {
        Window w(driver);
        w.tabTo(u"d1");
        driver.type(u"D");
        driver.doubleClick(*w.form, kBackground, false);
        CHECK(w.rowIs(u'd', u"D") && w.rowAtStart(u'a'), "the right button clears nothing");
        for (TPoint at : kStaticTexts)
            driver.doubleClick(*w.form, at, true);
        CHECK(w.rowIs(u'd', u"D") && w.rowAtStart(u'a'), "static texts and captions lying on the picture shield it");
        driver.ctrlShift(u'L');
        CHECK(w.allEmpty(), "Ctrl+Shift+L in a box empties every cell");
        CHECK(w.text(u"d1").empty() && w.text(u"Edit2").empty(), "and types nothing");
        w.handlers = 0;
        driver.doubleClick(*w.form, kBackground, true);
        CHECK(w.allEmpty() && w.handlers == 0, "clearing empty cells runs no handler");
    }
    {
        // Every row filled in: the first set of a row empties the rest of it.
        Window w(driver);
        driver.tab(false);
        driver.type(u"Marie");  // into Edit1
        for (int i = 0; i < 4; ++i) {
            driver.tab(false);  // a1, b1, c1, d1
            driver.type(u"Rr");
        }
        w.handlers = 0;
        driver.doubleClick(*w.form, kBackground, true);
        CHECK(w.allEmpty(), "clearing empties rows that were filled in");
        CHECK(w.handlers == 16, "four handlers a row, ran " + std::to_string(w.handlers));
        CHECK(w.text(u"Edit1") == u"Marie", "the mother's free field keeps its text");
    }
}

void crossSign(Driver& driver)
{
    Window w(driver);
    driver.doubleClick(*w.form, kCrossSign, true);
    CHECK(w.rowIs(u'a', u""), "at start the cross sign empties a3 and a4 (a1 and a2 stay empty)");
    for (char16_t row : {u'b', u'c', u'd'})
        CHECK(w.rowAtStart(row), "the cross sign leaves row " + rowName(row) + " alone");
    w.handlers = 0;
    driver.doubleClick(*w.form, kCrossSign, false);
    CHECK(w.handlers == 0, "the right button on the cross sign does nothing");
    w.tabTo(u"a1");
    driver.type(u"A");
    w.handlers = 0;
    driver.doubleClick(*w.form, kCrossSign, true);
    CHECK(w.rowIs(u'a', u"A") && w.handlers == 0, "after row a was edited the cross sign changes nothing");
}

void tabOrder(Driver& driver)
{
    Window w(driver);
    // A different letter into each box as it is reached: the box's whole
    // text is selected, so the letter replaces it.
    char16_t marker = u'A';
    for (const char16_t* box : kTabOrder16) {
        driver.type(String(1, marker));
        CHECK(w.text(box) == String(1, marker), "Tab reaches " + narrow(box) + " with its text selected, not \"" +
                                                    narrow(w.text(box)) + "\"");
        driver.tab(false);
        ++marker;
    }
    driver.type(u"z");
    CHECK(w.text(u"Edit2") == u"z", "Tab after a4 wraps round to Edit2");
    driver.tab(true);
    driver.type(u"y");
    CHECK(w.text(u"a4") == u"y", "Shift+Tab from Edit2 goes back to a4");
    driver.tab(true);
    driver.type(u"w");
    CHECK(w.text(u"d4") == u"w", "and on to d4");
}

}  // namespace

int main()
{
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    return RunSuite({
        {"startState", startState},
        {"linkingFromEveryCell", linkingFromEveryCell},
        {"textsAreCopiedExactly", textsAreCopiedExactly},
        {"clearing", clearing},
        {"crossSign", crossSign},
        {"tabOrder", tabOrder},
    });
}
