// What every form does the same way on every platform: centring at first
// show, the first focus, the tab order, and destroying the controls before
// the window.
#include "Form.h"

#include <algorithm>

#include "Backend.h"
#include "Image.h"

namespace {
std::string narrow(const String& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
}  // namespace

EControlNotFound::EControlNotFound(const String& name)
    : std::runtime_error("the form has no control named \"" + narrow(name) + "\""), name_(name)
{
}

TForm::TForm()
{
    native_ = backend::createForm(*this);
    backend::holdSize(*this);
}

TForm::~TForm()
{
    // Controls first, last made first: each takes its widget with it; the
    // window goes with native_.
    while (!controls_.empty())
        controls_.pop_back();
}

void TForm::SetCaption(const String& caption) { backend::setCaption(*this, caption); }
String TForm::Caption() const { return backend::caption(*this); }

void TForm::SetOuterSize(TSize size)
{
    outer_ = size;
    backend::holdSize(*this);
}

TSize TForm::ClientSize() const
{
    return {std::max(0, outer_.Width - kReferenceFrame.Left - kReferenceFrame.Right),
            std::max(0, outer_.Height - kReferenceFrame.Top - kReferenceFrame.Bottom)};
}

void TForm::PlatformScale(double scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    backend::setFont(*this, font_);
    for (const auto& c : controls_)
        backend::rescale(*c);
    for (const auto& c : controls_)
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            image->PlatformDensityChanged();
}

void TForm::PlatformKeyboardDblClick()
{
    for (const auto& c : controls_)
        if (auto* image = dynamic_cast<TImage*>(c.get()))
            image->PlatformDblClick();
}

void TForm::SetColor(TColor color) { backend::setColor(*this, color); }

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    backend::setFont(*this, font);
}

void TForm::SetIcon(const std::vector<TBitmap>& images) { backend::setIcon(*this, images); }

TPoint TForm::CentredPosition(TSize screen, TSize window)
{
    return {std::max(0, (screen.Width - window.Width) / 2), std::max(0, (screen.Height - window.Height) / 2)};
}

void TForm::Show()
{
    if (shownOnce_) {
        backend::showForm(*this, nullptr, nullptr);
        return;
    }
    shownOnce_ = true;
    const TRect screen = backend::screenRect();
    // The outer size as designed, at the scale the form is shown at.
    const TSize outer{static_cast<int>(outer_.Width * scale_ + 0.5), static_cast<int>(outer_.Height * scale_ + 0.5)};
    const TPoint centred = CentredPosition({screen.Width, screen.Height}, outer);
    const TPoint at{screen.Left + centred.X, screen.Top + centred.Y};
    const std::vector<TEdit*> boxes = BoxesInTabOrder();
    backend::showForm(*this, &at, boxes.empty() ? nullptr : boxes.front());
}

void TForm::Close() { backend::closeForm(*this); }
bool TForm::Visible() const { return backend::visible(*this); }

std::vector<TEdit*> TForm::BoxesInTabOrder() const
{
    std::vector<TEdit*> boxes;
    for (const auto& c : controls_)
        if (auto* e = dynamic_cast<TEdit*>(c.get()))
            boxes.push_back(e);
    std::stable_sort(boxes.begin(), boxes.end(), [](TEdit* a, TEdit* b) { return a->TabOrder() < b->TabOrder(); });
    return boxes;
}

void TForm::added(TControl& control) { backend::stack(*this, control); }
