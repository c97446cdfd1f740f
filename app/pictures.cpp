// Build tool: writes the picture as the program's own canvas draws it, at
// the device ratios the tests show it at, as <folder>/picture-<ratio>.png.
// The results are kept in tests/pictures (target pelomar_update_pictures
// writes them there); every platform's test holds what its screen shows
// against them.
#include <cstdio>
#include <string>
#include <vector>

#include "../diagram/Picture.h"
#include "../toolkit/Bitmap.h"
#include "PngFile.h"

namespace {
constexpr struct {
    double ratio;
    const char* name;
} kRatios[] = {{1.0, "1"}, {1.25, "1.25"}, {1.5, "1.5"}, {2.0, "2"}};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelomar_pictures FOLDER\n");
        return 2;
    }
    for (const auto& r : kRatios) {
        const TBitmap bitmap(picture::kSize, r.ratio, picture::Draw);
        const TSize d = bitmap.DeviceSize();
        const std::vector<std::uint32_t> pixels(bitmap.Bits(),
                                                bitmap.Bits() + static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height));
        const std::string path = std::string(argv[1]) + "/picture-" + r.name + ".png";
        if (!pngfile::Save(path, pngfile::Rgb(d.Width, d.Height, pixels))) {
            std::fprintf(stderr, "pelomar_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
