// The system part in a web page. A page has no files: what the crash
// reporter writes to its report file is kept in memory for the visit (and
// offered by the box as the download bugreport.txt, web_reports), and
// writing anywhere else goes nowhere. Streams of the C library's own, so
// that no file system need be linked in. The page's script (toolkit/web/
// pelomar.js) answers the few questions only the browser can.
#include "System.h"

#include <cstdio>
#include <emscripten.h>
#include <string>
#include <sys/types.h>

#include "toolkit/Unicode.h"

extern "C" {
int pw_open_url(const char16_t* url);
int pw_user_agent(char16_t* out, int length);  // its length; copies it where out is given
void pw_reload();
}

namespace {
std::string gReports;  // UTF-8, as the crash reporter writes them
const String kReportFile = u"bugreport.txt";
}  // namespace

namespace os {

void Start() {}
String ProgramPath() { return u"pelomar"; }  // no folder: the report file is the download's name
String DataFolder(const String&) { return {}; }  // the report is the download bugreport.txt
bool IsSystemFolder(const String&) { return false; }
bool OpenUrl(const String& url) { return pw_open_url(url.c_str()) != 0; }
void Restart() { pw_reload(); }

String Description()
{
    String agent(static_cast<std::size_t>(pw_user_agent(nullptr, 0)), u'\0');
    pw_user_agent(agent.data(), static_cast<int>(agent.size()));
    return u"System: " + agent + u"\n";
}

std::FILE* OpenFile(const String& path, const char* mode)
{
    const bool report = path == kReportFile;
    if (mode[0] == 'r') {
        if (!report || gReports.empty())
            return nullptr;
        return fmemopen(gReports.data(), gReports.size(), "rb");
    }
    cookie_io_functions_t io{};
    io.write = [](void* target, const char* data, std::size_t size) -> ssize_t {
        if (target)
            static_cast<std::string*>(target)->append(data, size);
        return static_cast<ssize_t>(size);
    };
    return fopencookie(report ? &gReports : nullptr, mode, io);
}

void RemoveFile(const String&) {}
void MakeFolder(const String&) {}
void InstallFatalHooks(const FatalReport&) {}  // the page reports its own errors (page.html)
std::thread* StartBeside(void (*)()) { return nullptr; }  // a page has one thread
int EndRequests() { return -1; }

}  // namespace os

extern "C" {
// The reports of this visit, for the download bugreport.txt.
EMSCRIPTEN_KEEPALIVE const char16_t* web_reports()
{
    static String all;
    all = FromUtf8(gReports);
    return all.c_str();
}
}
