// The form on a top-level QWidget that is its own client area.
//
// Qt reports the window manager's frame only once the window is framed, so the
// client size is derived again whenever the window is shown, moved or resized.
// The offscreen and minimal platforms invent a frame that no one sees; they
// count as having none.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

#include "Native.h"

namespace qtk {

void setIconName(QWidget& window, const QString& name)
{
    // What a taskbar or an iconified window shows: the program's short name.
    // Qt sets _NET_WM_ICON_NAME; older window managers read WM_ICON_NAME.
    if (name.isEmpty())
        return;
    window.setWindowIconText(name);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(latin1.size()),
                        latin1.constData());
    xcb_flush(x11->connection());
}

FormWidget::FormWidget(TForm& form) : QWidget(nullptr), form_(form)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
}

TFrame FormWidget::currentFrame() const
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    const QWindow* window = windowHandle();
    if (!window || !isVisible())
        return frame_;
    const QMargins m = window->frameMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

// The client area is held at the form's design size times its scale, under
// any frame (or none: full screen, undecorated), so that the picture never
// moves against the boxes. The scale is 1 (Qt's own scaling for a dense
// screen comes on top) unless the window would not fit the screen's
// available area: then it shrinks just enough, but never below one device
// pixel a design pixel.
void FormWidget::holdSize()
{
    frame_ = currentFrame();
    // For fitting, a frame at least as large as the reference one: the
    // desktop's may not be known yet, and a window that fits with room to
    // spare is better than one whose caption bar is off the screen.
    const TFrame r = TForm::kReferenceFrame;
    const TFrame frame{std::max(frame_.Left, r.Left), std::max(frame_.Top, r.Top), std::max(frame_.Right, r.Right),
                       std::max(frame_.Bottom, r.Bottom)};
    const TSize design = form_.ClientSize();
    double scale = 1.0;
    if (const QScreen* s = screen(); s && design.Width > 0 && design.Height > 0) {
        const QRect available = s->availableGeometry();
        const double fit = std::min(double(available.width() - frame.Left - frame.Right) / design.Width,
                                    double(available.height() - frame.Top - frame.Bottom) / design.Height);
        if (fit < 1.0)
            scale = std::max(fit, 1.0 / devicePixelRatioF());
    }
    form_.PlatformScale(scale);
    const QSize client(qRound(design.Width * scale), qRound(design.Height * scale));
    if (minimumSize() != client || maximumSize() != client || size() != client)
        setFixedSize(client);
}

bool FormWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::PlatformSurface:
        holdSize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture control follows the client area.
    for (auto* image : findChildren<ImageWidget*>(Qt::FindDirectChildrenOnly))
        image->setGeometry(rect());
}

}  // namespace qtk

template <>
void NativeDeleter<TForm::Native>::operator()(TForm::Native* native) const
{
    delete native->widget;
    delete native;
}

namespace backend {

NativePtr<TForm::Native> createForm(TForm& form)
{
    NativePtr<TForm::Native> native(new TForm::Native);
    native->widget = new qtk::FormWidget(form);
    return native;
}

void setCaption(TForm& form, const String& caption) { form.native().widget->setWindowTitle(qtk::toQ(caption)); }
String caption(const TForm& form) { return qtk::fromQ(form.native().widget->windowTitle()); }
void holdSize(TForm& form) { form.native().widget->holdSize(); }

void setColor(TForm& form, TColor color)
{
    QWidget* w = form.native().widget;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, qtk::toQColor(color));
    w->setPalette(palette);
}

void setFont(TForm& form, const TFont& font)
{
    // The window's font serves its captions. It is the application's font
    // too: every widget is made in it before it gets its own, and Qt's
    // default font would cost a font-configuration search nothing shows.
    const QFont f = qtk::toQFont(ScaledFont(font, form.Scale()), qtk::Glyphs::OwnFace);
    QApplication::setFont(f);
    form.native().widget->setFont(f);
}

void setIcon(TForm& form, const std::vector<TBitmap>& images)
{
    QIcon icon;
    for (const TBitmap& image : images)
        // A copy: imageOf() only lends the bitmap's pixels, and the icon
        // outlives the bitmaps it was made from.
        icon.addPixmap(QPixmap::fromImage(qtk::imageOf(image).copy()));
    form.native().widget->setWindowIcon(icon);
}

void stack(TForm& form, TControl& control)
{
    QWidget* widget = control.native().widget;
    if (dynamic_cast<TEdit*>(&control)) {
        // Text boxes lie above every static text and caption.
        widget->raise();
        const std::vector<TEdit*> boxes = form.BoxesInTabOrder();
        for (std::size_t i = 1; i < boxes.size(); ++i)
            QWidget::setTabOrder(boxes[i - 1]->native().widget, boxes[i]->native().widget);
        return;
    }
    // Static texts and captions go under the lowest text box, above what
    // came before them.
    for (QObject* child : form.native().widget->children()) {
        if (auto* box = qobject_cast<QLineEdit*>(child); box && box != widget) {
            widget->stackUnder(box);
            break;
        }
    }
}

TRect screenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void showForm(TForm& form, const TPoint* place, TEdit* firstBox)
{
    QWidget* w = form.native().widget;
    if (place)
        w->move(place->X, place->Y);
    // The first box of the tab order takes the focus on activation and
    // selects its text then (EditWidget::focusInEvent).
    if (firstBox)
        firstBox->native().widget->setFocus(Qt::ActiveWindowFocusReason);
    w->show();
    qtk::setIconName(*w, QCoreApplication::applicationName());
}

void closeForm(TForm& form) { form.native().widget->close(); }
bool visible(const TForm& form) { return form.native().widget->isVisible(); }

}  // namespace backend
