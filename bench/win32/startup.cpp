// Start-up and peak memory of Windows programs, side by side: each run starts
// the program, waits until its first window is painted and the program waits
// for input (WaitForInputIdle), reads its peak working set and closes it. The
// programs take turns, in a rotating order, after one warm-up round.
//   bench_startup_win32 RUNS PROGRAM BASELINE...
// Each program's figures are printed against those of the first baseline.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// After windows.h:
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
};

BOOL CALLBACK closeWindowsOf(HWND hwnd, LPARAM pid)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == static_cast<DWORD>(pid))
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

bool measure(const std::wstring& program, Run& run)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring command = L"\"" + program + L"\"";
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    const DWORD idle = WaitForInputIdle(pi.hProcess, 60000);
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory);
    EnumWindows(closeWindowsOf, static_cast<LPARAM>(pi.dwProcessId));
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    run.ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    run.peakMiB = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    return idle == 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::string narrow(const std::wstring& s)
{
    std::string r;
    for (wchar_t c : s)
        r += c < 128 ? static_cast<char>(c) : '?';
    const auto slash = r.find_last_of("\\/");
    return slash == std::string::npos ? r : r.substr(slash + 1);
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_startup_win32 RUNS PROGRAM BASELINE...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    const std::vector<std::wstring> programs(argv + 2, argv + argc);
    const std::size_t n = programs.size();
    std::vector<std::vector<double>> ms(n), peak(n);
    for (int i = -1; i < runs; ++i)
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(i + 1)) % n;  // rotate who goes first
            Run run;
            if (!measure(programs[which], run)) {
                std::fprintf(stderr, "bench_startup_win32: %s did not come up\n", narrow(programs[which]).c_str());
                return 1;
            }
            if (i >= 0) {  // the first round warms the prefix and the file cache
                ms[which].push_back(run.ms);
                peak[which].push_back(run.peakMiB);
            }
        }
    const double t1 = median(ms[1]), p1 = median(peak[1]);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = median(ms[k]), p = median(peak[k]);
        std::printf("%-26s start-up to first frame %7.1f ms (x%.2f)   peak working set %6.1f MiB (%+.1f MiB)\n",
                    narrow(programs[k]).c_str(), t, t / t1, p, p - p1);
    }
    return 0;
}
