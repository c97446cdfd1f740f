// The picture control: it fills its parent's client area and shows a picture
// at its natural size, never scaled, centred with the halves truncated toward
// zero. It paints nothing outside the picture, so the form's background shows
// there. The picture is drawn once, at the screen's density.
#pragma once

#include "Bitmap.h"
#include "Control.h"
#include "Platform.h"

class TImage : public TControl {
public:
    TImage(TForm& owner, String name);

    // Draws the picture of the given logical size now, at the density of the
    // screen the form is on; it is drawn again only if that density changes.
    void SetPicture(TSize size, TDrawProc draw);
    const TBitmap& Picture() const { return picture_; }
    // Where the picture's top-left corner lies in the control.
    static int CentredOrigin(int clientExtent, int pictureExtent);
    TPoint PictureOrigin() const;  // in design pixels
    // The same in a client area of the platform's pixels, the picture shown
    // at a scale.
    TPoint PictureOrigin(TSize client, double scale) const;

    // Left button only, and only where no other control lies over the picture.
    // It also comes from the keyboard, for whoever cannot aim a double-click
    // (a screen reader's user, say): Ctrl+Shift+kKeyboardDblClick anywhere in
    // the form; and from a screen reader's action on the picture.
    TNotifyEvent OnDblClick;
    static constexpr char16_t kKeyboardDblClick = u'L';

private:
    friend class TForm;
    friend void platform::DoubleClicked(TControl&);
    friend void platform::KeyboardDblClick(TForm&);
    void dblClick();
    // The form may now be on a screen of another density, or shown at
    // another scale: the picture is drawn again if it must be.
    void densityChanged(double screenDensity);

    // Device pixels per design pixel on a screen of that density.
    double density(double screenDensity) const;

    TSize size_;
    TDrawProc draw_;
    TBitmap picture_;
};
