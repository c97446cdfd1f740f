// The picture control on a QWidget that blits the ready picture; it asks the
// layer to redraw the picture when the window reaches a screen of another
// density.
#include <QMouseEvent>
#include <QShortcut>
#include <QPainter>

#include "Native.h"

namespace qtk {

ImageWidget::ImageWidget(QWidget* parent, TImage& image) : QWidget(parent), image_(image)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    // A screen of another density is seen here first, where Qt has no event for it.
    if (image_.Picture().Scale() != devicePixelRatioF() * image_.Owner().Scale())
        platform::ScreenChanged(image_.Owner());
    const TBitmap& picture = image_.Picture();
    if (picture.Empty())
        return;
    // Centred in widget pixels, by the same truncating rule; the picture's
    // device pixels are the screen's (its scale is the screen's density
    // times the form's).
    const double k = image_.Owner().Scale();
    const TPoint origin = image_.PictureOrigin({width(), height()}, k);
    QPainter p(this);
    QImage image = imageOf(picture);
    image.setDevicePixelRatio(picture.Scale() / k);
    p.drawImage(QPoint(origin.X, origin.Y), image);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        platform::DoubleClicked(image_);
}

QImage imageOf(const TBitmap& bitmap)
{
    const TSize d = bitmap.DeviceSize();
    QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), d.Width, d.Height, d.Width * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(bitmap.Scale());
    return image;
}

}  // namespace qtk

namespace backend {

NativePtr<TControl::Native> createImage(TForm& owner, TImage& image)
{
    auto* widget = new qtk::ImageWidget(owner.native().widget, image);
    widget->setObjectName(qtk::toQ(image.Name()));
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(TImage::kKeyboardDblClick)), owner.native().widget);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, widget, [&owner] { platform::KeyboardDblClick(owner); });
    return NativePtr<TControl::Native>(new TControl::Native{widget});
}

void repaint(TImage& image) { image.native().widget->update(); }

}  // namespace backend
