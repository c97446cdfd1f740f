/*
 * Keeps the draw procedure and the logical size so the bitmap can be drawn again; SetPicture draws
 * at once, and the form calls densityChanged at the end of every refit.
 */
#include "Image.h"

#include "Backend.h"

TImage::TImage(TForm& owner, String name) : TControl(owner, std::move(name))
{
    attach(backend::createImage(owner, *this));
    const TSize client = owner.ClientSize();
    SetBounds({0, 0, client.Width, client.Height});
}

void TImage::SetPicture(TSize size, TDrawProc draw)
{
    size_ = size;
    draw_ = std::move(draw);
    picture_ = TBitmap(size_, density(backend::screenArea(Owner()).Density), draw_);
    backend::repaint(*this);
}

double TImage::density(double screenDensity) const
{
    // The screen's, times the form's scale.
    return screenDensity * Owner().Scale();
}

void TImage::densityChanged(double screenDensity)
{
    const double k = density(screenDensity);
    // Nothing to do before SetPicture, or where the product is unchanged: a screen of 1.5 at scale
    // 2 and one of 3 at scale 1 both give 3.
    if (!draw_ || picture_.Scale() == k)
        return;
    picture_ = TBitmap(size_, k, draw_);
    backend::repaint(*this);
}

int TImage::CentredOrigin(int clientExtent, int pictureExtent)
{
    // Integer division truncates toward zero, also for a picture larger than the client.
    return (clientExtent - pictureExtent) / 2;
}

TPoint TImage::PictureOrigin() const
{
    const TRect r = BoundsRect();
    return PictureOrigin({r.Width, r.Height}, 1.0);
}

TPoint TImage::PictureOrigin(TSize client, double scale) const
{
    // The picture's size is scaled and rounded before centring: a 300-wide picture at 1.5 is 450
    // wide and, in an 800-wide client, starts at 175.
    const auto scaled = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
    return {CentredOrigin(client.Width, scaled(size_.Width)), CentredOrigin(client.Height, scaled(size_.Height))};
}

void TImage::dblClick() { fire(OnDblClick, u"OnDblClick"); }
