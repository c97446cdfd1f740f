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
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "Native.h"
#include "toolkit/system/System.h"

namespace qtk {

void setIconName(QWidget& window, const QString& name)
{
    // What a taskbar or an iconified window shows: the program's short name.
    // Qt sets _NET_WM_ICON_NAME; older window managers read WM_ICON_NAME.
    if (name.isEmpty())
        return;
    window.setWindowIconText(name);
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        setX11IconName(x11->connection(), static_cast<unsigned>(window.winId()), fromQ(name));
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

// In Qt's logical pixels: Qt's own scaling for a dense screen comes on top,
// and the form asks for scale 1. A Wayland compositor tells a client
// nothing of its panels (the available area is the whole output), so a
// panel's allowance is kept free there.
TScreenArea FormWidget::screenArea() const
{
    constexpr int kPanelAllowance = 48;  // px: GNOME's top bar or a Plasma panel, with room
    frame_ = currentFrame();
    // For fitting, a frame at least as large as the reference one: the
    // desktop's may not be known yet, and a window that fits with room to
    // spare is better than one whose caption bar is off the screen.
    const TFrame r = TForm::kReferenceFrame;
    TScreenArea area;
    area.Frame = {std::max(frame_.Left, r.Left), std::max(frame_.Top, r.Top), std::max(frame_.Right, r.Right),
                  std::max(frame_.Bottom, r.Bottom)};
    area.Density = devicePixelRatioF();
    const QScreen* s = screen();
    if (!s)
        return area;
    const QRect screen = s->geometry();
    area.Screen = {screen.x(), screen.y(), screen.width(), screen.height()};
    QRect work = s->availableGeometry();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && work == s->geometry())
        work.setHeight(work.height() - kPanelAllowance);
    area.WorkArea = {work.x(), work.y(), work.width(), work.height()};
    return area;
}

// The client area is held at the form's design size times its scale, under
// any frame (or none: full screen, undecorated), so that the picture never
// moves against the boxes.
void FormWidget::holdSize(const TFit& fit)
{
    if (form_.FullScreen()) {
        // The window manager or compositor sizes a full-screen window.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    const QSize client(fit.Client.Width, fit.Client.Height);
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
    case QEvent::ScreenChangeInternal:
        platform::ScreenChanged(form_);
        break;
    default:
        break;
    }
    return QWidget::event(event);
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
    // F11 and Esc: the full-screen view, anywhere in the window.
    for (const bool escape : {false, true}) {
        auto* view = new QShortcut(QKeySequence(escape ? Qt::Key_Escape : Qt::Key_F11), native->widget);
        view->setContext(Qt::WindowShortcut);
        QObject::connect(view, &QShortcut::activated, native->widget, [&form, escape] { platform::FullScreenKey(form, escape); });
    }
    return native;
}

void setCaption(TForm& form, const String& caption) { form.native().widget->setWindowTitle(qtk::toQ(caption)); }
TScreenArea screenArea(const TForm& form) { return form.native().widget->screenArea(); }
void holdSize(TForm& form, const TFit& fit) { form.native().widget->holdSize(fit); }

// The platform's own request (X11's _NET_WM_STATE_FULLSCREEN, the Wayland
// compositor's full screen) on the screen that holds the window; leaving,
// Qt puts the window back at its place.
void setFullScreen(TForm& form, bool on)
{
    qtk::FormWidget* w = form.native().widget;
    if (on) {
        w->normalPlace = w->geometry().topLeft();  // the client area's corner
        w->holdSize(form.Fit());    // no longer held: the full screen sizes it
        w->showFullScreen();
    } else {
        w->showNormal();
        // Some window managers leave the window where the full screen had it.
        w->setGeometry(QRect(w->normalPlace, w->size()));
    }
}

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

// Qt chooses among all sizes for the caption, the task bar and the switcher.
bool showsIconSize(int) { return true; }

void setIcon(TForm& form, const std::vector<TBitmap>& images)
{
    QIcon icon;
    for (const TBitmap& image : images)
        // A copy: imageOf() only lends the bitmap's pixels, and the icon
        // outlives the bitmaps it was made from.
        icon.addPixmap(QPixmap::fromImage(qtk::imageOf(image).copy()));
    form.native().widget->setWindowIcon(icon);
}

void controlCreated(TForm& form, TControl& control)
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
