#include <cstdio>
#include <filesystem>

#include "BakedRoomMaterials.h"
#include "BakedRoomScene.h"

// The panels of docs/own-rooms.png: the fixture room baked, seen through the box's window
// from the turned camera at 400 x 300, in the cube-map form (cube-map.png) and in the
// pre-projected form (projected.png), each beside the room as real polygons turned over as
// that form turns the room of this cell (cube-map-polygons.png, projected-polygons.png).
// Usage, from the run directory: render_own_rooms <directory>
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    BakedRoomScene room(400, 300, out);
    const BakedRoomMaterials materials = showRoomSet(room.baked().string());
    const ComparisonCamera& camera = bakedRoomCameras()[1];
    room.polygonPicture(RoomForm::cubeMap, camera).save((out / "cube-map-polygons.png").string());
    room.mapped(materials.cubeMap, camera).save((out / "cube-map.png").string());
    room.polygonPicture(RoomForm::projected, camera).save((out / "projected-polygons.png").string());
    room.mapped(materials.projected, camera).save((out / "projected.png").string());
    std::printf("%s\n", camera.name.c_str());
    return 0;
}
