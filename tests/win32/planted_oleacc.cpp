// A stand-in oleacc.dll, as someone might leave beside the program on a USB
// stick or in a shared Downloads folder. Loaded, it leaves a mark in the
// folder it lies in, and it answers no screen reader.
#include <windows.h>

namespace {
void markLoaded(HINSTANCE self)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    for (DWORD i = n; i > 0; --i)
        if (path[i - 1] == L'\\') {
            lstrcpyW(path + i, L"planted-oleacc-loaded.txt");
            break;
        }
    HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE)
        CloseHandle(f);
}
}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        markLoaded(self);
    return TRUE;
}
__declspec(dllexport) HRESULT WINAPI CreateStdAccessibleObject(HWND, LONG, REFIID, void** object)
{
    if (object)
        *object = nullptr;
    return E_FAIL;
}
__declspec(dllexport) LRESULT WINAPI LresultFromObject(REFIID, WPARAM, LPUNKNOWN) { return E_FAIL; }
}
