# What the Qt build adds to the project (included by the top CMakeLists.txt):
# the desktop files and icons, the tests that need a real Qt, the benchmarks
# and the Debian package.
add_subdirectory(assets)
if(BUILD_TESTING)
    add_subdirectory(tests)
endif()
add_subdirectory(bench)
include(Packaging)
