// The base of every control on a form. A control is created by its form, in
// the order in which it should stack (later controls lie on top), keeps the
// name the form gave it and lives as long as the form.
#pragma once

#include <memory>
#include <string_view>

#include "Types.h"

// A rectangle at a scale, each edge rounded half away from zero.
TRect ScaledRect(const TRect& r, double scale);

class TForm;

// The platform's object behind a layer object is defined by the backend, and
// so is how it is released (toolkit/Backend.h).
template <class N>
struct NativeDeleter {
    void operator()(N* native) const;
};
template <class N>
using NativePtr = std::unique_ptr<N, NativeDeleter<N>>;

class TControl : public TObject {
public:
    ~TControl() override;

    const String& Name() const { return name_; }
    TForm& Owner() const { return owner_; }
    // In design pixels of the owning form's client area, whatever the scale
    // the form is shown at (TForm::Scale).
    TRect BoundsRect() const { return bounds_; }
    void SetBounds(const TRect& r);
    // Where the control lies in the platform's pixels: BoundsRect() at the
    // form's scale, each edge rounded.
    virtual TRect DeviceRect() const;
    // The control's own font, in design pixels; none for the picture.
    const TFont& Font() const { return font_; }
    // What a screen reader says of the control. Text boxes take theirs from
    // TEditProps, static texts read their text; this sets or replaces it.
    // `action` names what a screen reader's action on the control does (its
    // double-click), where it has one.
    void SetAccessible(const String& name, const String& description, const String& action = {});

    // The platform's widget behind the control; only the layer's backends
    // and their own tests look inside.
    struct Native;
    Native& native() const { return *native_; }

protected:
    TControl(TForm& owner, String name, TFont font = {});
    // Called by the constructor of each kind, once the backend has made the widget.
    void attach(NativePtr<Native> native);
    // After SetBounds has moved or sized the control.
    virtual void moved() {}
    // The form's scale changed: font and place follow.
    void rescaled();
    friend class TForm;
    // Runs a notification handler of the program under the crash reporter.
    void fire(const TNotifyEvent& handler, std::u16string_view event);

private:
    TForm& owner_;
    String name_;
    TFont font_;
    TRect bounds_;
    NativePtr<Native> native_;
};
