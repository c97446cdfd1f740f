// Runs a suite of checks (the layer's conformance suite, the program suite)
// with one driver: each check by name, reported PASS or FAIL, then the
// totals; the application is initialised by the caller and finalised here.
// Returns the number of failed checks, the program's exit code.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>

#include "Check.h"
#include "Driver.h"
#include "toolkit/Application.h"

using SuiteCheck = std::pair<const char*, void (*)(Driver&)>;

inline int RunSuite(std::initializer_list<SuiteCheck> checks)
{
    const std::unique_ptr<Driver> driver = MakeDriver();
    for (const auto& [name, check] : checks) {
        const int before = gFailed;
        check(*driver);
        std::printf("%s %s\n", gFailed == before ? "PASS" : "FAIL", name);
        std::fflush(stdout);
    }
    Application->Finalize();
    std::printf("%d passed, %d failed\n", gPassed, gFailed);
    driver->finish(gFailed);
    return gFailed;
}
