// The crash reporter's box as a QDialog, shown on the main thread, and Qt's
// line of the report.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "Native.h"

namespace {

// Builds and runs the modal box on the calling thread and returns the Choice of the button that
// closed it. Each press of a Send button sets sent, so it holds the last send's result, and it
// stays as the caller passed it if Send is never pressed.
crashreport::Choice runBox(const backend::CrashBox& text, bool& sent)
{
    QDialog box;
    box.setObjectName(QStringLiteral("crashBox"));
    // The desktop's own font, not the window's 11-px one.
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box.setWindowTitle(qtk::toQ(text.title));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setModal(true);
    auto* layout = new QVBoxLayout(&box);
    auto* message = new QLabel(qtk::toQ(text.message), &box);
    message->setObjectName(QStringLiteral("message"));
    layout->addWidget(message);
    auto* file = new QLabel(qtk::toQ(text.note), &box);
    file->setObjectName(QStringLiteral("reportFile"));
    file->setWordWrap(true);
    layout->addWidget(file);
    auto* details = new QPlainTextEdit(qtk::toQ(text.report), &box);
    details->setObjectName(QStringLiteral("report"));
    details->setReadOnly(true);
    // The report stays hidden until a Show button toggles it.
    details->setVisible(false);
    details->setMinimumSize(560, 240);
    layout->addWidget(details);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);

    using crashreport::Action;
    // A box closed without a button, by Esc or the window's close control, also returns Continue,
    // since only choose() changes this.
    crashreport::Choice choice = crashreport::Choice::Continue;
    const auto choose = [&](crashreport::Choice c) {
        choice = c;
        box.accept();
    };
    for (std::size_t i = 0; i < std::size(crashreport::kBoxButtons); ++i) {
        const crashreport::BoxButton& button = crashreport::kBoxButtons[i];
        const QString label = qtk::toQ(button.label);
        auto* b = new QPushButton(label, &box);
        b->setObjectName(label);
        // Focus never makes a button the default; only the one at kDefaultButton answers Enter.
        b->setAutoDefault(false);
        b->setDefault(i == crashreport::kDefaultButton);
        // The action is captured by value and the rest by reference, which stays valid because the
        // box runs to its end inside this function.
        QObject::connect(b, &QPushButton::clicked, &box, [&, action = button.action] {
            switch (action) {
            case Action::Send:
                // Sending leaves the box open, so the user still chooses how to go on.
                sent = text.send();
                break;
            case Action::Show:
                details->setVisible(!details->isVisible());
                break;
            case Action::Continue:
                choose(crashreport::Choice::Continue);
                break;
            case Action::Restart:
                choose(crashreport::Choice::Restart);
                break;
            case Action::Close:
                choose(crashreport::Choice::Close);
                break;
            }
        });
        buttons->addWidget(b);
    }
    // Centred in the work area of the screen that holds the program's window.
    const QWidget* window = QApplication::activeWindow();
    // With no active window, the first other visible top-level widget is taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!window && w != &box && w->isVisible())
            window = w;
    if (const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen()) {
        box.adjustSize();
        box.winId();  // made, so that the frame is known where the platform knows it before showing
        const QMargins frame = box.windowHandle()->frameMargins();
        const QRect work = screen->availableGeometry();
        // BoxPlace gets the work area and the box's outer size including the frame, so the whole
        // framed box is placed.
        const TPoint at = crashreport::BoxPlace({work.x(), work.y(), work.width(), work.height()},
                                                {box.width() + frame.left() + frame.right(),
                                                 box.height() + frame.top() + frame.bottom()});
        box.move(at.X, at.Y);  // the frame's corner
    }
    // A hook, when set, sees the built box before it runs.
    if (crashreport::BoxHook())
        crashreport::BoxHook()(&box);
    box.exec();
    return choice;
}

}  // namespace

namespace backend {

crashreport::Choice showCrashBox(const CrashBox& box, bool& sent)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        sent = false;
        return crashreport::Choice::Close;  // nothing to show it with
    }
    // On the application's thread the box runs at once. From another thread the call blocks until
    // the main thread has run it, so box and sent stay valid for the captured references.
    if (QThread::currentThread() == app->thread())
        return runBox(box, sent);
    crashreport::Choice choice = crashreport::Choice::Continue;
    QMetaObject::invokeMethod(app, [&] { choice = runBox(box, sent); }, Qt::BlockingQueuedConnection);
    return choice;
}

String toolkitDescription()
{
    // Before any application exists, the platform is reported as none.
    const QString platform = QGuiApplication::instance() ? QGuiApplication::platformName() : QStringLiteral("none");
    return qtk::fromQ(QStringLiteral("Qt: %1 (built with %2), platform %3\n")
                          .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR), platform));
}

}  // namespace backend
