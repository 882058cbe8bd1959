#include <gtest/gtest.h>

#include <sstream>

#include "BuildingFiles.h"
#include "MaterialRenderer.h"
#include "demo/ExtendedCatalogue.h"
#include "model/BuildingMesh.h"
#include "model/ImportParts.h"

namespace fs = std::filesystem;
using namespace buildingFiles;

namespace {

// Share of pixels whose colour differs by more than a few levels.
float differingShare(const Ogre::Image& a, const Ogre::Image& b)
{
    size_t differing = 0;
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            const Ogre::ColourValue ca = a.getColourAt(x, y, 0), cb = b.getColourAt(x, y, 0);
            if (std::abs(ca.r - cb.r) > 6 / 255.0f || std::abs(ca.g - cb.g) > 6 / 255.0f || std::abs(ca.b - cb.b) > 6 / 255.0f)
                ++differing;
        }
    }
    return float(differing) / float(a.getWidth() * a.getHeight());
}

// A tower as the program draws it beside the same tower exported to glTF and read back.
struct RoundTripSource {
    const char* what;
    std::string meshName; // drawn as it is
    RawModel raw;         // exported
};

// The built-in round tower, its file read through the resource system as the program loads
// it: facade coordinates in set 1, tangents along them.
RoundTripSource builtInTower()
{
    const std::string name = "RoundTower.mesh";
    const std::string bytes = Ogre::ResourceGroupManager::getSingleton()
                                  .openResource(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)
                                  ->getAsString();
    return {"the built-in round tower", name, readOgreMeshFile(bytes.data(), bytes.size(), name)};
}

// A round tower whose rooms were laid at import, made a mesh with tangents by the engine.
RoundTripSource towerWithRoomsLaidAtImport(const fs::path& directory)
{
    writeFile(directory / "tower.obj", roundTowerObj(24));
    Ogre::MeshPtr mesh = createBuildingMesh("RoundTrip/Laid", importBuilding((directory / "tower.obj").string()));
    return {"a tower with rooms laid at import", mesh->getName(), readOgreMesh(*mesh)};
}

}  // namespace

// The tower written to glTF by the exporter and read back as the user's building keeps its
// facade coordinates exactly and draws the same picture with every room form.
TEST(BuildingRoundTrip, ATowerExportedToGltfAndReadBackDrawsTheSamePictures)
{
    const fs::path directory = fs::temp_directory_path() / ("building-round-trip-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    MaterialRenderer renderer = startMaterialRenderer(320, 240, (directory / "round_trip.log").string());
    std::vector<std::string> materials = {"VT_DiffuseCube_FullyTexturedRooms"};
    for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
        materials.push_back(entry.materialName);
    // The engine's exceptions are read while the engine still exists.
    try {
        const RoundTripSource sources[] = {builtInTower(), towerWithRoomsLaidAtImport(directory)};
        int serial = 0;
        for (const RoundTripSource& source : sources) {
            SCOPED_TRACE(source.what);
            const RawModel& raw = source.raw;
            ASSERT_TRUE(raw.hasFacadeCoordinates);
            const fs::path glb = directory / ("tower" + std::to_string(serial) + ".glb");
            exportGeometry(raw.geometry, glb, "glb2");
            const ImportedBuilding back = importBuilding(glb.string());
            EXPECT_EQ(back.rooms, RoomSource::fileCoordinates);
            // Corner by corner: the exporter joins vertices that agree in everything.
            ASSERT_EQ(back.geometry.indices.size(), raw.geometry.indices.size());
            for (size_t i = 0; i < raw.geometry.indices.size(); ++i) {
                const std::uint32_t a = raw.geometry.indices[i], b = back.geometry.indices[i];
                ASSERT_LT(back.geometry.positions[b].distance(raw.geometry.positions[a]), 1e-6f) << i;
                ASSERT_LT(back.geometry.facadeCoordinates[b].distance(raw.geometry.facadeCoordinates[a]), 1e-5f) << i;
            }
            const std::string backName = "RoundTrip/Back" + std::to_string(serial++);
            createBuildingMesh(backName, back);

            const Ogre::AxisAlignedBox bounds =
                Ogre::MeshManager::getSingleton()
                    .load(source.meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)
                    ->getBounds();
            const Ogre::Vector3 target = bounds.getCenter();
            const Ogre::Vector3 eye = target + Ogre::Vector3(0.8f, 0.3f, 0.9f) * bounds.getSize().length();
            for (const std::string& material : materials) {
                SCOPED_TRACE(material);
                Ogre::Image pictures[2];
                int i = 0;
                for (const std::string& mesh : {source.meshName, backName}) {
                    showMesh(renderer, mesh);
                    useMaterial(renderer, material);
                    lookAt(renderer, eye, target);
                    pictures[i++] = renderImage(renderer);
                }
                EXPECT_LT(differingShare(pictures[0], pictures[1]), 0.002f);
                // Not two empty pictures alike: the tower fills a good part of them.
                Ogre::Image background = pictures[0];
                for (size_t y = 0; y < background.getHeight(); ++y)
                    for (size_t x = 0; x < background.getWidth(); ++x)
                        background.setColourAt(pictures[0].getColourAt(0, 0, 0), x, y, 0);
                EXPECT_GT(differingShare(pictures[0], background), 0.1f);
            }
        }
    } catch (const Ogre::Exception& error) {
        ADD_FAILURE() << error.getFullDescription();
    }
    stopMaterialRenderer(renderer);
    fs::remove_all(directory);
}
