#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BuildingRooms.h"
#include "FormComparison.h"
#include "FormThresholds.h"
#include "common/ExtendedCatalogue.h"
#include "model/BuildingModel.h"

// Buildings whose facade coordinates are laid at import, drawn with the rooms that follow
// the facade, against real polygon rooms laid by the import's own division of the walls,
// from five cameras, with the round tower's measures.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = PICTURE_OUTPUT;
const std::string kAtlasForm = kAtlasFollowingFacade;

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
// as glTF in metres with positions and normals, or positions alone (drawn flat, the format
// says).
std::string lBuildingGltf(const fs::path& directory, bool withNormals)
{
    const Outline outline{{{-12, -9}, {-12, 9}, {-2, 9}, {-2, -1}, {12, -1}, {12, -9}}, 30};
    Faces faces = walls(outline);
    const Ogre::Vector3 up(0, 30, 0);
    addQuad(faces, Ogre::Vector3(-12, 0, -1) + up, Ogre::Vector3(-12, 0, 9) + up, Ogre::Vector3(-2, 0, 9) + up,
            Ogre::Vector3(-2, 0, -1) + up);
    addQuad(faces, Ogre::Vector3(-12, 0, -9) + up, Ogre::Vector3(-12, 0, -1) + up, Ogre::Vector3(12, 0, -1) + up,
            Ogre::Vector3(12, 0, -9) + up);
    const size_t count = faces.positions.size();
    std::string bytes(count * (withNormals ? 24 : 12), '\0');
    std::memcpy(&bytes[0], faces.positions.data(), count * 12);
    if (withNormals)
        std::memcpy(&bytes[count * 12], faces.normals.data(), count * 12);
    const std::string name = withNormals ? "l-building" : "l-building-no-normals";
    std::ofstream(directory / (name + ".bin"), std::ios::binary) << bytes;
    std::ostringstream json;
    json << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
"meshes": [{"primitives": [{"attributes": {"POSITION": 0)" << (withNormals ? R"(, "NORMAL": 1)" : "") << R"(}}]}],
"buffers": [{"uri": ")" << name << R"(.bin", "byteLength": )" << bytes.size() << R"(}],
"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" << count * 12 << "}";
    if (withNormals)
        json << R"(, {"buffer": 0, "byteOffset": )" << count * 12 << R"(, "byteLength": )" << count * 12 << "}";
    json << R"(],
"accessors": [{"bufferView": 0, "componentType": 5126, "count": )" << count
         << R"(, "type": "VEC3", "min": [-12, 0, -9], "max": [12, 30, 9]})";
    if (withNormals)
        json << R"(, {"bufferView": 1, "componentType": 5126, "count": )" << count << R"(, "type": "VEC3"})";
    json << "]}";
    const fs::path gltf = directory / (name + ".gltf");
    std::ofstream(gltf) << json.str();
    return gltf.string();
}

// How a tower's file gives its normals.
enum class TowerNormals { perFace, smoothAcrossFacets, none };

// A 24-sided tower in centimetres, radius 10 m and 36 m high: each side 2.6 m wide, so rooms
// of the one round wall cross the bends. OBJ with a normal per face, with the normals an
// exporter smooths round the tower (each corner's pointing out from the axis), or with none.
std::string faceted24TowerObj(const fs::path& directory, TowerNormals given)
{
    Outline outline{{}, 3600};
    for (int i = 0; i < 24; ++i) {
        const double angle = 2 * M_PI * i / 24;
        outline.corners.emplace_back(float(1000 * std::cos(angle)), float(-1000 * std::sin(angle)));
    }
    Faces faces = walls(outline);
    if (given == TowerNormals::smoothAcrossFacets) {
        for (size_t i = 0; i < faces.positions.size(); ++i)
            faces.normals[i] = Ogre::Vector3(faces.positions[i].x, 0, faces.positions[i].z).normalisedCopy();
    }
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
        if (given != TowerNormals::none)
            obj << "vn " << faces.normals[i].x << " " << faces.normals[i].y << " " << faces.normals[i].z << "\n";
    }
    for (size_t i = 0; i < faces.positions.size(); i += 3) {
        obj << "f";
        for (size_t k = i + 1; k <= i + 3; ++k)
            obj << " " << k << (given != TowerNormals::none ? "//" + std::to_string(k) : "");
        obj << "\n";
    }
    const char* names[] = {"tower-24-cm", "tower-24-cm-smooth", "tower-24-cm-no-normals"};
    const fs::path path = directory / (std::string(names[int(given)]) + ".obj");
    std::ofstream(path) << obj.str();
    return path.string();
}

// A kiosk 3.2 m square and one storey high, in metres, written without normals: one room
// behind each facade, so some facades' rooms have no curtain or no cut-out at all.
std::string kioskObj(const fs::path& directory)
{
    const Outline outline{{{-1.6f, -1.6f}, {-1.6f, 1.6f}, {1.6f, 1.6f}, {1.6f, -1.6f}}, 3};
    const Faces faces = walls(outline);
    std::ostringstream obj;
    for (const Ogre::Vector3& p : faces.positions)
        obj << "v " << p.x << " " << p.y << " " << p.z << "\n";
    for (size_t i = 0; i < faces.positions.size(); i += 3)
        obj << "f " << i + 1 << " " << i + 2 << " " << i + 3 << "\n";
    obj << "v -1.6 3 -1.6\nv -1.6 3 1.6\nv 1.6 3 1.6\nv 1.6 3 -1.6\n";
    const size_t roof = faces.positions.size() + 1;
    obj << "f " << roof << " " << roof + 1 << " " << roof + 2 << " " << roof + 3 << "\n";
    const fs::path path = directory / "kiosk.obj";
    std::ofstream(path) << obj.str();
    return path.string();
}

}  // namespace

// Every facade-following form on the L and on the tower, each as exporters write it: with a
// normal per face, with normals smoothed round the tower, and without normals. The rooms are
// laid per flat facade; whatever the normals, they must be cast in that facade's frame. The
// fully textured rooms, whose pictures are the polygon rooms' own textures, must agree as the
// round tower does. The other forms draw other pictures of rooms (furniture, baked light,
// night), whose edges the polygon rooms do not have: on average over the cameras they must
// still find most of the polygon rooms' planes (bent rooms found at most 0.64 of them,
// straight ones at least 0.8).
TEST(MappedAgainstPolygons, RoomsLaidAtImportAreStraightAndOfTheirSize)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(640, 480, (kOutputDir / "imported_rooms.log").string());
    const std::string buildings[] = {lBuildingGltf(kOutputDir, true), lBuildingGltf(kOutputDir, false),
                                     faceted24TowerObj(kOutputDir, TowerNormals::perFace),
                                     faceted24TowerObj(kOutputDir, TowerNormals::smoothAcrossFacets),
                                     faceted24TowerObj(kOutputDir, TowerNormals::none)};
    for (const std::string& file : buildings) {
        SCOPED_TRACE(file);
        const ImportedBuilding building = importBuilding(file);
        ASSERT_EQ(building.rooms, RoomSource::derivedFromFacades);
        const std::string name = fs::path(file).stem().string();
        const BuildingRooms rooms = createBuildingRooms(building, name, defaultRoomFrequencies);
        const std::vector<ComparisonCamera> cameras = buildingCameras(building);
        std::vector<std::string> cameraNames;
        std::map<std::string, std::vector<Agreement>> figures;
        for (const ComparisonCamera& camera : cameras) {
            SCOPED_TRACE(camera.name);
            cameraNames.push_back(camera.name);
            PolygonPictures polygon = renderPolygonRooms(scene, rooms, camera);
            EXPECT_GT(polygon.region.count(), 2000u);
            const fs::path pictures = kOutputDir / (name + "." + camera.name);
            polygon.labels.save(pictures.string() + ".labels.png");
            polygon.polygon.save(pictures.string() + ".polygon.png");
            for (const MaterialEntry& form : followingFacadeMaterialRows()) {
                Ogre::Image mapped = renderMappedRooms(scene, rooms, form.materialName, camera);
                const Agreement agreement = measureAgreement(polygon.planes, polygon.polygon, mapped, polygon.region);
                std::printf("%-24s %-8s %-50s planes %.3f, edges %.3f / %.3f\n", name.c_str(), camera.name.c_str(),
                            form.materialName.c_str(), agreement.planes, agreement.polygonToMapped,
                            agreement.mappedToPolygon);
                figures[form.materialName].push_back(agreement);
                if (form.materialName != kAtlasForm)
                    continue;
                mapped.save(pictures.string() + ".following.png");
                edgeOverlay(luminanceEdges(polygon.polygon, kEdgeStep), luminanceEdges(mapped, kEdgeStep), polygon.region)
                    .save(pictures.string() + ".edges.png");
                edgeOverlay(polygon.planes, luminanceEdges(mapped, kPlaneMatchStep), polygon.region)
                    .save(pictures.string() + ".planes.png");
            }
        }
        for (const auto& [form, each] : figures) {
            const Verdict verdict = verdictOf(formThreshold(form), cameraNames, each);
            EXPECT_TRUE(verdict.holds) << form << ": " << verdict.shortOf << "; pictures in "
                                       << (kOutputDir / name).string() << ".*.png";
        }
    }
}

// Every facade-following form against polygon rooms drawn with its own pictures: each room
// cell's cube faces or pre-projected picture as the form picks and turns them, or its
// surfaces' tiles of the room atlas (the one room's, or those each room picks), its lights,
// its curtain or blind and its cut-out at the form's depths, the glass and its sky
// (FormRooms.h). Each must agree from every camera, on the L, the tower and the tower
// written without normals. (The fully textured rooms are also held to the polygon rooms in
// their own textures, above.)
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
    fs::create_directories(kOutputDir);
    const std::string file = GetParam().write(kOutputDir);
    const std::string name = fs::path(file).stem().string();
    PictureScene scene(640, 480, (kOutputDir / (name + ".forms.log")).string());
    const ImportedBuilding building = importBuilding(file);
    ASSERT_EQ(building.rooms, RoomSource::derivedFromFacades);
    const BuildingRooms rooms = createBuildingRooms(building, name + ".forms", defaultRoomFrequencies);
    std::vector<FormComparison> forms;
    for (const MaterialEntry& form : followingFacadeMaterialRows())
        forms.emplace_back(rooms, form.materialName, name, defaultRoomFrequencies);
    for (const ComparisonCamera& camera : buildingCameras(building)) {
        SCOPED_TRACE(camera.name);
        const PolygonPictures polygon = renderPolygonRooms(scene, rooms, camera);
        for (const FormComparison& form : forms) {
            SCOPED_TRACE(form.material());
            FormComparison::Seen seen = form.compare(scene, polygon, camera);
            const Agreement& agreement = seen.agreement;
            const double allPlanes = measureAgreement(polygon.planes, seen.polygon, seen.mapped, polygon.region).planes;
            std::printf("%-26s %-8s %-50s planes %.3f (of all %.3f), edges %.3f / %.3f\n", name.c_str(),
                        camera.name.c_str(), form.material().c_str(), agreement.planes, allPlanes,
                        agreement.polygonToMapped, agreement.mappedToPolygon);
            if (agreement.atLeast(form.threshold().eachCamera))
                continue;
            const std::string pictures = (kOutputDir / (name + "." + camera.name + "." + form.material())).string();
            seen.polygon.save(pictures + ".polygon.png");
            seen.mapped.save(pictures + ".mapped.png");
            edgeOverlay(luminanceEdges(seen.polygon, kEdgeStep), luminanceEdges(seen.mapped, kEdgeStep), polygon.region)
                .save(pictures + ".edges.png");
            edgeOverlay(seen.planes, luminanceEdges(seen.mapped, kPlaneMatchStep), polygon.region)
                .save(pictures + ".planes.png");
            ADD_FAILURE() << "planes " << agreement.planes << ", edges " << agreement.polygonToMapped << " / "
                          << agreement.mappedToPolygon << "; pictures in " << pictures << ".*.png";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BuildingsLaidAtImport, EveryForm,
    testing::Values(BuildingFile{"L", [](const fs::path& d) { return lBuildingGltf(d, true); }},
                    BuildingFile{"Tower", [](const fs::path& d) { return faceted24TowerObj(d, TowerNormals::perFace); }},
                    BuildingFile{"TowerWithoutNormals",
                                 [](const fs::path& d) { return faceted24TowerObj(d, TowerNormals::none); }},
                    BuildingFile{"Kiosk", kioskObj}),
    [](const testing::TestParamInfo<BuildingFile>& info) { return std::string(info.param.name); });
