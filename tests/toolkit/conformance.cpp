// The contract the program's cells rely on, checked against the layer's
// public headers for whichever backend is built: the change notification of a
// text box, the tab order and selection, where a click and a double-click go,
// and captions that follow their box. Each backend's driver gives the input.
// The exit code is the number of failed checks.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Suite.h"
#include "toolkit/Application.h"
#include "toolkit/Image.h"
#include "toolkit/LabeledEdit.h"

namespace {

const TFont kFont{u"Arial", 16, false, clWindowText};

// A small form: a picture over the whole client area, a static text lying on
// it, and three boxes, the middle one captioned, in a tab order that differs
// from their creation order.
struct Form {
    TForm form;
    TImage* image;
    TLabel* label;
    TEdit* first;
    TLabeledEdit* second;
    TEdit* third;

    Form()
    {
        form.SetOuterSize({400, 300});
        form.SetFont({u"Tahoma", 11, false, clWindowText});
        image = form.Create<TImage>(u"picture");
        image->SetPicture({200, 150}, [](TCanvas& c) { c.FillRect({0, 0, 200, 150}, 0xCCFFFF); });
        label = form.Create<TLabel>(TLabelProps{u"label", 20, 200, u"Static", kFont});
        third = form.Create<TEdit>(TEditProps{u"third", 250, 40, 80, u"ccc", kFont, TBorderStyle::Sunken3D, 2, u"third box", u""});
        second = form.Create<TLabeledEdit>(TEditProps{u"second", 140, 40, 80, u"bbb", kFont, TBorderStyle::Sunken3D, 1, u"second box", u""},
                                           u"caption");
        first = form.Create<TEdit>(TEditProps{u"first", 30, 40, 80, u"aaa", kFont, TBorderStyle::FlatLine, 0, u"first box", u""});
    }
    std::vector<TEdit*> boxes() const { return {first, second, third}; }
};

// Counts each box's notifications and how deeply they nest.
struct Counter {
    std::vector<String> ran;
    int depth = 0;
    int maxDepth = 0;
    void watch(TEdit* box, std::function<void()> then = {})
    {
        box->OnChange = [this, box, then](TObject* sender) {
            ran.push_back(box->Name());
            maxDepth = std::max(maxDepth, ++depth);
            if (sender != box)
                ran.push_back(u"(wrong sender)");
            if (then)
                then();
            --depth;
        };
    }
};

void changeNotifications(Driver& driver)
{
    Form f;
    Counter n;
    driver.show(f.form);
    for (TEdit* box : f.boxes())
        n.watch(box);
    driver.settle();
    CHECK(n.ran.empty(), "building and showing the window notifies no one");

    f.first->SetText(u"aaa");
    driver.settle();
    CHECK(n.ran.empty(), "an equal text notifies no one");
    CHECK(f.first->Text() == u"aaa", "an equal text leaves the text");

    f.first->SetText(u"x");
    CHECK(n.ran == std::vector<String>{u"first"}, "a different text notifies its box once, before SetText returns");
    driver.settle();
    CHECK(n.ran.size() == 1, "and not again later");

    // Re-entrant: a handler that sets another box runs that box's handler
    // inside its own, and the cascade ends at equal texts.
    n = {};
    n.watch(f.first, [&f] { f.second->SetText(f.first->Text()); });
    n.watch(f.second, [&f] {
        f.third->SetText(f.second->Text());
        f.first->SetText(f.second->Text());
    });
    n.watch(f.third, [&f] { f.second->SetText(f.third->Text()); });
    f.first->SetText(u"y");
    CHECK((n.ran == std::vector<String>{u"first", u"second", u"third"}), "the cascade runs each box once, nested");
    CHECK(n.maxDepth == 3, "the cascade nests three deep, got " + std::to_string(n.maxDepth));
    CHECK(f.second->Text() == u"y" && f.third->Text() == u"y", "the cascade reached every box");

    // Typed text notifies once a keystroke, with the box as sender.
    n = {};
    for (TEdit* box : f.boxes())
        n.watch(box);
    driver.click(f.form, {f.third->BoundsRect().Right() - 3, f.third->BoundsRect().Top + 5});
    driver.type(u"AB");
    CHECK(f.third->Text() == u"yAB", "a click puts the caret where it lands: got " + narrow(f.third->Text()));
    CHECK((n.ran == std::vector<String>{u"third", u"third"}), "each keystroke notifies once");
}

void tabOrderAndSelection(Driver& driver)
{
    Form f;
    driver.show(f.form);
    driver.type(u"1");
    CHECK(f.first->Text() == u"1", "the first box of the tab order has the focus with its text selected");
    driver.tab(false);
    driver.type(u"2");
    CHECK(f.second->Text() == u"2", "Tab goes to the next box by TabOrder and selects its whole text");
    driver.tab(false);
    driver.tab(false);
    driver.type(u"3");
    CHECK(f.first->Text() == u"3", "Tab wraps from the last box to the first");
    driver.tab(true);
    driver.type(u"4");
    CHECK(f.third->Text() == u"4", "Shift+Tab wraps from the first box to the last");
    driver.tab(true);
    driver.type(u"5");
    CHECK(f.second->Text() == u"5", "Shift+Tab goes back one box");
}

void doubleClicks(Driver& driver)
{
    Form f;
    int onImage = 0, onLabel = 0;
    f.image->OnDblClick = [&onImage, &f](TObject* sender) { onImage += sender == f.image ? 1 : 100; };
    f.label->OnDblClick = [&onLabel, &f](TObject* sender) { onLabel += sender == f.label ? 1 : 100; };
    driver.show(f.form);
    const TRect l = f.label->BoundsRect();
    driver.doubleClick(f.form, {l.Left + 2, l.Top + l.Height / 2}, true);
    CHECK(onLabel == 1 && onImage == 0, "a double-click on a static text reaches it and not the picture beneath");
    driver.doubleClick(f.form, {10, 10}, true);
    CHECK(onImage == 1 && onLabel == 1, "a double-click where nothing lies over the picture reaches the picture");
    driver.doubleClick(f.form, {10, 10}, false);
    driver.doubleClick(f.form, {l.Left + 2, l.Top + l.Height / 2}, false);
    CHECK(onImage == 1 && onLabel == 1, "the right button's double-click reaches no one");
    const TRect c = f.second->EditLabel().BoundsRect();
    driver.doubleClick(f.form, {c.Left + 2, c.Top + c.Height / 2}, true);
    CHECK(onImage == 1, "a caption shields the picture too");

    // The keyboard's way to the picture's double-click, from inside a box.
    driver.click(f.form, {f.second->BoundsRect().Left + 3, f.second->BoundsRect().Top + 5});
    driver.ctrlShift(TImage::kKeyboardDblClick);
    CHECK(onImage == 2, "Ctrl+Shift+L in a box is the picture's double-click");
    CHECK(f.second->Text() == u"bbb", "and types nothing into the box: " + narrow(f.second->Text()));
    driver.ctrlShift(u'K');
    CHECK(onImage == 2, "another Ctrl+Shift letter is not");
}

void captionsFollowTheirBox(Driver& driver)
{
    Form f;
    driver.show(f.form);
    const TRect box = f.second->BoundsRect();
    const TRect caption = f.second->EditLabel().BoundsRect();
    CHECK(caption.Left == box.Left && caption.Bottom() + TLabeledEdit::kCaptionGap == box.Top,
          "the caption sits left-aligned, its bottom 3 px above the box");
    CHECK(f.second->EditLabel().Caption() == u"caption", "the caption shows its text");
    f.second->SetBounds({box.Left + 11, box.Top + 17, box.Width, box.Height});
    const TRect moved = f.second->EditLabel().BoundsRect();
    CHECK(moved.Left == box.Left + 11 && moved.Bottom() + TLabeledEdit::kCaptionGap == box.Top + 17,
          "the caption moves with its box");
    CHECK(moved.Width == caption.Width && moved.Height == caption.Height, "and keeps its size");
}

// The form's colour shows wherever no control draws (here beside the picture,
// which is smaller than the client area); Visible() follows Show and Close.
void colourAndVisibility(Driver& driver)
{
    Form f;
    CHECK(!f.form.Visible(), "a form is not visible before it is shown");
    f.form.SetColor(0x336699);
    driver.show(f.form);
    CHECK(f.form.Visible(), "shown, it is visible");
    const TPoint beside{5, f.form.ClientSize().Height - 5};
    const TColor shown = driver.colourAt(f.form, beside);
    CHECK(shown == 0x336699, "the form's colour shows beside the picture: " + std::to_string(shown));
    f.form.SetColor(0x993300);
    CHECK(driver.colourAt(f.form, beside) == 0x993300, "and a new colour replaces it");
    const TPoint onPicture{f.form.ClientSize().Width / 2, f.form.ClientSize().Height / 2 - 40};
    CHECK(driver.colourAt(f.form, onPicture) == 0xCCFFFF, "the picture shows its own colour");
    f.form.Close();
    driver.settle();
    CHECK(!f.form.Visible(), "closed, it is not visible");
}

void findByName(Driver&)
{
    Form f;
    CHECK(f.form.Find<TEdit>(u"second") == f.second, "Find returns the control of that name");
    std::string message;
    try {
        f.form.Find<TEdit>(u"nothing");
    } catch (const EControlNotFound& e) {
        message = e.what();
    }
    CHECK(message.find("nothing") != std::string::npos, "Find of a missing name fails naming it: " + message);
    try {
        f.form.Find<TEdit>(u"label");
        message.clear();
    } catch (const EControlNotFound&) {
        message = "thrown";
    }
    CHECK(message == "thrown", "Find of a name with another kind of control fails too");
}

}  // namespace

int main()
{
    Application->Initialize();
    return RunSuite({
        {"changeNotifications", changeNotifications},
        {"tabOrderAndSelection", tabOrderAndSelection},
        {"doubleClicks", doubleClicks},
        {"captionsFollowTheirBox", captionsFollowTheirBox},
        {"colourAndVisibility", colourAndVisibility},
        {"findByName", findByName},
    });
}
