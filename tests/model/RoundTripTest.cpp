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

// A tower with facade coordinates and tangents of its own, made by the engine from a
// round tower whose rooms were laid at import.
Ogre::MeshPtr towerWithFacadeCoordinates(const fs::path& directory)
{
    writeFile(directory / "tower.obj", roundTowerObj(24));
    return createBuildingMesh("RoundTrip/Source", importBuilding((directory / "tower.obj").string()));
}

}  // namespace

// The tower written to glTF by the exporter and read back as the user's building keeps its
// facade coordinates exactly and draws the same picture with every room form.
TEST(BuildingRoundTrip, ATowerExportedToGltfAndReadBackDrawsTheSamePictures)
{
    const fs::path directory = fs::temp_directory_path() / ("building-round-trip-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    MaterialRenderer renderer = startMaterialRenderer(320, 240, (directory / "round_trip.log").string());
    // The engine's exceptions are read while the engine still exists.
    try {
        Ogre::MeshPtr source = towerWithFacadeCoordinates(directory);
        const RawModel raw = readOgreMesh(*source);
        ASSERT_TRUE(raw.hasFacadeCoordinates);
        exportGeometry(raw.geometry, directory / "tower.glb", "glb2");
        const ImportedBuilding back = importBuilding((directory / "tower.glb").string());
        EXPECT_EQ(back.rooms, RoomSource::fileCoordinates);
        // Corner by corner: the reader joins vertices that agree in everything.
        ASSERT_EQ(back.geometry.indices.size(), raw.geometry.indices.size());
        for (size_t i = 0; i < raw.geometry.indices.size(); ++i) {
            const std::uint32_t a = raw.geometry.indices[i], b = back.geometry.indices[i];
            ASSERT_LT(back.geometry.positions[b].distance(raw.geometry.positions[a]), 1e-6f) << i;
            ASSERT_LT(back.geometry.facadeCoordinates[b].distance(raw.geometry.facadeCoordinates[a]), 1e-5f) << i;
        }
        createBuildingMesh("RoundTrip/Back", back);

        std::vector<std::string> materials = {"VT_DiffuseCube_FullyTexturedRooms"};
        for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
            materials.push_back(entry.materialName);
        const Ogre::AxisAlignedBox bounds = source->getBounds();
        const Ogre::Vector3 target = bounds.getCenter();
        const Ogre::Vector3 eye = target + Ogre::Vector3(0.8f, 0.3f, 0.9f) * bounds.getSize().length();
        for (const std::string& material : materials) {
            SCOPED_TRACE(material);
            Ogre::Image pictures[2];
            int i = 0;
            for (const char* mesh : {"RoundTrip/Source", "RoundTrip/Back"}) {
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
    } catch (const Ogre::Exception& error) {
        ADD_FAILURE() << error.getFullDescription();
    }
    stopMaterialRenderer(renderer);
    fs::remove_all(directory);
}
