// The crash reporter's core: the report, its file, the guard around a
// handler, the nesting rule and the choices. The box is the toolkit
// backend's; files, the system's description, the restart and the
// fatal-fault hooks are the system part's.
#include "CrashReport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "Backend.h"
#include "Unicode.h"
#include "system/System.h"

namespace crashreport {

namespace {

std::function<void(void*)> gBoxHook;
std::thread::id gMainThread;
// Handed over by the application object; read on any thread once set on
// the main thread before the event loop runs. Made on first use: the
// application object hands the version over before main(), maybe before
// this file's own globals are made.
String& programNameStore()
{
    static String name;
    return name;
}
String& versionStore()
{
    static String version;
    return version;
}

// Paths as the platform writes them; the separator is the one the path uses.
String folderOf(const String& path)
{
    const auto slash = path.find_last_of(u"/\\");
    return slash == String::npos ? String() : path.substr(0, slash);
}

String nameOf(const String& path)
{
    const auto slash = path.find_last_of(u"/\\");
    return slash == String::npos ? path : path.substr(slash + 1);
}

// A folder with a backslash, or a drive ("C:"), is Windows': its user reads
// backslashes.
String join(const String& folder, const String& name)
{
    const bool windows = folder.find(u'\\') != String::npos || (folder.size() == 2 && folder[1] == u':');
    const char16_t separator = windows ? u'\\' : u'/';
    return folder.empty() || folder.back() == separator ? folder + name : folder + separator + name;
}

// Decimal, with leading zeros to at least `width` digits. Written out here
// rather than through printf and strftime, which would bring their whole
// formatting machinery into the web page for one time stamp.
String digits(int value, int width)
{
    String out;
    for (unsigned v = static_cast<unsigned>(value < 0 ? 0 : value); v > 0 || width > 0; v /= 10, --width)
        out.insert(out.begin(), static_cast<char16_t>(u'0' + v % 10));
    return out;
}

String now()
{
    const auto t = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    const std::tm* local = std::localtime(&seconds);
    if (!local)
        return u"?." + digits(static_cast<int>(ms), 3);
    return digits(local->tm_year + 1900, 4) + u'-' + digits(local->tm_mon + 1, 2) + u'-' + digits(local->tm_mday, 2) +
           u'T' + digits(local->tm_hour, 2) + u':' + digits(local->tm_min, 2) + u':' + digits(local->tm_sec, 2) + u'.' +
           digits(static_cast<int>(ms), 3);
}

String programName()
{
    if (!programNameStore().empty())
        return programNameStore();
    String name = nameOf(os::ProgramPath());
    if (const auto dot = name.rfind(u'.'); dot != String::npos && dot > 0)
        name.resize(dot);
    return name;
}

String threadName()
{
    return std::this_thread::get_id() == gMainThread ? String(u"main thread") : String(u"another thread");
}

// std::terminate: an exception ended a thread, or nothing could catch it.
[[noreturn]] void onTerminate()
{
    Handle(Describe(std::current_exception()), threadName());
    // "continue application": the rest of the program goes on; this thread
    // cannot, so it stays parked. The main thread cannot go on either.
    if (std::this_thread::get_id() != gMainThread)
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    std::_Exit(1);
}

String percentEncoded(const String& s)
{
    String out;
    for (char ch : ToUtf8(s)) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char16_t>(c);
        } else {
            constexpr char16_t kHex[] = u"0123456789ABCDEF";
            out += u'%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

namespace {
void installFatalHooks()
{
    const String first = os::IsSystemFolder(folderOf(os::ProgramPath())) ? DataFolderReportFile() : ProgramFolderReportFile();
    os::InstallFatalHooks({first, DataFolderReportFile(), versionStore()});
}
}  // namespace

void Install(const String& version)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    versionStore() = version;
    gMainThread = std::this_thread::get_id();
    std::set_terminate(onTerminate);
    installFatalHooks();
}

void SetProgramName(const String& name)
{
    programNameStore() = name;
    installFatalHooks();
}

String Describe(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return u"exception " + FromLatin1(typeid(x).name()) + u": " + FromLatin1(x.what());
    } catch (...) {
        return u"unknown exception";
    }
    return u"std::terminate without an exception";
}

String MakeReport(const String& what, const String& where)
{
    String r = u"---- bug report ----\n";
    r += u"When: " + now() + u"\n";
    r += u"What: " + what + u"\n";
    r += u"Where: " + where + u"\n";
    r += u"Program: " + programName() + u" " + versionStore() + u" (" + os::ProgramPath() + u")\n";
    r += os::Description();
    r += backend::toolkitDescription();
    return r;
}

namespace {
// Whether a file can be written in the folder: the report file itself, or a
// probe made and removed at once (this knows read-only file systems and
// permissions alike).
bool canWriteIn(const String& folder)
{
    if (folder.empty())
        return false;
    const String file = join(folder, kReportName);
    if (std::FILE* f = os::OpenFile(file, "rb")) {
        std::fclose(f);
        std::FILE* append = os::OpenFile(file, "ab");
        if (append)
            std::fclose(append);
        return append != nullptr;
    }
    const String probe = file + u".probe";
    std::FILE* f = os::OpenFile(probe, "wb");
    if (!f)
        return false;
    std::fclose(f);
    os::RemoveFile(probe);
    return true;
}
}  // namespace

String ReportFile(const String& programFolder, const String& dataFolder)
{
    // Beside the program where it lies in a folder of the user's own (a
    // stick, Downloads); never in a system folder, where a report would
    // outlive the package that put the program there.
    if (!os::IsSystemFolder(programFolder) && canWriteIn(programFolder))
        return join(programFolder, kReportName);
    os::MakeFolder(dataFolder);
    return join(dataFolder, kReportName);
}

String CurrentReportFile() { return ReportFile(folderOf(os::ProgramPath()), os::DataFolder(programName())); }

String ProgramFolderReportFile() { return join(folderOf(os::ProgramPath()), kReportName); }

String DataFolderReportFile() { return join(os::DataFolder(programName()), kReportName); }

bool AppendReport(const String& file, const String& report)
{
    std::FILE* out = os::OpenFile(file, "ab");
    if (!out)
        return false;
    const std::string bytes = ToUtf8(report) + '\n';
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

TPoint BoxPlace(const TRect& work, TSize size)
{
    return {work.Left + std::max(0, (work.Width - size.Width) / 2), work.Top + std::max(0, (work.Height - size.Height) / 2)};
}

String MailUrl(const String& report, bool* cut)
{
    const String head = u"mailto:?subject=" + percentEncoded(u"Bug report: " + programName()) + u"&body=";
    String url = head + percentEncoded(report);
    const bool tooLong = url.size() > kMaxMailUrl;
    if (cut)
        *cut = tooLong;
    if (!tooLong)
        return url;
    const String note = percentEncoded(kCutNote);
    url = head;
    // A character at a time, a surrogate pair as one, so no character is
    // split and no escape is cut in two.
    for (std::size_t i = 0; i < report.size();) {
        const bool pair = i + 1 < report.size() && (report[i] & 0xFC00) == 0xD800 && (report[i + 1] & 0xFC00) == 0xDC00;
        const String next = percentEncoded(report.substr(i, pair ? 2 : 1));
        if (url.size() + next.size() + note.size() > kMaxMailUrl)
            break;
        url += next;
        i += pair ? 2 : 1;
    }
    return url + note;
}

void Handle(const String& what, const String& where)
{
    static std::atomic<int> depth{0};
    const String report = MakeReport(what, where);
    const String file = CurrentReportFile();
    if (depth.fetch_add(1) > 0) {
        // A fault while the box is up: keep the report, do not stack boxes.
        AppendReport(file, report);
        --depth;
        return;
    }
    backend::CrashBox box;
    box.title = programName();
    box.message = kMessage;
    box.note = kNote + file;
    box.report = report;
    box.closedNote = programName() + kClosedNote;
    bool cut = false;
    box.mailUrl = MailUrl(report, &cut);
    box.send = [&box] { return os::OpenUrl(box.mailUrl); };
    bool sent = false;
    const Choice choice = backend::showCrashBox(box, sent);
    // A report cut to fit in a mail is kept whole in the file too.
    if (!sent || cut)
        AppendReport(file, report);
    --depth;
    switch (choice) {
    case Choice::Continue:
        return;
    case Choice::Restart:
        os::Restart();
        std::_Exit(1);
    case Choice::Close:
        std::_Exit(1);
    }
}

void HandleCurrentException(const String& where) { Handle(Describe(std::current_exception()), where); }

void Guard(const std::function<void()>& handler, const String& where)
{
    try {
        handler();
    } catch (...) {
        HandleCurrentException(where);
    }
}

void SetBoxHook(std::function<void(void*)> hook) { gBoxHook = std::move(hook); }
const std::function<void(void*)>& BoxHook() { return gBoxHook; }

}  // namespace crashreport
