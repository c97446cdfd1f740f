// The application on QApplication, made by Initialize(). The program takes no
// command line, so Qt is handed a fixed one.
#include <QApplication>
#include <QEvent>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <thread>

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

// Font configuration reads its configuration and its cache of every font on
// the machine once a process, the largest single part of the start-up. It
// starts on a thread of its own before main() and runs while the program
// loads Qt's platform and makes the application; the first use of a font
// waits for it (qtk::ensureFonts). prepare() runs during static
// initialisation, so the thread is reached through a pointer that needs no
// constructor of its own; it is joined once, and never destroyed.
std::thread* gFontConfiguration = nullptr;

int gArgc = 1;
char gProgramName[] = "pelomar";
char* gArgv[] = {gProgramName, nullptr};
std::unique_ptr<QApplication> gApp;

}  // namespace

namespace qtk {
void awaitFontConfiguration()
{
    static std::mutex joining;
    const std::lock_guard<std::mutex> lock(joining);
    if (gFontConfiguration && gFontConfiguration->joinable())
        gFontConfiguration->join();
}
}  // namespace qtk

namespace backend {

void prepare()
{
    if (!gFontConfiguration)
        gFontConfiguration = new std::thread([] { FcInit(); });
}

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
void finalize()
{
    gApp.reset();
    qtk::awaitFontConfiguration();  // a program that never showed a font
}

}  // namespace backend
