#include <cstdio>
#include <cstring>
#include <filesystem>

#include "PictureMeasures.h"
#include "PictureScene.h"

// Usage, from the run directory:
//   render_pictures references <directory>   every reference view, <view>.png at 320 x 240
//   render_pictures comparison <directory>   per comparison camera NN_polygoned.png,
//                                            NN_mapped.png and NN_difference.png at 400 x 300
int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "references") != 0 && std::strcmp(argv[1], "comparison") != 0)) {
        std::fprintf(stderr, "usage: %s references|comparison <directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    if (std::strcmp(argv[1], "references") == 0) {
        PictureScene scene(320, 240, (out / "render_pictures.log").string());
        for (const PictureView& view : referenceViews()) {
            scene.render(view).save((out / (view.name + ".png")).string());
            std::printf("%s.png\n", view.name.c_str());
        }
        return 0;
    }
    PictureScene scene(400, 300, (out / "render_pictures.log").string());
    const std::vector<ComparisonCamera> cameras = comparisonCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        Ogre::Image polygoned = scene.render(polygonedBuilding(cameras[i]));
        Ogre::Image mapped = scene.render(mappedBuilding(cameras[i]));
        char stem[16];
        std::snprintf(stem, sizeof stem, "%02zu_", i);
        polygoned.save((out / (stem + std::string("polygoned.png"))).string());
        mapped.save((out / (stem + std::string("mapped.png"))).string());
        differenceImage(polygoned, mapped, 2.0f).save((out / (stem + std::string("difference.png"))).string());
        std::printf("%s%s\n", stem, cameras[i].name.c_str());
    }
    return 0;
}
