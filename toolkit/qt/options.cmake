# Qt, found once for the whole project (the backend, the tests and the
# benchmarks), before any target (included by the top CMakeLists.txt).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Widgets)
qt_standard_project_setup()
