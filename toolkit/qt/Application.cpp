// The application on QApplication, made by Initialize(). The program takes no
// command line, so Qt is handed a fixed one.
#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Native.h"
#include "toolkit/system/System.h"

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
// starts on a thread of its own as the application starts and runs while
// Qt loads its platform and makes the application. Once the application
// exists, the same thread reads the fonts into Qt's font database (whose
// functions are thread-safe) while the window's first, font-free parts are
// made. The first use of a font waits for the thread (qtk::ensureFonts), and
// so does finalize(). The thread is joined once and never destroyed.
std::thread* gFontConfiguration = nullptr;

enum class FontStage { AwaitingApplication, ApplicationMade, NoApplication };
std::mutex gFontStageLock;
std::condition_variable gFontStageChanged;
FontStage gFontStage = FontStage::AwaitingApplication;

void loadFonts()
{
    qtk::loadFontConfiguration();
    bool application = false;
    {
        std::unique_lock<std::mutex> lock(gFontStageLock);
        gFontStageChanged.wait(lock, [] { return gFontStage != FontStage::AwaitingApplication; });
        application = gFontStage == FontStage::ApplicationMade;
    }
    if (application)
        QFontDatabase::families();  // fills the database
}

// Tells the font thread whether there is an application to read fonts for;
// only the first word counts.
void settleFontStage(FontStage stage)
{
    {
        const std::lock_guard<std::mutex> lock(gFontStageLock);
        if (gFontStage != FontStage::AwaitingApplication)
            return;
        gFontStage = stage;
    }
    gFontStageChanged.notify_all();
}

// The screen readers' bridge connects to the session bus when it is first
// asked whether one is listening (the first accessible name, or the window
// shown) and waits for the connection; where the session has no bus address,
// that starts a bus first (dbus-launch). The connection is begun on a thread
// of its own as soon as the application exists, so that the wait runs
// alongside the picture and the fonts. Joined once, never destroyed.
std::thread* gBusConnection = nullptr;

void connectBusEarly()
{
    const QString platform = QGuiApplication::platformName();
    // These platforms have no screen-reader bridge.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") || gBusConnection)
        return;
    gBusConnection = os::StartBeside([] { QDBusConnection::sessionBus(); });
}

// SIGTERM and SIGHUP (what the session sends at log-out) and SIGINT end the
// program as closing its window does: the event loop watches the system's
// word for them and quits.
void quitOnEndRequests(QApplication& app)
{
    const int requests = os::EndRequests();
    if (requests < 0)
        return;
    auto* notifier = new QSocketNotifier(requests, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // Once is enough: the program ends.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
}

// The window is Dutch: so are the text boxes' context menus, whatever the
// desktop's language.
void loadDutch(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Dutch), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

int gArgc = 1;
char gProgramName[] = "pelomar";
char* gArgv[] = {gProgramName, nullptr};
// Destroyed by finalize() only: when the process ends from inside the event
// loop (Qt calls exit() when the display goes away), the windows are still
// there, and destroying the application under them would crash.
QApplication* gApp = nullptr;

}  // namespace

namespace qtk {
void awaitFontConfiguration()
{
    static std::mutex joining;
    const std::lock_guard<std::mutex> lock(joining);
    settleFontStage(QCoreApplication::instance() ? FontStage::ApplicationMade : FontStage::NoApplication);
    if (gFontConfiguration && gFontConfiguration->joinable())
        gFontConfiguration->join();
}
}  // namespace qtk

namespace backend {

void initialize()
{
    if (gApp || QApplication::instance())
        return;
    if (!gFontConfiguration)
        gFontConfiguration = os::StartBeside(loadFonts);
    gApp = new GuardedApplication(gArgc, gArgv);
    settleFontStage(FontStage::ApplicationMade);
    connectBusEarly();
    quitOnEndRequests(*gApp);
    qtk::installAccessibility();
    loadDutch(*gApp);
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
    if (gBusConnection && gBusConnection->joinable())
        gBusConnection->join();
    qtk::awaitFontConfiguration();  // a program that never showed a font
    delete gApp;
    gApp = nullptr;
}

}  // namespace backend
