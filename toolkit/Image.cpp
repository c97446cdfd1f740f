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
    picture_ = TBitmap(size_, density(), draw_);
    backend::repaint(*this);
}

double TImage::density() const
{
    // Device pixels per design pixel: the screen's, times the form's scale.
    return backend::screenArea(Owner()).Density * Owner().Scale();
}

void TImage::densityChanged()
{
    if (!draw_ || picture_.Scale() == density())
        return;
    picture_ = TBitmap(size_, density(), draw_);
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
    const auto scaled = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
    return {CentredOrigin(client.Width, scaled(size_.Width)), CentredOrigin(client.Height, scaled(size_.Height))};
}

void TImage::dblClick() { fire(OnDblClick, u"OnDblClick"); }
