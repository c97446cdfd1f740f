// Build tool: writes the icon images as <folder>/<size>.png, and the Windows
// icon file of all fifteen images as <folder>/pelomar.ico. The results are
// kept in assets/icons (target pelomar_update_icons writes them there).
#include <cstdio>
#include <string>

#include "AppIcon.h"
#include "IconFile.h"

namespace {
bool save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelomar_icons FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int size : kAppIconSizes) {
        const std::string path = folder + "/" + std::to_string(size) + ".png";
        if (!save(path, MakeIconPng(size))) {
            std::fprintf(stderr, "pelomar_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!save(folder + "/pelomar.ico", MakeIconFile())) {
        std::fprintf(stderr, "pelomar_icons: cannot write %s/pelomar.ico\n", folder.c_str());
        return 1;
    }
    return 0;
}
