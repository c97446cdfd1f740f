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

TBorderLook TEdit::BorderLook(TBorderStyle border)
{
    // The classic sunken edge: shadow over dark shadow at the top and left,
    // highlight over light at the bottom and right. The flat line: window text.
    if (border == TBorderStyle::Sunken3D)
        return {2, 2, {0x808080, 0x404040}, {0xFFFFFF, 0xD4D0C8}};
    return {1, 2, {clWindowText, clWindowText}, {clWindowText, clWindowText}};
}

int TEdit::BorderAllowance(TBorderStyle border)
{
    const TBorderLook look = BorderLook(border);
    return 2 * (look.Width + look.Gap);  // top and bottom
}
