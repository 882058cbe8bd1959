#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "BuildingRooms.h"
#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"

// Usage, from the run directory:
//   rooms_vs_polygons FILE <directory>
// Reads FILE as --mesh does (in a child process), builds real polygon rooms behind its
// facades by the rules the import laid its rooms by, and compares them with each form that
// follows the facade from five cameras. Prints one line per form, "FORM: planes P, edges E",
// each the mean over the cameras (edges: the lower of the two directions), then the worst
// of each over every form and camera, and where. Writes NN_<camera>.polygon.png and NN_<camera>.mapped.png (the
// fully textured rooms), and agreement.csv with every camera's figures.
// Status 1 when the file cannot be read or its rooms were not laid at import.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE <directory>\n", argv[0]);
        return 2;
    }
    const std::vector<ImportedBuilding> buildings = importUserBuildings({argv[1]}, std::cerr);
    if (buildings.empty())
        return 1;
    const ImportedBuilding& building = buildings[0];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    PictureScene scene(640, 480, (out / "rooms_vs_polygons.log").string());
    BuildingRooms rooms;
    try {
        rooms = createBuildingRooms(building, "Compared", defaultRoomFrequencies);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", building.fileName.c_str(), error.what());
        return 1;
    }
    std::fprintf(stderr, "%s: %s\n", building.fileName.c_str(), building.roomsText.c_str());

    const std::vector<ComparisonCamera> cameras = buildingCameras(building);
    const std::vector<MaterialEntry>& forms = followingFacadeMaterialRows();
    std::vector<Agreement> sum(forms.size(), Agreement{0, 0, 0});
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
        Ogre::Image look = polygon.polygon;
        look.save((out / (std::string(prefix) + ".polygon.png")).string());
        for (size_t f = 0; f < forms.size(); ++f) {
            Ogre::Image mapped = renderMappedRooms(scene, rooms, forms[f].materialName, cameras[c]);
            if (f == 0)
                mapped.save((out / (std::string(prefix) + ".mapped.png")).string());
            const Agreement a = measureAgreement(polygon.planes, polygon.polygon, mapped, polygon.region);
            table << forms[f].materialName << "," << cameras[c].name << "," << a.planes << "," << a.polygonToMapped
                  << "," << a.mappedToPolygon << "\n";
            const double edges = std::min(a.polygonToMapped, a.mappedToPolygon);
            sum[f] = {sum[f].planes + a.planes, sum[f].polygonToMapped + edges, 0};
            const std::string where = forms[f].materialName + ", " + cameras[c].name;
            if (a.planes < worstPlanes.value)
                worstPlanes = {a.planes, where};
            if (edges < worstEdges.value)
                worstEdges = {edges, where};
        }
    }
    for (size_t f = 0; f < forms.size(); ++f)
        std::printf("%s: planes %.3f, edges %.3f\n", forms[f].materialName.c_str(), sum[f].planes / cameras.size(),
                    sum[f].polygonToMapped / cameras.size());
    std::printf("worst: planes %.3f (%s), edges %.3f (%s)\n", worstPlanes.value, worstPlanes.where.c_str(),
                worstEdges.value, worstEdges.where.c_str());
    return 0;
}
