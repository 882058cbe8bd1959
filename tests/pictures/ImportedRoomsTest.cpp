#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BuildingRooms.h"
#include "FormRooms.h"
#include "common/ExtendedCatalogue.h"
#include "model/BuildingModel.h"

// Buildings whose facade coordinates are laid at import, drawn with the rooms that follow
// the facade, against real polygon rooms laid by the import's own division of the walls,
// from five cameras, with the round tower's measures.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = PICTURE_OUTPUT;
// Each camera: the edges at 0.95; the planes at the round tower's own 0.92, since up close a
// window's border in the polygon render lies a few pixels off the mapped one's and a plane
// meeting it there has no step in the mapped render to be found by. Over the cameras the
// planes are held at 0.95 as well.
const Agreement kLeast = {0.92, 0.95, 0.95};
const double kLeastMeanPlanes = 0.95;
const std::string kAtlasForm = "VT_DiffuseCube_FullyTexturedRooms_FollowingFacade";

struct Outline {
    std::vector<Ogre::Vector2> corners;  // (x, z), as walls() takes them
    float height;
};

// Walls round the outline and a flat roof of the given triangles, each face with its own
// vertices and normal.
struct Faces {
    std::vector<Ogre::Vector3> positions, normals;
};

void addQuad(Faces& faces, const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c, const Ogre::Vector3& d)
{
    const Ogre::Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
    for (const Ogre::Vector3& p : {a, b, c, a, c, d}) {
        faces.positions.push_back(p);
        faces.normals.push_back(n);
    }
}

// Walls facing out: the corners run clockwise in the (x, z) plane drawn with z up, so the
// outside is to the left of each edge there.
Faces walls(const Outline& outline)
{
    Faces faces;
    const size_t n = outline.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Ogre::Vector2 p = outline.corners[i], q = outline.corners[(i + 1) % n];
        const Ogre::Vector3 a(p.x, 0, p.y), b(q.x, 0, q.y);
        const Ogre::Vector3 up(0, outline.height, 0);
        addQuad(faces, a, b, b + up, a + up);
    }
    return faces;
}

// The L of the user who found the bent rooms: 24 x 18 m, 30 m high, centred on the origin,
// as glTF in metres with positions and normals only.
std::string lBuildingGltf(const fs::path& directory)
{
    const Outline outline{{{-12, -9}, {-12, 9}, {-2, 9}, {-2, -1}, {12, -1}, {12, -9}}, 30};
    Faces faces = walls(outline);
    const Ogre::Vector3 up(0, 30, 0);
    addQuad(faces, Ogre::Vector3(-12, 0, -1) + up, Ogre::Vector3(-12, 0, 9) + up, Ogre::Vector3(-2, 0, 9) + up,
            Ogre::Vector3(-2, 0, -1) + up);
    addQuad(faces, Ogre::Vector3(-12, 0, -9) + up, Ogre::Vector3(-12, 0, -1) + up, Ogre::Vector3(12, 0, -1) + up,
            Ogre::Vector3(12, 0, -9) + up);
    const size_t count = faces.positions.size();
    std::string bytes(count * 24, '\0');
    std::memcpy(&bytes[0], faces.positions.data(), count * 12);
    std::memcpy(&bytes[count * 12], faces.normals.data(), count * 12);
    const fs::path bin = directory / "l-building.bin";
    std::ofstream(bin, std::ios::binary) << bytes;
    std::ostringstream json;
    json << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
"meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}}]}],
"buffers": [{"uri": "l-building.bin", "byteLength": )" << bytes.size() << R"(}],
"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" << count * 12 << R"(},
                {"buffer": 0, "byteOffset": )" << count * 12 << R"(, "byteLength": )" << count * 12 << R"(}],
"accessors": [{"bufferView": 0, "componentType": 5126, "count": )" << count
         << R"(, "type": "VEC3", "min": [-12, 0, -9], "max": [12, 30, 9]},
              {"bufferView": 1, "componentType": 5126, "count": )" << count << R"(, "type": "VEC3"}]})";
    const fs::path gltf = directory / "l-building.gltf";
    std::ofstream(gltf) << json.str();
    return gltf.string();
}

// A 24-sided tower in centimetres, radius 10 m and 36 m high: each side 2.6 m wide, so rooms
// of the one round wall cross the bends. OBJ with a normal per face, or with none, as many
// exporters write it.
std::string faceted24TowerObj(const fs::path& directory, bool normals = true)
{
    Outline outline{{}, 3600};
    for (int i = 0; i < 24; ++i) {
        const double angle = 2 * M_PI * i / 24;
        outline.corners.emplace_back(float(1000 * std::cos(angle)), float(-1000 * std::sin(angle)));
    }
    Faces faces = walls(outline);
    for (int i = 0; i < 24; ++i) {
        const Ogre::Vector2 p = outline.corners[i], q = outline.corners[(i + 1) % 24];
        for (const Ogre::Vector3& v : {Ogre::Vector3(0, 3600, 0), Ogre::Vector3(p.x, 3600, p.y), Ogre::Vector3(q.x, 3600, q.y)}) {
            faces.positions.push_back(v);
            faces.normals.push_back(Ogre::Vector3::UNIT_Y);
        }
    }
    std::ostringstream obj;
    for (size_t i = 0; i < faces.positions.size(); ++i) {
        obj << "v " << faces.positions[i].x << " " << faces.positions[i].y << " " << faces.positions[i].z << "\n";
        if (normals)
            obj << "vn " << faces.normals[i].x << " " << faces.normals[i].y << " " << faces.normals[i].z << "\n";
    }
    for (size_t i = 0; i < faces.positions.size(); i += 3) {
        if (normals)
            obj << "f " << i + 1 << "//" << i + 1 << " " << i + 2 << "//" << i + 2 << " " << i + 3 << "//" << i + 3 << "\n";
        else
            obj << "f " << i + 1 << " " << i + 2 << " " << i + 3 << "\n";
    }
    const fs::path path = directory / (normals ? "tower-24-cm.obj" : "tower-24-cm-no-normals.obj");
    std::ofstream(path) << obj.str();
    return path.string();
}

}  // namespace

// Every facade-following form on the L and on the tower. The fully textured rooms, whose
// pictures are the polygon rooms' own textures, must agree as the round tower does. The
// other forms draw other pictures of rooms (furniture, baked light, night), whose edges the
// polygon rooms do not have: on average over the cameras they must still find most of the
// polygon rooms' planes (bent rooms found at most 0.64 of them, straight ones at least 0.8).
TEST(MappedAgainstPolygons, RoomsLaidAtImportAreStraightAndOfTheirSize)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(640, 480, (kOutputDir / "imported_rooms.log").string());
    const std::string buildings[] = {lBuildingGltf(kOutputDir), faceted24TowerObj(kOutputDir)};
    for (const std::string& file : buildings) {
        SCOPED_TRACE(file);
        const ImportedBuilding building = importBuilding(file);
        ASSERT_EQ(building.rooms, RoomSource::derivedFromFacades);
        const std::string name = fs::path(file).stem().string();
        const BuildingRooms rooms = createBuildingRooms(building, name, defaultRoomFrequencies);
        const std::vector<ComparisonCamera> cameras = buildingCameras(building);
        std::map<std::string, double> planes;
        for (const ComparisonCamera& camera : cameras) {
            SCOPED_TRACE(camera.name);
            PolygonPictures polygon = renderPolygonRooms(scene, rooms, camera);
            EXPECT_GT(polygon.region.count(), 2000u);
            const fs::path pictures = kOutputDir / (name + "." + camera.name);
            polygon.labels.save(pictures.string() + ".labels.png");
            polygon.polygon.save(pictures.string() + ".polygon.png");
            for (const MaterialEntry& form : followingFacadeMaterialRows()) {
                Ogre::Image mapped = renderMappedRooms(scene, rooms, form.materialName, camera);
                const Agreement agreement = measureAgreement(polygon.planes, polygon.polygon, mapped, polygon.region);
                std::printf("%-14s %-8s %-50s planes %.3f, edges %.3f / %.3f\n", name.c_str(), camera.name.c_str(),
                            form.materialName.c_str(), agreement.planes, agreement.polygonToMapped,
                            agreement.mappedToPolygon);
                planes[form.materialName] += agreement.planes / double(cameras.size());
                if (form.materialName != kAtlasForm)
                    continue;
                mapped.save(pictures.string() + ".following.png");
                edgeOverlay(luminanceEdges(polygon.polygon, kEdgeStep), luminanceEdges(mapped, kEdgeStep), polygon.region)
                    .save(pictures.string() + ".edges.png");
                edgeOverlay(polygon.planes, luminanceEdges(mapped, kPlaneMatchStep), polygon.region)
                    .save(pictures.string() + ".planes.png");
                EXPECT_TRUE(agreement.atLeast(kLeast))
                    << "planes " << agreement.planes << ", edges " << agreement.polygonToMapped << " / "
                    << agreement.mappedToPolygon << "; pictures in " << pictures.string() << ".*.png";
            }
        }
        for (const auto& [form, mean] : planes)
            EXPECT_GE(mean, form == kAtlasForm ? kLeastMeanPlanes : 0.75) << form << ": the planes found, mean over the cameras";
    }
}

// Every other facade-following form against polygon rooms drawn with its own pictures: each
// room cell's cube faces or pre-projected picture as the form picks and turns them, its
// lights, its curtain or blind and its cut-out at the form's depths (FormRooms.h). Each must
// agree as the fully textured rooms do with theirs, from every camera, on the L, the tower
// and the tower written without normals.
struct BuildingFile {
    const char* name;
    std::string (*write)(const fs::path& directory);
};

void PrintTo(const BuildingFile& file, std::ostream* out)
{
    *out << file.name;
}

class EveryForm : public testing::TestWithParam<BuildingFile> {};

TEST_P(EveryForm, AgreesWithPolygonRoomsInItsOwnPictures)
{
    const Agreement least = {0.95, 0.95, 0.95};
    fs::create_directories(kOutputDir);
    const std::string file = GetParam().write(kOutputDir);
    const std::string name = fs::path(file).stem().string();
    PictureScene scene(640, 480, (kOutputDir / (name + ".forms.log")).string());
    const ImportedBuilding building = importBuilding(file);
    ASSERT_EQ(building.rooms, RoomSource::derivedFromFacades);
    const BuildingRooms rooms = createBuildingRooms(building, name + ".forms", defaultRoomFrequencies);
    std::vector<std::pair<std::string, FormRooms>> forms;
    for (const MaterialEntry& form : followingFacadeMaterialRows()) {
        if (form.materialName != kAtlasForm)
            forms.emplace_back(form.materialName, createFormRooms(rooms, formLook(form.materialName),
                                                                  name + "." + form.materialName,
                                                                  defaultRoomFrequencies));
    }
    for (const ComparisonCamera& camera : buildingCameras(building)) {
        SCOPED_TRACE(camera.name);
        const PolygonPictures polygon = renderPolygonRooms(scene, rooms, camera);
        for (const auto& [material, formRooms] : forms) {
            SCOPED_TRACE(material);
            Ogre::Image own = renderFormRooms(scene, formRooms, polygon, camera);
            Ogre::Image mapped = renderMappedRooms(scene, rooms, material, camera);
            const PixelMask shown = shownPlanes(polygon.planes, own, polygon.region);
            const Agreement agreement = measureAgreement(shown, own, mapped, polygon.region);
            const double allPlanes = measureAgreement(polygon.planes, own, mapped, polygon.region).planes;
            std::printf("%-26s %-8s %-50s planes %.3f (of all %.3f), edges %.3f / %.3f\n", name.c_str(),
                        camera.name.c_str(), material.c_str(), agreement.planes, allPlanes, agreement.polygonToMapped,
                        agreement.mappedToPolygon);
            if (agreement.atLeast(least))
                continue;
            const std::string pictures = (kOutputDir / (name + "." + camera.name + "." + material)).string();
            own.save(pictures + ".polygon.png");
            mapped.save(pictures + ".mapped.png");
            edgeOverlay(luminanceEdges(own, kEdgeStep), luminanceEdges(mapped, kEdgeStep), polygon.region)
                .save(pictures + ".edges.png");
            edgeOverlay(shown, luminanceEdges(mapped, kPlaneMatchStep), polygon.region).save(pictures + ".planes.png");
            ADD_FAILURE() << "planes " << agreement.planes << ", edges " << agreement.polygonToMapped << " / "
                          << agreement.mappedToPolygon << "; pictures in " << pictures << ".*.png";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BuildingsLaidAtImport, EveryForm,
    testing::Values(BuildingFile{"L", [](const fs::path& d) { return lBuildingGltf(d); }},
                    BuildingFile{"Tower", [](const fs::path& d) { return faceted24TowerObj(d); }},
                    BuildingFile{"TowerWithoutNormals",
                                 [](const fs::path& d) { return faceted24TowerObj(d, false); }}),
    [](const testing::TestParamInfo<BuildingFile>& info) { return std::string(info.param.name); });
