/*
 * Paints pictures in code and writes them as PNG files into one directory. generateTextures hands
 * painter functions to paint, which turns each into a square image; the helpers above it then save
 * that image, shrink it or join four of them into an atlas. Pictures without transparency go
 * through writeOpaque, while facades and cutouts call writePng directly to keep their alpha.
 */
#include "Textures.h"

#include "CutoutTextures.h"
#include "FacadeTextures.h"
#include "Image.h"
#include "Png.h"
#include "RoomTextures.h"
#include "SkyCube.h"

namespace {

// Side in pixels of each painted picture. The file names spell out 256, 64 and 16, so a new value
// here needs new names or new shrink factors.
constexpr int kSize = 256;

void writeOpaque(const std::string& directory, const std::string& name, const Image& image)
{
    writePng(directory + "/" + name, image, false);
}

// The 256 pixel original plus the 64 and 16 pixel copies of the same picture.
void writeRoomSizes(const std::string& directory, const std::string& stem, const Painter& painter)
{
    const Image full = paint(kSize, kSize, painter);
    // Both copies are shrunk from this one image instead of being painted again: 256 / 4 = 64 and
    // 256 / 16 = 16.
    writeOpaque(directory, stem + "_256.png", full);
    writeOpaque(directory, stem + "_64.png", shrink(full, 4));
    writeOpaque(directory, stem + "_16.png", shrink(full, 16));
}

// Four variants in a 2 x 2 atlas; the shader picks one quarter per room.
void writeVariants(const std::string& directory, const std::string& name, const std::vector<Painter>& painters)
{
    std::vector<Image> tiles;
    for (const Painter& painter : painters)
        tiles.push_back(paint(kSize, kSize, painter));
    // Two tiles a side make the atlas 512 x 512.
    writeOpaque(directory, name, atlas(tiles, 2));
}

}  // namespace

void generateTextures(const std::string& directory)
{
    writeRoomSizes(directory, "room_wall", stripedWallpaperWithPicture);
    writeRoomSizes(directory, "room_floor", oakPlanks);
    writeRoomSizes(directory, "room_ceiling", plasterWithRoundLamp);

    writeOpaque(directory, "other_wall_256.png", paint(kSize, kSize, tiledBathroomWall));
    writeOpaque(directory, "other_floor_256.png", paint(kSize, kSize, terracottaDiamonds));
    writeOpaque(directory, "other_ceiling_256.png", paint(kSize, kSize, woodSlatsWithSpots));
    writeOpaque(directory, "room_uniform_256.png", paint(kSize, kSize, formworkConcrete));

    writeVariants(directory, "room_wall_variants.png",
                  {stripedWallpaperWithPicture, blueWallpaperWithSideboard, paintedWallWithDoor, greenWallWithBookcase});
    writeVariants(directory, "room_floor_variants.png", {oakPlanks, carpetWithRug, checkerTiles, basketParquet});
    writeVariants(directory, "room_ceiling_variants.png",
                  {plasterWithRoundLamp, officeTilesWithLightPanel, beamsWithPendant, corniceWithSpots});

    writePng(directory + "/facade_brick.png", paint(kSize, kSize, brickFacade), true);
    writePng(directory + "/facade_office.png", paint(kSize, kSize, officeFacade), true);

    // Not writeVariants, which would drop the alpha that cuts out the figures.
    std::vector<Image> cutouts;
    for (const Painter& painter : std::vector<Painter>{standingPerson, pottedPlant, sofaAndFloorLamp, deskWithMonitor})
        cutouts.push_back(paint(kSize, kSize, painter));
    writePng(directory + "/room_cutouts.png", atlas(cutouts, 2), true);

    // The suffixes are Ogre's names for cube map faces; each selects the face and names its file,
    // such as sky_rt.png.
    for (const char* suffix : {"_rt", "_lf", "_up", "_dn", "_fr", "_bk"})
        writeOpaque(directory, std::string("sky") + suffix + ".png", skyCubeFace(suffix, kSize));
}
