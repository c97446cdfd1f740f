# What the Windows build adds to the project (included by the top
# CMakeLists.txt): its tests under Wine and its benchmarks.
if(BUILD_TESTING)
    add_subdirectory(tests/win32)
endif()
add_subdirectory(bench/win32)
