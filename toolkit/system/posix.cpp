// The system part on Linux and other POSIX systems. A fatal signal appends
// its report with async-signal-safe calls only (open, mkdir, write,
// backtrace_symbols_fd) into one of two paths fixed beforehand, then dies by
// the signal: nothing else is safe inside a signal handler.
#include "System.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <climits>
#include <cstdint>
#include <mach-o/dyld.h>
#elif defined(__FreeBSD__)
#include <climits>
#include <sys/sysctl.h>
#endif
#if defined(__GLIBC__)
#include <execinfo.h>
#include <sched.h>
#endif

#include "toolkit/Unicode.h"

extern char** environ;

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
#if defined(__GLIBC__)
        void* frames[64];
        ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), fd);
#endif
        writeAll(fd, "\n");
        ::close(fd);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void copyPath(char (&to)[4096], const String& path)
{
    std::strncpy(to, ToUtf8(path).c_str(), sizeof to - 1);
}

int gEndSocket[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gEndSocket[1], &byte, 1);
}

// Runs a program in the background, not waiting for it; false if it could not start.
bool spawn(const char* program, const std::string& argument)
{
    std::string name = program;
    std::string arg = argument;
    char* argv[] = {name.data(), arg.empty() ? nullptr : arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The desktop's opener ends soon; it must not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string osName()
{
    // The distribution's own name, where it gives one.
    if (std::FILE* f = std::fopen("/etc/os-release", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "PRETTY_NAME=", 12) != 0)
                continue;
            std::string v = line + 12;
            while (!v.empty() && (v.back() == '\n' || v.back() == '"'))
                v.pop_back();
            if (!v.empty() && v.front() == '"')
                v.erase(0, 1);
            std::fclose(f);
            return v;
        }
        std::fclose(f);
    }
    return "unknown";
}

}  // namespace

namespace os {

void Start() {}

// The running executable, its links resolved: from /proc on Linux, from the
// loader on macOS, from the kernel on FreeBSD (neither has /proc).
String ProgramPath()
{
#if defined(__linux__)
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return FromUtf8(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return u"pelomar";
    char resolved[PATH_MAX];
    return FromUtf8(::realpath(path.c_str(), resolved) ? resolved : path.c_str());
#elif defined(__FreeBSD__)
    int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    char buf[PATH_MAX];
    std::size_t size = sizeof buf;
    return ::sysctl(query, 4, buf, &size, nullptr, 0) == 0 ? FromUtf8(buf) : u"pelomar";
#else
    return u"pelomar";
#endif
}

bool IsSystemFolder(const String& folder)
{
    const std::string path = ToUtf8(folder) + "/";
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && info.st_uid != ::geteuid())
        return true;  // not the user's own
    // The system's trees, which root owns and so may write.
    for (const char* tree : {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/", "/opt/", "/etc/",
                             "/var/", "/boot/", "/snap/", "/srv/"})
        if (path.starts_with(tree))
            return true;
    return false;
}

std::FILE* OpenFile(const String& path, const char* mode) { return std::fopen(ToUtf8(path).c_str(), mode); }
void RemoveFile(const String& path) { ::unlink(ToUtf8(path).c_str()); }

void MakeFolder(const String& path)
{
    std::string p = ToUtf8(path);
    for (std::size_t at = p.find('/', 1); at != std::string::npos; at = p.find('/', at + 1)) {
        p[at] = '\0';
        ::mkdir(p.c_str(), 0700);
        p[at] = '/';
    }
    ::mkdir(p.c_str(), 0700);
}

String DataFolder(const String& programName)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string base = data && *data ? std::string(data) : std::string(home ? home : "/tmp") + "/.local/share";
    return FromUtf8(base) + u"/" + programName;
}

bool OpenUrl(const String& url)
{
#if defined(__APPLE__)
    return spawn("open", ToUtf8(url));
#else
    return spawn("xdg-open", ToUtf8(url));
#endif
}

void Restart() { spawn(ToUtf8(ProgramPath()).c_str(), {}); }

String Description()
{
    utsname u{};
    ::uname(&u);
    return FromUtf8("System: " + osName() + ", kernel " + u.sysname + " " + u.release + ", " + u.machine + "\n");
}

void InstallFatalHooks(const FatalReport& report)
{
    // Nothing may be computed inside a signal handler: the paths are fixed
    // now, and nothing is written (nor probed) before a fault.
#if defined(__GLIBC__)
    // backtrace() loads its unwinder on first use; do that now, not in a handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
#endif
    copyPath(gSignalReportPath, report.programFolderFile);
    copyPath(gSignalDataReportPath, report.dataFolderFile);
    std::strncpy(gSignalVersion, ToUtf8(report.version).c_str(), sizeof gSignalVersion - 1);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onFatalSignal);
}

// A new thread is queued on its parent's processor, where it may wait for
// milliseconds while the parent keeps that processor busy; so it starts on
// another one (where the process may use more than one), and once running
// it may go anywhere again, as may any thread it starts.
std::thread* StartBeside(void (*work)())
{
#if defined(__GLIBC__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool known = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
    auto* thread = new std::thread([work, allowed, known] {
        if (known)
            pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
        work();
    });
    const int here = sched_getcpu();
    if (known && here >= 0 && CPU_ISSET(static_cast<std::size_t>(here), &allowed) && CPU_COUNT(&allowed) > 1) {
        cpu_set_t elsewhere = allowed;
        CPU_CLR(static_cast<std::size_t>(here), &elsewhere);
        pthread_setaffinity_np(thread->native_handle(), sizeof elsewhere, &elsewhere);
    }
    return thread;
#else
    return new std::thread(work);
#endif
}

// The handler only writes a byte to a socket; the event loop, watching the
// other end, ends the program as closing its window does.
int EndRequests()
{
    if (gEndSocket[0] >= 0)
        return gEndSocket[0];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gEndSocket) != 0)
        return -1;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &action, nullptr);
    return gEndSocket[0];
}

}  // namespace os
