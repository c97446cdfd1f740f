// Build tool: writes the icon images as <folder>/<size>.png (the web app's
// too, and its maskable one as <folder>/<size>-maskable.png), and the Windows
// icon file of all fifteen images as <folder>/pelomar.ico. The results are
// kept in assets/icons (target pelomar_update_icons writes them there).
#include <cstdio>
#include <string>

#include "AppIcon.h"
#include "IconFile.h"
#include "PngFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelomar_icons FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto save = [&folder](const std::string& name, const std::vector<std::uint8_t>& png) {
        const std::string path = folder + "/" + name;
        if (pngfile::Save(path, png))
            return true;
        std::fprintf(stderr, "pelomar_icons: cannot write %s\n", path.c_str());
        return false;
    };
    for (int size : kAppIconSizes)
        if (!save(std::to_string(size) + ".png", MakeIconPng(size)))
            return 1;
    for (int size : kWebIconSizes)
        if (!save(std::to_string(size) + ".png", MakeIconPng(size)))
            return 1;
    if (!save(std::to_string(kMaskableIconSize) + "-maskable.png", MakeMaskableIconPng(kMaskableIconSize)))
        return 1;
    if (!pngfile::Save(folder + "/pelomar.ico", MakeIconFile())) {
        std::fprintf(stderr, "pelomar_icons: cannot write %s/pelomar.ico\n", folder.c_str());
        return 1;
    }
    return 0;
}
