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
// platform's pixels. The scale and the place on the screen follow one rule
// on every platform (Fit.h), from what the backend reports of the screen.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "Bitmap.h"
#include "Control.h"
#include "Edit.h"
#include "Fit.h"
#include "Platform.h"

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
    const String& Caption() const { return caption_; }
    // The outer size under the reference frame, frame and caption bar included.
    void SetOuterSize(TSize size);
    TSize OuterSize() const { return outer_; }
    // The client area the form holds, in design pixels.
    TSize ClientSize() const;
    double Scale() const { return fit_.Scale; }
    // The scale, sizes and place the form was last fitted at.
    const TFit& Fit() const { return fit_; }
    void SetColor(TColor color);
    void SetFont(const TFont& font);
    const TFont& Font() const { return font_; }
    // The window's icon: `image` draws it at a size, and is asked for the
    // sizes among `sizes` that the platform shows (a browser tab shows one,
    // Windows two), so that no other is drawn.
    void SetIcon(std::span<const int> sizes, const std::function<TBitmap(int size)>& image);

    // The full-screen view, for a digibord or a projector (F11 to enter and
    // leave, Esc to leave): the window fills the screen that holds it and the
    // whole form is scaled by the fitting rule to fill it too, centred, the
    // rest in the form's colour. Leaving it, the window is as it was.
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    // Where the form's design origin lies in the window, in platform units:
    // (0, 0) but in the full-screen view.
    TPoint ContentOrigin() const { return origin_; }

    // Shows the form, centred in its screen's work area the first time, with
    // the focus in the first box of the tab order and its text selected.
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
    // The box Tab (or Shift+Tab, `back`) goes to from `from`, round from the
    // last to the first and back; the first (the last) from none.
    TEdit* NextBox(const TEdit* from, bool back) const;
    // The control the pointer is on at a point of the client area, in
    // platform units (TControl::DeviceRect): text boxes lie above every
    // static text, static texts above the picture, and of two alike the
    // later made lies on top. None where the point is outside them all.
    TControl* ControlAt(TPoint at) const;

    struct Native;
    Native& native() const { return *native_; }

private:
    friend void platform::ScreenChanged(TForm&);
    friend void platform::FullScreenKey(TForm&, bool);
    friend void platform::FullScreenChanged(TForm&, bool);

    void added(TControl& control);
    // Fits the form to its screen again and applies the scale.
    void refit();

    NativePtr<Native> native_;
    std::vector<std::unique_ptr<TControl>> controls_;
    String caption_;
    TSize outer_{640, 480};
    TFont font_;
    TFit fit_;
    TPoint origin_;
    bool fullScreen_ = false;
    bool shownOnce_ = false;
};
