// Starts the application and dies of a segmentation fault, for the crash
// reporter's test. With --wait it says "ready" once started and waits for a
// line on its input first, so that the test can change the world under it.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "toolkit/Application.h"

int main(int argc, char** argv)
{
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 2;
    }
    std::raise(SIGSEGV);
    return 0;
}
