# What the web build adds to the project (included by the top
# CMakeLists.txt): the page's tests in the browsers.
if(BUILD_TESTING)
    add_subdirectory(tests/web)
endif()
