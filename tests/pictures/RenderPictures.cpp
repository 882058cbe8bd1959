/*
 * Command-line tool that renders one of four sets of pictures into a directory as PNG files and
 * prints progress to standard output. The arguments are checked before anything is created; then
 * the chosen mode starts a single PictureScene, sends its views through it one after another and
 * saves each result. The views come from PictureScene.cpp, and only the comparison mode also
 * computes a picture from two renders.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "PictureMeasures.h"
#include "PictureScene.h"
#include "common/ExtendedCatalogue.h"

// Usage, from the run directory:
//   render_pictures references <directory>   every reference view, <view>.png at 320 x 240
//   render_pictures comparison <directory>   per comparison camera NN_polygoned.png,
//                                            NN_mapped.png and NN_difference.png at 400 x 300
//   render_pictures extended <directory>     BoxHigh.mesh with the fully textured rooms (row 13),
//                                            then with each extended material, NN_<material>.png
//                                            at 400 x 300 from one camera
//   render_pictures round-tower <directory>  the round tower from one camera at 400 x 300:
//                                            object-space.png, following.png, polygons.png
int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only when it exists.
    const bool known = argc == 3 && (std::strcmp(argv[1], "references") == 0 ||
                                     std::strcmp(argv[1], "comparison") == 0 || std::strcmp(argv[1], "extended") == 0 ||
                                     std::strcmp(argv[1], "round-tower") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: %s references|comparison|extended|round-tower <directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    // Must precede the scene, whose log file goes into this directory.
    std::filesystem::create_directories(out);
    if (std::strcmp(argv[1], "references") == 0) {
        // The size must match the reference test, which rejects a reference of another size. The
        // test also fails on any file in its reference directory that no view is named after, so
        // the log must not end up there.
        PictureScene scene(320, 240, (out / "render_pictures.log").string());
        for (const PictureView& view : referenceViews()) {
            scene.render(view).save((out / (view.name + ".png")).string());
            std::printf("%s.png\n", view.name.c_str());
        }
        return 0;
    }
    // Shared by the three other modes; the references mode has returned by now, so two scenes
    // never exist together.
    PictureScene scene(400, 300, (out / "render_pictures.log").string());
    if (std::strcmp(argv[1], "round-tower") == 0) {
        // Entry 1 is "tower-turned", which sees the tower from the side and slightly above.
        const ComparisonCamera camera = roundTowerCameras()[1];
        scene.render(roundTowerObjectSpace(camera)).save((out / "object-space.png").string());
        scene.render(roundTowerFollowingFacade(camera)).save((out / "following.png").string());
        // Composed side by side so that each window shows only its own room, as in following.png;
        // false keeps the tower's own look.
        scene.renderPolygonRoundTower(polygonRoundTower(camera), false).save((out / "polygons.png").string());
        std::printf("%s\n", camera.name.c_str());
        return 0;
    }
    if (std::strcmp(argv[1], "extended") == 0) {
        const ComparisonCamera corner = comparisonCameras()[1];
        // Only the material name of this view is used. Being first it gets the number 00, and the
        // extended materials follow from 01.
        std::vector<std::string> materials = {mappedBuildingWithCatalogueRooms(corner).material};
        for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
            materials.push_back(entry.materialName);
        for (size_t i = 0; i < materials.size(); ++i) {
            char file[256];
            // A name too long for the buffer is cut at 255 characters, not written past its end.
            std::snprintf(file, sizeof file, "%02zu_%s.png", i, materials[i].c_str());
            scene.render({materials[i], "BoxHigh.mesh", materials[i], corner.eye, corner.target}).save((out / file).string());
            std::printf("%s\n", file);
        }
        return 0;
    }
    const std::vector<ComparisonCamera> cameras = comparisonCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        Ogre::Image polygoned = scene.render(polygonedBuilding(cameras[i]));
        Ogre::Image mapped = scene.render(mappedBuilding(cameras[i]));
        char stem[16];
        std::snprintf(stem, sizeof stem, "%02zu_", i);
        polygoned.save((out / (stem + std::string("polygoned.png"))).string());
        mapped.save((out / (stem + std::string("mapped.png"))).string());
        // Gain 2 makes faint differences easier to see: 0.1 shows as 0.2, and anything from 0.5 up
        // is at full brightness.
        differenceImage(polygoned, mapped, 2.0f).save((out / (stem + std::string("difference.png"))).string());
        std::printf("%s%s\n", stem, cameras[i].name.c_str());
    }
    return 0;
}
