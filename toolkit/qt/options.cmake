# Qt, found once for the whole project (the backend, the tests and the
# benchmarks), before any target (included by the top CMakeLists.txt).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Widgets)
qt_standard_project_setup()

# The environment of a test on Qt's headless platform: the offscreen screen
# of tests/offscreen-<screens>.json ("large": one 2400 x 1800 screen, so
# that the window need not shrink), a private runtime folder, and Qt's scale.
function(pelomar_headless_env out scale screens)
    set(runtime "${PROJECT_BINARY_DIR}/tests/xdg-runtime")
    file(MAKE_DIRECTORY "${runtime}")
    file(CHMOD "${runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${out} "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/offscreen-${screens}.json"
               "XDG_RUNTIME_DIR=${runtime}" "QT_SCALE_FACTOR=${scale}" PARENT_SCOPE)
endfunction()
