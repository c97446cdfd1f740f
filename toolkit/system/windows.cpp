// The system part on Windows. Structured exceptions (an access violation,
// say) leave the faulting code unable to go on: after the box,
// "continue application" ends that thread, or, in the main thread, the
// program.
#include "System.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "toolkit/CrashReport.h"
#include "toolkit/Unicode.h"
#include "windows.h"
// After windows.h:
#include <shlobj.h>

using os::windows::procedure;
using os::windows::wide;

namespace {

DWORD gMainThread = 0;

String number(unsigned long long v, const char* format = "%llu")
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return FromLatin1(buf);
}

LONG WINAPI onStructuredException(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    crashreport::Handle(u"structured exception " + number(r->ExceptionCode, "0x%llX") + u" at " +
                            number(reinterpret_cast<std::uintptr_t>(r->ExceptionAddress), "0x%llX"),
                        u"thread " + number(GetCurrentThreadId()));
    if (GetCurrentThreadId() != gMainThread)
        ExitThread(1);
    ExitProcess(1);
}

}  // namespace

namespace os {

namespace windows {
HMODULE systemLibrary(const wchar_t* dll)
{
    if (HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // A Windows without the search flags: the system folder's file by its full path.
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, n) + L"\\" + dll).c_str());
}
}  // namespace windows

// Libraries loaded by name from here on, by the program or by Windows for
// it, come from the system folder, not from the program's.
void Start()
{
    using Fn = BOOL(WINAPI*)(DWORD);
    const auto restrict = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (restrict)
        restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

String Description()
{
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    if (auto get = procedure<RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion"))
        get(&v);
    String system = u"Windows " + number(v.dwMajorVersion) + u"." + number(v.dwMinorVersion) + u" build " +
                    number(v.dwBuildNumber);
    using WineVersionFn = const char*(CDECL*)();
    if (auto wine = procedure<WineVersionFn>(L"ntdll.dll", "wine_get_version"))
        system += u" (Wine " + FromLatin1(wine()) + u")";
    return u"System: " + system + u"\n";
}

String ProgramPath()
{
    wchar_t buf[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    return String(reinterpret_cast<const char16_t*>(buf), n);
}

String DataFolder(const String& programName)
{
    wchar_t buf[MAX_PATH];
    // shell32 is loaded only when a report needs it: linked in, it would be
    // mapped at every start.
    using Fn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    const auto folderPath = procedure<Fn>(L"shell32.dll", "SHGetFolderPathW");
    if (!folderPath || folderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf) != S_OK)
        return u".";
    return String(reinterpret_cast<const char16_t*>(buf)) + u"\\" + programName;
}

bool IsSystemFolder(const String& folder)
{
    // Program Files, both of a 64-bit system (a 32-bit program's
    // ProgramFiles is the x86 one), and the Windows folder.
    for (const wchar_t* name : {L"ProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)", L"SystemRoot"}) {
        wchar_t tree[MAX_PATH];
        const DWORD n = GetEnvironmentVariableW(name, tree, MAX_PATH);
        if (n == 0 || n >= MAX_PATH || folder.size() < n)
            continue;
        const bool boundary = folder.size() == n || folder[n] == u'\\' || folder[n] == u'/';
        if (boundary && CompareStringOrdinal(reinterpret_cast<const wchar_t*>(folder.c_str()), static_cast<int>(n), tree,
                                             static_cast<int>(n), TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

std::FILE* OpenFile(const String& path, const char* mode)
{
    std::wstring wideMode;
    for (const char* m = mode; *m; ++m)
        wideMode += static_cast<wchar_t>(*m);
    return _wfopen(wide(path), wideMode.c_str());
}

void RemoveFile(const String& path) { DeleteFileW(wide(path)); }

void MakeFolder(const String& path)
{
    // Each folder from the top down; those that exist are left as they are.
    for (std::size_t at = path.find_first_of(u"\\/", 3);; at = path.find_first_of(u"\\/", at + 1)) {
        CreateDirectoryW(wide(path.substr(0, at)), nullptr);
        if (at == String::npos)
            break;
    }
}

bool OpenUrl(const String& url)
{
    using Fn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto execute = procedure<Fn>(L"shell32.dll", "ShellExecuteW");
    return execute &&
           reinterpret_cast<INT_PTR>(execute(nullptr, L"open", wide(url), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

void Restart()
{
    const String path = ProgramPath();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    String command = u"\"" + path + u"\"";
    if (CreateProcessW(wide(path), const_cast<wchar_t*>(wide(command)), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

// A structured exception may show the box itself: the report file is found
// when it comes.
void InstallFatalHooks(const FatalReport&)
{
    if (!gMainThread)
        gMainThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(onStructuredException);
}

std::thread* StartBeside(void (*work)()) { return new std::thread(work); }
int EndRequests() { return -1; }  // the session's end comes as WM_QUERYENDSESSION

}  // namespace os
