// Measures the rooms' pictures along the edges where their planes meet: every room form on
// the round tower from three distances, with the materials' own mip levels and with full
// chains, each against a 16 x supersampled render of the same view (RoomEdges.h). Prints
// one line per form, chain and distance; with an output folder, writes the pictures with
// their edge pixels marked.
//
//   room_edge_errors [OUTPUT_FOLDER]     (from the run directory)
#include <OgreMaterialManager.h>
#include <cstdio>
#include <filesystem>
#include <map>

#include "RoomEdges.h"

namespace {

struct Form {
    const char* material;
    bool followsFacade;
};

const Form kForms[] = {
    {"VT_DiffuseCube_FullyTexturedRooms", false},
    {"VT_DiffuseCube_VariationTexturedRooms", false},
    {"VT_DiffuseCube_UniformTexturedRooms", false},
    {"VT_DiffuseCube_CeilingTexturedRooms", false},
    {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane", false},
    {"VT_DiffuseCube_FullyTexturedRooms_DisplacedWalls", false},
    {"VT_DiffuseCube_CubeMapRooms", false},
    {"VT_DiffuseCube_ProjectedRoomImages", false},
    {"VT_DiffuseCube_DepthLayers", false},
    {"VT_NightRooms", false},
    {"VT_NightRooms_DepthLayers", false},
    {"VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", true},
    {"VT_DiffuseCube_CubeMapRooms_FollowingFacade", true},
    {"VT_DiffuseCube_ProjectedRoomImages_FollowingFacade", true},
    {"VT_DiffuseCube_DepthLayers_FollowingFacade", true},
    {"VT_NightRooms_FollowingFacade", true},
    {"VT_NightRooms_DepthLayers_FollowingFacade", true},
};

struct Distance {
    const char* name;
    float fromWall;  // from the tower's corner facing +z
};
const Distance kDistances[] = {{"close", 0.12f}, {"middle", 0.4f}, {"far", 1.5f}};

const int kWidth = 320, kHeight = 240, kFactor = 4;

}  // namespace

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "";
    if (!output.empty())
        std::filesystem::create_directories(output);
    MaterialRenderer renderer = startMaterialRenderer(kWidth, kHeight, "room_edge_errors.log");
    showMesh(renderer, "RoundTower.mesh");
    for (const Form& form : kForms)
        Ogre::MaterialManager::getSingleton().getByName(form.material)->load();

    std::map<std::string, PixelMask> masks;
    std::printf("form,frame,chain,distance,edge_pixels,mean_error,dash_share\n");
    for (const char* chain : {"own", "full"}) {
        if (std::string(chain) == "full")
            useFullMipChains();
        for (const Distance& distance : kDistances) {
            lookAtRoundTower(renderer, distance.fromWall);
            for (const Form& form : kForms) {
                const std::string maskMaterial =
                    readsRoomAtlas(form.material)
                        ? form.material
                        : (form.followsFacade ? kForms[11].material : kForms[0].material);
                const std::string key = maskMaterial + "@" + distance.name;
                useMaterial(renderer, form.material);
                if (!masks.count(key))
                    masks.emplace(key, roomEdges(renderer, maskMaterial, kFactor));
                const PixelMask& edges = masks.at(key);
                Ogre::Image rendered = renderImage(renderer);
                Ogre::Image reference = renderSupersampled(renderer, kFactor);
                const EdgeError error = edgeError(rendered, reference, edges);
                std::printf("%s,%s,%s,%s,%zu,%.2f,%.4f\n", form.material, form.followsFacade ? "facade" : "object",
                            chain, distance.name, error.pixels, error.meanError, error.dashShare);
                std::fflush(stdout);
                if (!output.empty()) {
                    const std::string stem = output + "/" + form.material + "_" + chain + "_" + distance.name;
                    edgeErrorImage(rendered, reference, edges).save(stem + "_edges.png");
                    rendered.save(stem + ".png");
                    reference.save(stem + "_reference.png");
                }
            }
        }
    }
    stopMaterialRenderer(renderer);
    return 0;
}
