// Start-up and memory: runs the Pelomar variant and the bare window in turn,
// each until its first painted frame, and reports the medians, the peak
// resident memory and the ratio of Pelomar to the baseline.
//   bench_startup PELOMAR_VARIANT BARE_VARIANT RUNS
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The benchmark's own environment is handed on to each child, so a platform chosen for it, such as
// QT_QPA_PLATFORM, applies to both programs as well.
extern char** environ;

namespace {

// The child's first output line is subtracted from this value, so the child must read the same
// monotonic clock, in nanoseconds.
long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Figures of one child run, in milliseconds and MiB.
struct Run {
    double startMs;
    double rssMiB;
    double anonymousMiB;  // at the first frame
};

// Spawns the program with its standard output going into a pipe, reads everything it writes, then
// reaps it for its resource usage. It returns false if the spawn fails, the child is killed by a
// signal, it exits with a non-zero status, or it prints nothing.
bool runOnce(const char* program, Run& out)
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; closing the read end in the child
    // means the only reader is this process.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    // Taken just before the spawn, so start-up includes process creation and loading.
    const long long t0 = nowNs();
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed here, or read() below would never see
    // end-of-file, because this process would still hold the pipe open.
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return false;
    }
    std::string text;
    char buf[256];
    ssize_t n = 0;
    // Reads until the child closes its output, usually by exiting; a read error ends the loop as
    // well.
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    // Blocks until this child ends and fills `usage` for it alone; ru_maxrss is taken to be in
    // KiB.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return false;
    // atoll parses the leading digits of the first line: printed 5000250000000 with t0 =
    // 5000000000000 gives 250,000,000 ns, which is 250 ms.
    out.startMs = static_cast<double>(std::atoll(text.c_str()) - t0) / 1e6;
    out.rssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const std::size_t second = text.find('\n');
    // The optional second line is in KiB, for example 51200 becomes 50.0 MiB; without a second
    // line the figure is 0.
    out.anonymousMiB = second == std::string::npos ? 0.0 : static_cast<double>(std::atol(text.c_str() + second + 1)) / 1024.0;
    return true;
}

// Takes a copy so that sorting leaves the caller's vector alone; with an even count it picks the
// upper middle value, so {1, 2, 3, 4} gives 3. Callers pass at least one value, because runs is at
// least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_startup PELOMAR_VARIANT BARE_VARIANT RUNS [ROUNDS]\n");
        return 2;
    }
    // A non-numeric or zero argument becomes 0 through atoi and is raised to 1.
    const int runs = std::max(1, std::atoi(argv[3]));
    const int rounds = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
    // Rounds of interleaved runs, so that both see the same machine; one
    // round's median still moves with the machine's load, the median of
    // several rounds' ratios much less.
    std::vector<double> ratios, rssDiffs, anonDiffs, pAll, bAll, pRssAll, bRssAll, pAnonAll, bAnonAll;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> pStart, pRss, pAnon, bStart, bRss, bAnon;
        // runs + 1 iterations, with the first discarded; within an iteration the Pelomar variant
        // always starts before the bare one.
        for (int i = 0; i < runs + 1; ++i) {
            Run p{}, b{};
            // A single failed run aborts the whole benchmark, so no partial medians are printed.
            if (!runOnce(argv[1], p) || !runOnce(argv[2], b)) {
                std::fprintf(stderr, "bench_startup: a run failed\n");
                return 1;
            }
            if (i == 0)
                continue;  // warm-up: caches, font configuration
            pStart.push_back(p.startMs);
            pRss.push_back(p.rssMiB);
            bStart.push_back(b.startMs);
            bRss.push_back(b.rssMiB);
            pAnon.push_back(p.anonymousMiB);
            bAnon.push_back(b.anonymousMiB);
        }
        pAll.push_back(median(pStart));
        bAll.push_back(median(bStart));
        pRssAll.push_back(median(pRss));
        bRssAll.push_back(median(bRss));
        // A ratio of this round's medians, for example 300 ms against 200 ms gives 1.50; the
        // memory differences below are signed and can be negative.
        ratios.push_back(pAll.back() / bAll.back());
        rssDiffs.push_back(pRssAll.back() - bRssAll.back());
        pAnonAll.push_back(median(pAnon));
        bAnonAll.push_back(median(bAnon));
        anonDiffs.push_back(pAnonAll.back() - bAnonAll.back());
    }
    // What the figures are labelled with: the platform, or what the caller names.
    const char* platform = std::getenv("PELOMAR_BENCH_LABEL");
    // The label falls back to the platform variable, then to "default".
    if (!platform)
        platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform)
        platform = "default";
    std::string each;
    // Joins the per-round ratios with single spaces and no leading one, for example "1.48 1.52
    // 1.50".
    for (double r : ratios) {
        char text[16];
        std::snprintf(text, sizeof text, each.empty() ? "%.2f" : " %.2f", r);
        each += text;
    }
    // Every figure is a median across rounds of per-round medians; the ratio printed is the median
    // of the ratios, which can differ from the two printed times divided.
    std::printf("start-up to first frame (%s, %d rounds of %d): Pelomar %.1f ms, bare window %.1f ms, ratio %.2f (rounds: %s)\n",
                platform, rounds, runs, median(pAll), median(bAll), median(ratios), each.c_str());
    std::printf("peak resident memory (%s): Pelomar %.1f MiB, bare window %.1f MiB, difference %+.1f MiB\n",
                platform, median(pRssAll), median(bRssAll), median(rssDiffs));
    std::printf("own (anonymous) memory at the first frame (%s): Pelomar %.1f MiB, bare window %.1f MiB, "
                "difference %+.1f MiB\n",
                platform, median(pAnonAll), median(bAnonAll), median(anonDiffs));
    return 0;
}
