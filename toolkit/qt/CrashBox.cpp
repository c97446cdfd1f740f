// The crash reporter's Linux and Qt parts: the box as a QDialog, the system's
// description, the restart, and fatal signals. A fatal signal appends its
// report with async-signal-safe calls only (open, mkdir, write,
// backtrace_symbols_fd) into one of two paths fixed beforehand, then dies by
// the signal: nothing else is safe inside a signal handler.
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Native.h"

namespace {

char gSignalReportPath[4096] = {};      // in the program's folder
char gSignalDataReportPath[4096] = {};  // in the user's data folder
char gSignalVersion[64] = {};

void writeAll(int fd, const char* s)
{
    std::size_t left = std::strlen(s);
    while (left > 0) {
        const ssize_t n = ::write(fd, s, left);
        if (n <= 0)
            return;
        s += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The report file in the program's folder; where that cannot be written
// (a read-only folder, or a USB stick pulled out) the one in the user's data
// folder, with every folder above it made.
int openReport()
{
    const int fd = ::open(gSignalReportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0)
        return fd;
    static char folder[sizeof gSignalDataReportPath];
    std::memcpy(folder, gSignalDataReportPath, sizeof folder);
    for (char* p = folder + 1; *p; ++p)
        if (*p == '/') {
            *p = '\0';
            ::mkdir(folder, 0700);
            *p = '/';
        }
    return ::open(gSignalDataReportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void onFatalSignal(int sig)
{
    const int fd = openReport();
    if (fd >= 0) {
        writeAll(fd, "---- bug report ----\nWhat: fatal signal ");
        writeAll(fd, sig == SIGSEGV ? "SIGSEGV" : sig == SIGBUS ? "SIGBUS" : sig == SIGFPE ? "SIGFPE" : "SIGILL");
        writeAll(fd, "\nVersion: ");
        writeAll(fd, gSignalVersion);
        writeAll(fd, "\nWhere:\n");
        void* frames[64];
        ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), fd);
        writeAll(fd, "\n");
        ::close(fd);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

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
    auto* message = new QLabel(qtk::toQ(crashreport::kMessage), &box);
    message->setObjectName(QStringLiteral("message"));
    layout->addWidget(message);
    auto* file = new QLabel(qtk::toQ(text.fileNote), &box);
    file->setObjectName(QStringLiteral("reportFile"));
    file->setWordWrap(true);
    layout->addWidget(file);
    auto* details = new QPlainTextEdit(qtk::toQ(text.report), &box);
    details->setObjectName(QStringLiteral("report"));
    details->setReadOnly(true);
    details->setVisible(false);
    details->setMinimumSize(560, 240);
    layout->addWidget(details);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);

    crashreport::Choice choice = crashreport::Choice::Continue;
    const std::function<void()> actions[] = {
        [&] { sent = text.send(); },
        [&] { details->setVisible(!details->isVisible()); },
        [&] {
            choice = crashreport::Choice::Continue;
            box.accept();
        },
        [&] {
            choice = crashreport::Choice::Restart;
            box.accept();
        },
        [&] {
            choice = crashreport::Choice::Close;
            box.accept();
        },
    };
    for (std::size_t i = 0; i < std::size(crashreport::kButtons); ++i) {
        const QString label = qtk::toQ(crashreport::kButtons[i]);
        auto* b = new QPushButton(label, &box);
        b->setObjectName(label);
        b->setAutoDefault(false);
        b->setDefault(i == 2);  // continue
        QObject::connect(b, &QPushButton::clicked, &box, actions[i]);
        buttons->addWidget(b);
    }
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
    if (QThread::currentThread() == app->thread())
        return runBox(box, sent);
    crashreport::Choice choice = crashreport::Choice::Continue;
    QMetaObject::invokeMethod(app, [&] { choice = runBox(box, sent); }, Qt::BlockingQueuedConnection);
    return choice;
}

String systemDescription()
{
    const QString platform = QGuiApplication::instance() ? QGuiApplication::platformName() : QStringLiteral("none");
    return qtk::fromQ(QStringLiteral("System: %1, kernel %2 %3, %4\nQt: %5 (built with %6), platform %7\n")
                          .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                               QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()),
                               QStringLiteral(QT_VERSION_STR), platform));
}

String programPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return qtk::fromQ(QString::fromLocal8Bit(buf, n > 0 ? n : 0));
}

String dataFolder(const String& programName)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const QString base = data && *data ? QString::fromLocal8Bit(data)
                                       : QString::fromLocal8Bit(home ? home : "/tmp") + QStringLiteral("/.local/share");
    return qtk::fromQ(base + QLatin1Char('/') + qtk::toQ(programName));
}

std::FILE* openFile(const String& path, const char* mode)
{
    return std::fopen(QFile::encodeName(qtk::toQ(path)).constData(), mode);
}

void removeFile(const String& path) { QFile::remove(qtk::toQ(path)); }
void makeFolder(const String& path) { QDir().mkpath(qtk::toQ(path)); }

bool openUrl(const String& url) { return QDesktopServices::openUrl(QUrl(qtk::toQ(url))); }

void restart() { QProcess::startDetached(qtk::toQ(programPath()), {}); }

void installFatalHooks()
{
    // Nothing may be computed inside a signal handler: the paths are fixed
    // now, and nothing is written (nor probed) before a fault.
    const auto path = [](const String& file) { return QFile::encodeName(qtk::toQ(file)); };
    // backtrace() loads its unwinder on first use; do that now, not in a handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    std::strncpy(gSignalReportPath, path(crashreport::ProgramFolderReportFile()).constData(), sizeof gSignalReportPath - 1);
    std::strncpy(gSignalDataReportPath, path(crashreport::DataFolderReportFile()).constData(),
                 sizeof gSignalDataReportPath - 1);
    std::strncpy(gSignalVersion, QString(qtk::toQ(Application->Version())).toLatin1().constData(), sizeof gSignalVersion - 1);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onFatalSignal);
}

}  // namespace backend
