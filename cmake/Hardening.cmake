# The hardening Debian's dpkg-buildflags gives its own packages, on the Linux
# builds: checked buffer functions (where the build optimises, which they
# need), a stack protector, and a read-only, eagerly bound relocation table.
# Left out under the sanitizers, which bring checks of their own.
option(PELOMAR_HARDEN "Build with Debian's hardening flags (Linux)" ON)
if(PELOMAR_HARDEN AND PELOMAR_TOOLKIT STREQUAL "qt" AND NOT PELOMAR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong
                        -Wformat -Werror=format-security)
    add_link_options(-Wl,-z,relro,-z,now)
endif()
