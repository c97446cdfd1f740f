#include "Edit.h"

#include "Backend.h"

TEdit::TEdit(TForm& owner, const TEditProps& props)
    : TControl(owner, props.Name, props.Font), tabOrder_(props.TabOrder), border_(props.Border), reported_(props.Text)
{
    // The backend sets the start text before it listens for changes, so
    // building the window runs no handler.
    attach(backend::createEdit(owner, *this, props));
    SetBounds({props.Left, props.Top, props.Width, HeightFor(props.Font, props.Border)});
}

String TEdit::Text() const { return backend::text(*this); }

void TEdit::SetText(const String& text)
{
    // An equal text would still move the caret and drop the undo history on
    // some platforms: it sets nothing.
    if (Text() != text)
        backend::setText(*this, text);
}

void TEdit::textChanged()
{
    String now = Text();
    if (now == reported_)
        return;
    reported_ = std::move(now);
    fire(OnChange, u"OnChange");
}

int TEdit::HeightFor(const TFont& font, TBorderStyle border)
{
    return LineHeight(font) + BorderAllowance(border);
}

int TEdit::LineHeight(const TFont& font) { return backend::textExtent(u"0", font).Height; }

int TEdit::BorderAllowance(TBorderStyle border)
{
    constexpr int kSunkenExtra = 8;  // 2-px edge and 2-px gap, top and bottom
    constexpr int kFlatExtra = 6;    // 1-px line and 2-px gap, top and bottom
    return border == TBorderStyle::Sunken3D ? kSunkenExtra : kFlatExtra;
}
