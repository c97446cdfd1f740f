/*
 * Builds the box, then its caption on the form, then puts the caption above the box.
 */
#include "LabeledEdit.h"

#include "Form.h"

namespace {
TEditProps withCaption(TEditProps props, const String& caption)
{
    props.Accessible = props.Accessible.empty() ? caption : caption + u", " + props.Accessible;
    return props;
}
}  // namespace

TLabeledEdit::TLabeledEdit(TForm& owner, const TEditProps& props, const String& caption)
    : TEdit(owner, withCaption(props, caption)),
      label_(owner.Create<TLabel>(TLabelProps{props.Name + u"Label", props.Left, props.Top, caption, owner.Font()}))
{
    // label_ is set only after TEdit's constructor has placed the box, so the caption is placed
    // here.
    moved();
}

void TLabeledEdit::moved()
{
    const TRect r = BoundsRect();
    label_->PlaceAbove(r.Left, r.Top - kCaptionGap);
}
