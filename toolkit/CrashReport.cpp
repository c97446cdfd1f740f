// The crash reporter's core: the report, its file, the guard around a
// handler, the nesting rule and the choices. The box, the system's
// description, the restart and the fatal-fault hooks are the backend's.
#include "CrashReport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "Application.h"
#include "Backend.h"

namespace crashreport {

namespace {

std::function<void(void*)> gBoxHook;
std::thread::id gMainThread;

String fromAscii(const char* s)
{
    String r;
    for (; *s; ++s)
        r += static_cast<char16_t>(static_cast<unsigned char>(*s));
    return r;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8(const String& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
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

String join(const String& folder, const String& name)
{
    const char16_t separator = folder.find(u'\\') != String::npos ? u'\\' : u'/';
    return folder.empty() || folder.back() == separator ? folder + name : folder + separator + name;
}

String now()
{
    const auto t = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    char buf[40] = "?";
    if (const std::tm* local = std::localtime(&seconds))
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", local);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03d", buf, static_cast<int>(ms));
    return fromAscii(full);
}

String programName()
{
    if (!Application->Title().empty())
        return Application->Title();
    String name = nameOf(backend::programPath());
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
    for (char ch : utf8(s)) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char16_t>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += fromAscii(buf);
        }
    }
    return out;
}

}  // namespace

void Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    gMainThread = std::this_thread::get_id();
    std::set_terminate(onTerminate);
    backend::installFatalHooks();
}

void ProgramChanged() { backend::installFatalHooks(); }

String Describe(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return u"exception " + fromAscii(typeid(x).name()) + u": " + fromAscii(x.what());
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
    r += u"Program: " + programName() + u" " + Application->Version() + u" (" + backend::programPath() + u")\n";
    r += backend::systemDescription();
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
    if (std::FILE* f = backend::openFile(file, "rb")) {
        std::fclose(f);
        std::FILE* append = backend::openFile(file, "ab");
        if (append)
            std::fclose(append);
        return append != nullptr;
    }
    const String probe = file + u".probe";
    std::FILE* f = backend::openFile(probe, "wb");
    if (!f)
        return false;
    std::fclose(f);
    backend::removeFile(probe);
    return true;
}
}  // namespace

String ReportFile(const String& programFolder, const String& dataFolder)
{
    if (canWriteIn(programFolder))
        return join(programFolder, kReportName);
    backend::makeFolder(dataFolder);
    return join(dataFolder, kReportName);
}

String CurrentReportFile() { return ReportFile(folderOf(backend::programPath()), backend::dataFolder(programName())); }

String ProgramFolderReportFile() { return join(folderOf(backend::programPath()), kReportName); }

String DataFolderReportFile() { return join(backend::dataFolder(programName()), kReportName); }

bool AppendReport(const String& file, const String& report)
{
    std::FILE* out = backend::openFile(file, "ab");
    if (!out)
        return false;
    const std::string bytes = utf8(report) + '\n';
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

String MailUrl(const String& report)
{
    return u"mailto:?subject=" + percentEncoded(u"Bug report: " + programName()) + u"&body=" + percentEncoded(report);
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
    box.fileNote = u"A report that is not sent is added to " + file;
    box.report = report;
    box.send = [&report] { return backend::openUrl(MailUrl(report)); };
    bool sent = false;
    const Choice choice = backend::showCrashBox(box, sent);
    if (!sent)
        AppendReport(file, report);
    --depth;
    switch (choice) {
    case Choice::Continue:
        return;
    case Choice::Restart:
        backend::restart();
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
