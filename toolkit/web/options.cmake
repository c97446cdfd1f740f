# How everything of the web build is compiled and linked, before any target
# is made (included by the top CMakeLists.txt for PELOMAR_TOOLKIT=web).
# Exceptions on: a fault that escapes a handler reaches the crash box.
# JavaScript's: the program compiled to JavaScript (for browsers without
# WebAssembly) cannot carry WebAssembly's, the conformance suite's
# suspending driver (Asyncify) cannot take them in this emscripten, and
# the instructions this emscripten emits for them are the old ones that
# Firefox warns it will drop. "wasm" is kept to measure them by.
set(PELOMAR_WEB_EXCEPTIONS js CACHE STRING "Exceptions in the web build: js (emscripten's) or wasm (WebAssembly's)")
if(PELOMAR_WEB_EXCEPTIONS STREQUAL "wasm")
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
    set(PELOMAR_NO_SUITES ON)  # their suspending driver cannot take these
else()
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
endif()
# How every program of the page is linked: a factory the page calls
# (tests/web and toolkit/web/page.html), for the browser only, started
# by the page, its memory able to grow, no file system.
set(PELOMAR_WEB_PROGRAM -sMODULARIZE=1 -sENVIRONMENT=web -sINVOKE_RUN=0 -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['callMain','stringToUTF16']")
# memset and memcpy as single instructions: filling and copying the
# picture's pixels is most of drawing it.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
# Float to integer conversions as single instructions (every pixel's
# coverage is one), where they would otherwise be range checks around a
# trapping one. The same browsers have both (Safari 15, Chrome 75,
# Firefox 64).
add_compile_options(-mnontrapping-fptoint)
add_link_options(-mnontrapping-fptoint)
# This emscripten turns inlining off wherever it optimises for size (-Os
# brings -fno-inline-functions): every accessor and one-line template
# of the standard library becomes a call, and the browser runs the
# start-up in its quick first compilation, where calls are dear. On
# again it costs the page about 9 KiB; the small allocator gives back 10.
add_compile_options(-finline-functions)
add_link_options(-sMALLOC=emmalloc)
