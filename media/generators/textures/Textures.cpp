#include "Textures.h"

#include <Ogre.h>

#include "rooms/CubeFaces.h"
#include "CutoutTextures.h"
#include "FacadeTextures.h"
#include "Image.h"
#include "NightSky.h"
#include "PngFile.h"
#include "ProjectedRoomImages.h"
#include "RoomCubeMaps.h"
#include "RoomInteriors.h"
#include "RoomTextures.h"
#include "SkyCube.h"
#include "WindowDressing.h"

namespace {

constexpr int kSize = 256;

void writeOpaque(const std::string& directory, const std::string& name, const Image& image)
{
    writePng(directory + "/" + name, image, false);
}

// A room's wall, floor and ceiling side by side, so the shader reaches all three with one
// texture fetch (a software rasteriser runs every fetch of a branching shader on every pixel).
Image roomSurfaces(const Painter& wall, const Painter& floor, const Painter& ceiling)
{
    return atlas({paint(kSize, kSize, wall), paint(kSize, kSize, floor), paint(kSize, kSize, ceiling)}, 3);
}

Image tileOf(const Image& sheet, int index)
{
    Image tile{kSize, kSize, {}};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            tile.pixels.push_back(sheet.pixels[static_cast<size_t>(y) * sheet.width + index * kSize + x]);
    return tile;
}

}  // namespace

// The engine writes the files through its PNG codec, the STBI plugin; it needs no render
// system. The log stays quiet and writes no file.
void generateTextures(const std::string& directory)
{
    Ogre::LogManager logManager;
    logManager.createLog("vantorel_media.log", true, false, true);
    Ogre::Root root("", "", "");
    root.loadPlugin(OGRE_PLUGIN_DIR "/Codec_STBI");

    // The 256 pixel originals and the 64 and 16 pixel copies of the same pictures.
    const Image rooms = roomSurfaces(stripedWallpaperWithPicture, oakPlanks, plasterWithRoundLamp);
    writeOpaque(directory, "room_surfaces_256.png", rooms);
    writeOpaque(directory, "room_surfaces_64.png", shrink(rooms, 4));
    writeOpaque(directory, "room_surfaces_16.png", shrink(rooms, 16));
    // The same pictures one by one, for the polygon building's real rooms and ceiling-only rows.
    writeOpaque(directory, "room_wall_256.png", tileOf(rooms, 0));
    writeOpaque(directory, "room_floor_256.png", tileOf(rooms, 1));
    writeOpaque(directory, "room_ceiling_256.png", tileOf(rooms, 2));

    writeOpaque(directory, "other_surfaces_256.png",
                roomSurfaces(tiledBathroomWall, terracottaDiamonds, woodSlatsWithSpots));
    writeOpaque(directory, "room_uniform_256.png", paint(kSize, kSize, formworkConcrete));

    // Four variants of each kind: one column per variant, rows wall, floor, ceiling.
    std::vector<Image> variants;
    for (const Painter& painter : std::vector<Painter>{
             stripedWallpaperWithPicture, blueWallpaperWithSideboard, paintedWallWithDoor, greenWallWithBookcase,
             oakPlanks, carpetWithRug, checkerTiles, basketParquet,
             plasterWithRoundLamp, officeTilesWithLightPanel, beamsWithPendant, corniceWithSpots})
        variants.push_back(paint(kSize, kSize, painter));
    writeOpaque(directory, "room_surface_variants.png", atlas(variants, 4));

    writePng(directory + "/facade_brick.png", paint(kSize, kSize, brickFacade), true);
    writePng(directory + "/facade_office.png", paint(kSize, kSize, officeFacade), true);

    std::vector<Image> cutouts;
    for (const Painter& painter : std::vector<Painter>{standingPerson, pottedPlant, sofaAndFloorLamp, deskWithMonitor})
        cutouts.push_back(paint(kSize, kSize, painter));
    writePng(directory + "/room_cutouts.png", atlas(cutouts, 2), true);

    for (const char* suffix : kCubeFaceSuffixes)
        writeOpaque(directory, std::string("sky") + suffix + ".png", skyCubeFace(suffix, kSize));

    // The other room forms: whole rooms with baked light, as cube maps and as head-on
    // pictures (as wide as a room at the default frequencies), and what hangs at their glass.
    for (const char* suffix : kCubeFaceSuffixes)
        writeOpaque(directory, std::string("room_cubes") + suffix + ".png", roomCubeFace(suffix, kSize));
    std::vector<Image> pictures;
    for (int kind = 0; kind < kRoomInteriorKinds; ++kind)
        pictures.push_back(projectedRoomImage(kind, 2 * kSize, 3 * kSize / 4));
    writeOpaque(directory, "room_images.png", atlas(pictures, 2));
    // The layered rooms' cut-outs as above, with the curtain and the blind in a third column.
    writePng(directory + "/room_layers.png",
             atlas({cutouts[0], cutouts[1], paint(kSize, kSize, curtainPanel), cutouts[2], cutouts[3],
                    paint(kSize, kSize, slattedBlind)},
                   3),
             true);
    for (const char* suffix : kCubeFaceSuffixes)
        writeOpaque(directory, std::string("night_sky") + suffix + ".png", nightSkyCubeFace(suffix, kSize));
}
