// What the Qt backend asks of a Linux desktop directly, beside Qt: the
// machine's font configuration with the program's own faces, and the X11
// icon name. Where the system has neither (macOS, say), these do nothing.
#include <string>
#include <sys/stat.h>
#include <dirent.h>
#if defined(PELOMAR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif
#if defined(PELOMAR_HAVE_XCB)
#include <cstdint>
#include <xcb/xcb.h>
#endif

#include "Native.h"
#include "toolkit/Unicode.h"
#include "toolkit/system/System.h"

namespace qtk {

// The program's own faces lie in its data folder beside the program
// (<prefix>/share/pelomar/fonts for <prefix>/bin/pelomar): they are added for
// this program alone, not to the machine's fonts, file by file: fontconfig
// keeps a cache of every folder it is given, and a user cannot write one in
// the system's cache folder, so it would write one into the user's home at
// every first start, and leave it there after the package is gone.
void loadFontConfiguration()
{
#if defined(PELOMAR_HAVE_FONTCONFIG)
    FcInit();
    std::string folder = ToUtf8(os::ProgramPath());
    folder.resize(folder.find_last_of('/') + 1);
    folder += "../share/pelomar/fonts/";
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string file = folder + entry->d_name;
            struct stat info {};
            if (entry->d_name[0] != '.' && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
        ::closedir(dir);
    }
#endif
}

void setX11IconName([[maybe_unused]] void* connection, [[maybe_unused]] unsigned window,
                    [[maybe_unused]] const String& name)
{
#if defined(PELOMAR_HAVE_XCB)
    if (!connection)
        return;
    std::string latin1;
    for (char16_t c : name)
        latin1 += static_cast<char>(c < 0x100 ? c : '?');
    auto* x = static_cast<xcb_connection_t*>(connection);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(latin1.size()), latin1.data());
    xcb_flush(x);
#endif
}

}  // namespace qtk
