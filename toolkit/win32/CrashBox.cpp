// The crash reporter's Windows parts: the box as a topmost window of its own
// with a message loop (it works from any thread), the system's description,
// the restart, and structured exceptions (an access violation, say), after
// which the faulting code cannot go on: "continue application" then ends that
// thread, or, in the main thread, the program.
#include <cstdio>

#include "Native.h"
// After windows.h:
#include <shlobj.h>

namespace {

const wchar_t* const kBoxClass = L"PelomarCrashBox";
constexpr int kFirstButton = 1, kReport = 10;
DWORD gMainThread = 0;

String fromAscii(const char* s)
{
    String r;
    for (; *s; ++s)
        r += static_cast<char16_t>(static_cast<unsigned char>(*s));
    return r;
}

String number(unsigned long long v, const char* format = "%llu")
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return fromAscii(buf);
}

String withCrLf(const String& s)
{
    String out;
    for (char16_t c : s) {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

struct Box {
    const backend::CrashBox* text = nullptr;
    bool* sent = nullptr;
    int chosen = 0;  // the button's id, once one of the last three is pressed
};

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (box && msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        const int id = LOWORD(wp);
        if (id == kFirstButton) {
            *box->sent = box->text->send();
        } else if (id == kFirstButton + 1) {
            HWND report = GetDlgItem(hwnd, kReport);
            ShowWindow(report, IsWindowVisible(report) ? SW_HIDE : SW_SHOW);
        } else if (id > kFirstButton + 1 && id < kFirstButton + 5) {
            box->chosen = id;
        }
        return 0;
    }
    if (box && msg == WM_CLOSE) {
        box->chosen = kFirstButton + 2;  // continue
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void child(HWND parent, const wchar_t* cls, const String& text, DWORD style, int id, RECT r)
{
    HWND c = CreateWindowExW(0, cls, w32::wide(text), WS_CHILD | style, r.left, r.top, r.right, r.bottom, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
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

namespace backend {

crashreport::Choice showCrashBox(const CrashBox& text, bool& sent)
{
    WNDCLASSEXW wc{sizeof wc, 0, boxProc, 0, 0, GetModuleHandleW(nullptr), nullptr,
                   LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), GetSysColorBrush(COLOR_BTNFACE), nullptr,
                   kBoxClass, nullptr};
    RegisterClassExW(&wc);  // fails harmlessly when already registered
    Box box{&text, &sent, 0};
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kBoxClass, w32::wide(text.title),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 150, 640, 420, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &box);
    child(hwnd, L"STATIC", crashreport::kMessage, WS_VISIBLE, 100, {16, 16, 600, 20});
    child(hwnd, L"STATIC", text.fileNote, WS_VISIBLE, 101, {16, 40, 600, 36});
    child(hwnd, L"EDIT", withCrLf(text.report), WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
          kReport, {16, 80, 600, 250});
    for (int i = 0; i < 5; ++i)
        child(hwnd, L"BUTTON", crashreport::kButtons[i], WS_VISIBLE | WS_TABSTOP | (i == 2 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              kFirstButton + i, {16 + i * 122, 345, 116, 28});
    if (crashreport::BoxHook())
        crashreport::BoxHook()(hwnd);
    MSG msg;
    while (!box.chosen && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DestroyWindow(hwnd);
    using enum crashreport::Choice;
    constexpr crashreport::Choice kByButton[] = {Continue, Continue, Continue, Restart, Close};
    return box.chosen ? kByButton[box.chosen - kFirstButton] : Continue;
}

String systemDescription()
{
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    if (auto get = w32::procedure<RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion"))
        get(&v);
    String system = u"Windows " + number(v.dwMajorVersion) + u"." + number(v.dwMinorVersion) + u" build " +
                    number(v.dwBuildNumber);
    using WineVersionFn = const char*(CDECL*)();
    if (auto wine = w32::procedure<WineVersionFn>(L"ntdll.dll", "wine_get_version"))
        system += u" (Wine " + fromAscii(wine()) + u")";
    return u"System: " + system + u"\nToolkit: Windows API\n";
}

String programPath()
{
    wchar_t buf[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    return String(reinterpret_cast<const char16_t*>(buf), n);
}

String dataFolder(const String& programName)
{
    wchar_t buf[MAX_PATH];
    // shell32 is loaded only when a report needs it: linked in, it would be
    // mapped at every start.
    using Fn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    const auto folderPath = w32::procedure<Fn>(L"shell32.dll", "SHGetFolderPathW");
    if (!folderPath || folderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf) != S_OK)
        return u".";
    return String(reinterpret_cast<const char16_t*>(buf)) + u"\\" + programName;
}

std::FILE* openFile(const String& path, const char* mode)
{
    std::wstring wideMode;
    for (const char* m = mode; *m; ++m)
        wideMode += static_cast<wchar_t>(*m);
    return _wfopen(w32::wide(path), wideMode.c_str());
}

void removeFile(const String& path) { DeleteFileW(w32::wide(path)); }

void makeFolder(const String& path)
{
    // Each folder from the top down; those that exist are left as they are.
    for (std::size_t at = path.find_first_of(u"\\/", 3); ; at = path.find_first_of(u"\\/", at + 1)) {
        CreateDirectoryW(w32::wide(path.substr(0, at)), nullptr);
        if (at == String::npos)
            break;
    }
}

bool openUrl(const String& url)
{
    using Fn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto execute = w32::procedure<Fn>(L"shell32.dll", "ShellExecuteW");
    return execute && reinterpret_cast<INT_PTR>(execute(nullptr, L"open", w32::wide(url), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

void restart()
{
    const String path = programPath();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    String command = u"\"" + path + u"\"";
    if (CreateProcessW(w32::wide(path), const_cast<wchar_t*>(w32::wide(command)), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void installFatalHooks()
{
    if (!gMainThread)
        gMainThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(onStructuredException);
}

}  // namespace backend
