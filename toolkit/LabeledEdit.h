// A text box with a caption above it: the caption is a static text in the
// form's font, left-aligned with the box, its bottom edge kCaptionGap px above
// the box, and it moves with the box. The box's name for a screen reader
// starts with its visible caption, so that voice control and a sighted
// helper can name it as they see it.
#pragma once

#include "Edit.h"
#include "Label.h"

class TLabeledEdit : public TEdit {
public:
    static constexpr int kCaptionGap = 3;  // px between caption and box

    TLabeledEdit(TForm& owner, const TEditProps& props, const String& caption);

    TLabel& EditLabel() const { return *label_; }

protected:
    void moved() override;

private:
    TLabel* label_;
};
