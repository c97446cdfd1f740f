#include "LabeledEdit.h"

#include "Form.h"

TLabeledEdit::TLabeledEdit(TForm& owner, const TEditProps& props, const String& caption)
    : TEdit(owner, props),
      label_(owner.Create<TLabel>(TLabelProps{props.Name + u"Label", props.Left, props.Top, caption, owner.Font()}))
{
    moved();
}

void TLabeledEdit::moved()
{
    const TRect r = BoundsRect();
    label_->PlaceAbove(r.Left, r.Top - kCaptionGap);
}
