// A top-level window holding controls. It owns them: they are created with the
// form as owner, in stacking order, and destroyed with it, before the window.
//
// The form is laid out in design pixels for a reference frame (a 4-px border
// and a 26-px caption bar): its client area is the outer size less that
// frame, and that client area is what the form holds under any frame the
// desktop draws, so that nothing inside moves against anything else. The
// user cannot resize it.
//
// The backend shows the form at a scale: design pixels times Scale() are the
// platform's pixels. It is 1 unless the desktop asks for more (a dense
// screen) or the form would not fit the screen at its size (then it shrinks
// just enough, but never below one device pixel a design pixel).
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "Bitmap.h"
#include "Control.h"
#include "Edit.h"

struct TFrame {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Empty() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    friend bool operator==(const TFrame&, const TFrame&) = default;
};

// Asked for a control by a name the form does not have.
class EControlNotFound : public std::runtime_error {
public:
    explicit EControlNotFound(const String& name);
    const String& Name() const { return name_; }

private:
    String name_;
};

class TForm : public TObject {
public:
    static constexpr TFrame kReferenceFrame{4, 30, 4, 4};

    TForm();
    ~TForm() override;

    void SetCaption(const String& caption);
    String Caption() const;
    // The outer size under the reference frame, frame and caption bar included.
    void SetOuterSize(TSize size);
    TSize OuterSize() const { return outer_; }
    // The client area the form holds, in design pixels.
    TSize ClientSize() const;
    double Scale() const { return scale_; }
    // The backend's word that the form is now shown at another scale: every
    // control takes its place, size and font at it, and the picture is drawn
    // again at its density.
    void PlatformScale(double scale);
    // The backend's word that Ctrl+Shift+TImage::kKeyboardDblClick was
    // pressed in the form: the picture's double-click, from the keyboard.
    void PlatformKeyboardDblClick();
    void SetColor(TColor color);
    void SetFont(const TFont& font);
    const TFont& Font() const { return font_; }
    void SetIcon(const std::vector<TBitmap>& images);

    // The top-left corner of a window of this outer size centred on a screen:
    // each half truncated toward zero and raised to 0 when negative.
    static TPoint CentredPosition(TSize screen, TSize window);

    // Shows the form, centred on the primary screen the first time, with the
    // focus in the first box of the tab order and its text selected.
    void Show();
    void Close();
    bool Visible() const;

    // The control of that name and kind; throws EControlNotFound, naming it,
    // where there is none.
    template <class T>
    T* Find(const String& name) const
    {
        for (const auto& c : controls_)
            if (c->Name() == name)
                if (auto* found = dynamic_cast<T*>(c.get()))
                    return found;
        throw EControlNotFound(name);
    }

    // Creates a control owned by the form, on top of all earlier ones.
    template <class T, class... Args>
    T* Create(Args&&... args)
    {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = control.get();
        controls_.push_back(std::move(control));
        added(*raw);
        return raw;
    }

    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    // The form's text boxes, first to last in the tab order.
    std::vector<TEdit*> BoxesInTabOrder() const;

    struct Native;
    Native& native() const { return *native_; }

private:
    void added(TControl& control);

    NativePtr<Native> native_;
    std::vector<std::unique_ptr<TControl>> controls_;
    TSize outer_{640, 480};
    TFont font_;
    double scale_ = 1.0;
    bool shownOnce_ = false;
};
