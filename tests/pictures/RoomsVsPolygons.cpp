#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "BuildingRooms.h"
#include "FormComparison.h"
#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"

namespace {
const int kAllHold = 0;
const int kCannotRead = 1;
const int kUsage = 2;
const int kDoesNotHold = 3;

const std::string kFollowing = "_FollowingFacade";

// The forms compared: every one that follows the facade, or the one named, which may be a
// facade-following form's object-space form. Empty: the name is neither.
std::vector<std::string> formsCompared(int argc, char** argv)
{
    std::vector<std::string> forms;
    for (const MaterialEntry& row : followingFacadeMaterialRows()) {
        const std::string& name = row.materialName;
        if (argc == 3 || argv[3] == name)
            forms.push_back(name);
        else if (argv[3] == name.substr(0, name.size() - kFollowing.size()))
            forms.push_back(argv[3]);
    }
    return forms;
}
}  // namespace

// Usage, from the run directory:
//   rooms_vs_polygons FILE <directory> [MATERIAL]
// Reads FILE as --mesh does (in a child process), builds real polygon rooms behind its
// facades by the rules the import laid its rooms by, and compares them with each form that
// follows the facade (or with MATERIAL alone) from five cameras, as the picture test does
// (FormComparison.h): the fully textured rooms with the polygon rooms in their textures,
// every other form with polygon rooms in its own pictures. Prints one line per form,
// "FORM: planes P, edges E: holds (THRESHOLD)" or ": does not hold (...)", P and E the means
// over the cameras (edges: the lower of the two directions), held to the thresholds the
// picture test holds them to (FormThresholds.h); then the worst of each over every form and
// camera, and where. Writes NN_<camera>.polygon.png and NN_<camera>.mapped.png (the first
// form and the polygon rooms it is compared with), and agreement.csv with every camera's
// figures.
// Status 0 when every form holds, 3 when one does not, 1 when the file cannot be read or its
// rooms were not laid at import, 2 for wrong arguments.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE <directory> [MATERIAL]\n", argv[0]);
        return kUsage;
    }
    const std::vector<std::string> forms = formsCompared(argc, argv);
    if (forms.empty()) {
        std::fprintf(stderr, "%s is no form that follows the facade, nor the object-space form of one\n", argv[3]);
        return kUsage;
    }
    const std::vector<ImportedBuilding> buildings = importUserBuildings({argv[1]}, std::cerr);
    if (buildings.empty())
        return kCannotRead;
    const ImportedBuilding& building = buildings[0];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    PictureScene scene(640, 480, (out / "rooms_vs_polygons.log").string());
    BuildingRooms rooms;
    try {
        rooms = createBuildingRooms(building, "Compared", defaultRoomFrequencies);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", building.fileName.c_str(), error.what());
        return kCannotRead;
    }
    std::fprintf(stderr, "%s: %s\n", building.fileName.c_str(), building.roomsText.c_str());

    std::vector<FormComparison> comparisons;
    try {
        for (const std::string& form : forms)
            comparisons.emplace_back(rooms, form, "Compared", defaultRoomFrequencies);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", building.fileName.c_str(), error.what());
        return kCannotRead;
    }

    const std::vector<ComparisonCamera> cameras = buildingCameras(building);
    std::vector<std::string> cameraNames;
    for (const ComparisonCamera& camera : cameras)
        cameraNames.push_back(camera.name);
    std::vector<std::vector<Agreement>> figures(forms.size());
    struct Worst {
        double value = 2;
        std::string where;
    } worstPlanes, worstEdges;
    std::ofstream table(out / "agreement.csv");
    table << "form,camera,planes,edges_polygon_to_mapped,edges_mapped_to_polygon\n";
    for (size_t c = 0; c < cameras.size(); ++c) {
        const PolygonPictures polygon = renderPolygonRooms(scene, rooms, cameras[c]);
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%02zu_%s", c, cameras[c].name.c_str());
        for (size_t f = 0; f < forms.size(); ++f) {
            FormComparison::Seen seen = comparisons[f].compare(scene, polygon, cameras[c]);
            if (f == 0) {
                seen.polygon.save((out / (std::string(prefix) + ".polygon.png")).string());
                seen.mapped.save((out / (std::string(prefix) + ".mapped.png")).string());
            }
            const Agreement& a = seen.agreement;
            table << forms[f] << "," << cameras[c].name << "," << a.planes << "," << a.polygonToMapped << ","
                  << a.mappedToPolygon << "\n";
            figures[f].push_back(a);
            const double edges = std::min(a.polygonToMapped, a.mappedToPolygon);
            const std::string where = forms[f] + ", " + cameras[c].name;
            if (a.planes < worstPlanes.value)
                worstPlanes = {a.planes, where};
            if (edges < worstEdges.value)
                worstEdges = {edges, where};
        }
    }
    size_t failing = 0;
    for (size_t f = 0; f < forms.size(); ++f) {
        double planes = 0, edges = 0;
        for (const Agreement& a : figures[f]) {
            planes += a.planes / double(figures[f].size());
            edges += std::min(a.polygonToMapped, a.mappedToPolygon) / double(figures[f].size());
        }
        const FormThreshold& least = comparisons[f].threshold();
        const Verdict verdict = verdictOf(least, cameraNames, figures[f]);
        failing += verdict.holds ? 0 : 1;
        std::printf("%s: planes %.3f, edges %.3f: %s (%s)\n", forms[f].c_str(), planes, edges,
                    verdict.holds ? "holds" : "does not hold", verdict.holds ? describe(least).c_str()
                                                                             : verdict.shortOf.c_str());
    }
    std::printf("worst: planes %.3f (%s), edges %.3f (%s)\n", worstPlanes.value, worstPlanes.where.c_str(),
                worstEdges.value, worstEdges.where.c_str());
    if (failing == 0)
        std::printf("every form holds\n");
    else
        std::printf("%zu of %zu %s not hold\n", failing, forms.size(), failing == 1 ? "form does" : "forms do");
    return failing == 0 ? kAllHold : kDoesNotHold;
}
