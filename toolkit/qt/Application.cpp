// The application on QApplication, made by Initialize(). The program takes no
// command line, so Qt is handed a fixed one.
#include <QApplication>
#include <QEvent>

#include "Native.h"

namespace {

// Delivers every event; a fault that escapes anything the events run goes to
// the crash reporter, and the program goes on if the user says so. The
// program's own handlers are guarded closer still, where the layer calls them.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            crashreport::HandleCurrentException(
                qtk::fromQ(QStringLiteral("event %1 delivered to %2 \"%3\"")
                               .arg(int(event->type()))
                               .arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())));
        }
        return true;
    }
};

int gArgc = 1;
char gProgramName[] = "pelomar";
char* gArgv[] = {gProgramName, nullptr};
std::unique_ptr<QApplication> gApp;

}  // namespace

namespace backend {

void initialize()
{
    if (gApp || QApplication::instance())
        return;
    gApp = std::make_unique<GuardedApplication>(gArgc, gArgv);
    qtk::ensureFonts();
}

void setTitle(const String& title)
{
    // The application name, not the display name: Qt appends a display name
    // to every window caption.
    QCoreApplication::setApplicationName(qtk::toQ(title));
}

void setDesktopEntry(const String& id) { QGuiApplication::setDesktopFileName(qtk::toQ(id)); }
void runLoop() { QApplication::exec(); }
void processMessages() { QCoreApplication::processEvents(); }
void finalize() { gApp.reset(); }

}  // namespace backend
