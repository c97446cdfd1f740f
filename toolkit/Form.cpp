// What every form does the same way on every platform: fitting it to its
// screen, placing it at first show, the first focus, the tab order, and
// destroying the controls before the window.
#include "Form.h"

#include <algorithm>

#include "Backend.h"
#include "Image.h"
#include "Unicode.h"

EControlNotFound::EControlNotFound(const String& name)
    : std::runtime_error("the form has no control named \"" + ToUtf8(name) + "\""), name_(name)
{
}

TForm::TForm()
{
    // refit asks the backend about the window's screen, so the native window is made first.
    native_ = backend::createForm(*this);
    refit();
}

TForm::~TForm()
{
    // Controls first, last made first: each takes its widget with it; the
    // window goes with native_.
    while (!controls_.empty())
        controls_.pop_back();
}

void TForm::SetCaption(const String& caption)
{
    caption_ = caption;
    backend::setCaption(*this, caption);
}

void TForm::SetOuterSize(TSize size)
{
    outer_ = size;
    refit();
}

TSize TForm::ClientSize() const
{
    // The reference frame taken off, never below 0: the default 640x480 holds a 632x446 client
    // area.
    return {std::max(0, outer_.Width - kReferenceFrame.Left - kReferenceFrame.Right),
            std::max(0, outer_.Height - kReferenceFrame.Top - kReferenceFrame.Bottom)};
}

void TForm::refit()
{
    TScreenArea area = backend::screenArea(*this);
    // The full-screen view fits to the whole screen, with no frame, and grows to fill it; a screen
    // reported as empty keeps the work area.
    if (fullScreen_ && area.Screen.Width > 0 && area.Screen.Height > 0) {
        area.WorkArea = area.Screen;
        area.Frame = {};
        area.ScaleUp = true;
    }
    const TFit fit = FitWindow(ClientSize(), area);
    // Where the centred form lies in the window: a 632x446 client on a 1920x1080 screen scales by
    // 2.4215 to 1530x1080 and starts at (195, 0).
    const TPoint origin = fullScreen_ ? TPoint{fit.Place.X - area.WorkArea.Left, fit.Place.Y - area.WorkArea.Top} : TPoint{};
    const bool rescaled = fit.Scale != fit_.Scale;
    const bool moved = origin != origin_;
    fit_ = fit;
    origin_ = origin;
    // Only a new scale changes the font's size; a new origin alone only moves the controls.
    if (rescaled)
        backend::setFont(*this, font_);
    if (rescaled || moved)
        for (const auto& c : controls_)
            c->rescaled();
    backend::holdSize(*this, fit_);
    // Also without a new scale: the screen's density may have changed.
    for (const auto& c : controls_)
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            image->densityChanged(area.Density);
}

void TForm::SetFullScreen(bool on)
{
    if (on == fullScreen_)
        return;
    // refit reads fullScreen_, so the flag is set before it.
    fullScreen_ = on;
    backend::setFullScreen(*this, on);
    refit();
}

void TForm::SetColor(TColor color) { backend::setColor(*this, color); }

void TForm::SetFont(const TFont& font)
{
    // Kept so that refit can apply it again at a new scale.
    font_ = font;
    backend::setFont(*this, font);
}

void TForm::SetIcon(std::span<const int> sizes, const std::function<TBitmap(int size)>& image)
{
    std::vector<TBitmap> images;
    // Only the sizes the platform shows are drawn; the backend may get an empty list.
    for (int size : sizes)
        if (backend::showsIconSize(size))
            images.push_back(image(size));
    backend::setIcon(*this, images);
}

void TForm::Show()
{
    if (shownOnce_) {
        // Later shows pass no place and no focus box, leaving both to the backend.
        backend::showForm(*this, nullptr, nullptr);
        return;
    }
    shownOnce_ = true;
    // Fitted again: the screen may have changed since the form was made.
    refit();
    const std::vector<TEdit*> boxes = BoxesInTabOrder();
    backend::showForm(*this, &fit_.Place, boxes.empty() ? nullptr : boxes.front());
}

void TForm::Close() { backend::closeForm(*this); }
bool TForm::Visible() const { return backend::visible(*this); }

std::vector<TEdit*> TForm::BoxesInTabOrder() const
{
    std::vector<TEdit*> boxes;
    for (const auto& c : controls_)
        if (auto* e = dynamic_cast<TEdit*>(c.get()))
            boxes.push_back(e);
    // stable_sort keeps the creation order among boxes of equal TabOrder.
    std::stable_sort(boxes.begin(), boxes.end(), [](TEdit* a, TEdit* b) { return a->TabOrder() < b->TabOrder(); });
    return boxes;
}

TEdit* TForm::NextBox(const TEdit* from, bool back) const
{
    const std::vector<TEdit*> boxes = BoxesInTabOrder();
    if (boxes.empty())
        return nullptr;
    const auto at = std::find(boxes.begin(), boxes.end(), from);
    // A null `from`, or one not among the boxes, starts at either end.
    if (at == boxes.end())
        return back ? boxes.back() : boxes.front();
    const std::size_t i = static_cast<std::size_t>(at - boxes.begin());
    // Wraps both ways: of 3 boxes, back from the first gives (0 + 3 - 1) % 3 = 2, the last.
    return boxes[back ? (i + boxes.size() - 1) % boxes.size() : (i + 1) % boxes.size()];
}

TControl* TForm::ControlAt(TPoint at) const
{
    const auto layer = [](const TControl& c) {
        // Rank by kind: a box 2, an image 0, any other control 1.
        return dynamic_cast<const TEdit*>(&c) ? 2 : dynamic_cast<const TImage*>(&c) ? 0 : 1;
    };
    TControl* found = nullptr;
    for (const auto& c : controls_)
        if (c->DeviceRect().Contains(at.X, at.Y) && (!found || layer(*c) >= layer(*found)))
            found = c.get();
    return found;
}

// Called by Create once the control is in controls_.
void TForm::added(TControl& control) { backend::controlCreated(*this, control); }
