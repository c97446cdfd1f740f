// Build tool: writes the icon images as <folder>/<size>.png, and the Windows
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
    for (int size : kAppIconSizes) {
        const std::string path = folder + "/" + std::to_string(size) + ".png";
        if (!pngfile::Save(path, MakeIconPng(size))) {
            std::fprintf(stderr, "pelomar_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!pngfile::Save(folder + "/pelomar.ico", MakeIconFile())) {
        std::fprintf(stderr, "pelomar_icons: cannot write %s/pelomar.ico\n", folder.c_str());
        return 1;
    }
    return 0;
}
