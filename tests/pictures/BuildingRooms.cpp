/*
 * Builds three meshes from one imported building and renders them so that mapped rooms can be
 * compared with real polygon rooms pixel by pixel. createBuildingRooms divides the walls into flat
 * facades and lays the polygon rooms from that division. renderPolygonRooms first draws the marked
 * facades to learn which facade each pixel belongs to, then composes its pictures from renders of
 * one facade's rooms at a time. The facade number ties it all together: it is coded in the normals
 * of one mesh and in the part order of another, so writer and reader of each must change together.
 */
#include "BuildingRooms.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "meshes/GridFace.h"
#include "meshes/MeshWriter.h"
#include "model/BuildingMesh.h"
#include "model/FacadeCoordinates.h"

namespace {

// Each flat facade's triangles carry a normal of their own in the facade mesh, so the label
// render tells which facade a pixel shows: 64 directions round, 32 heights up.
const int kAround = 64, kHeights = 32;
// Marks stay well above the horizon, so surfaces without a facade can use a downward normal. They
// stop short of 1, where all directions round would fall together.
const float kLowest = 0.1f, kHighest = 0.95f;

// Row facade / 64 sets the height, column facade % 64 the direction, and across makes the length
// 1. Facade 70 is row 1, column 6: y is about 0.127, the angle 33.75 degrees.
Ogre::Vector3 facadeMark(int facade)
{
    const float y = kLowest + (kHighest - kLowest) * float(facade / kAround) / float(kHeights - 1);
    const float angle = 2.0f * float(M_PI) * float(facade % kAround) / float(kAround);
    const float across = std::sqrt(1.0f - y * y);
    return Ogre::Vector3(across * std::cos(angle), y, across * std::sin(angle));
}

// The facade a label colour marks, or -1 (roof, floor, nothing).
int markedFacade(const Ogre::ColourValue& colour, int facades)
{
    // Inverse of facadeMark, for a normal n stored as the colour (n + 1) / 2. Rounding to the
    // nearest row and column absorbs the colour's 8-bit steps: rows lie about 0.027 apart in y,
    // some 3.5 steps.
    const Ogre::Vector3 n(2 * colour.r - 1, 2 * colour.g - 1, 2 * colour.b - 1);
    if (n.y < kLowest - 0.05f)
        return -1;
    const int height = int(std::lround((n.y - kLowest) / (kHighest - kLowest) * float(kHeights - 1)));
    const float angle = std::atan2(n.z, n.x);
    // atan2 gives -pi to pi, so the rounded column runs from -32 to 32. Adding 64 before the
    // remainder makes it positive: -90 degrees gives -16, then 48.
    const int around = int(std::lround(angle / (2.0f * float(M_PI)) * float(kAround)) + kAround) % kAround;
    const int facade = height * kAround + around;
    return facade < facades ? facade : -1;
}

// Adds the front and the room surfaces of one flat facade. The front keeps the exact extent, while
// the rooms behind are whole boxes even where the facade cuts one: an extent of 0.4 to 2.5 across
// gives rooms 0 to 2.
void addFacadeRooms(const RoomFrame& f, double acrossBegin, double acrossEnd, double upBegin, double upEnd,
                    MeshPart& facade, MeshPart& walls, MeshPart& floors, MeshPart& ceilings)
{
    const Ogre::Vector3 right = f.along * f.width, rise = f.up * f.storey, in = -f.normal * f.depth;
    // The tolerance keeps a rounding error from adding a room: an end at 3.00005 still gives 3,
    // not 4. Both results are whole numbers, so the loops below count exactly.
    const double first = std::floor(acrossBegin + 1e-4), last = std::ceil(acrossEnd - 1e-4);
    const double bottom = std::floor(upBegin + 1e-4), top = std::ceil(upEnd - 1e-4);
    GridFace front{f.at(0, 0, 0), right, rise, acrossBegin, acrossEnd, upBegin, upEnd, 1, 1, true};
    front.clippedWindows = true;
    addGridFace(facade, front);
    addGridFace(walls, {f.at(0, 0, 1), right, rise, first, last, bottom, top, 1, 1, false});
    // A dividing line carries two faces with opposite directions, one for the room on each side;
    // the outermost lines get only the inward one. The second wall starts at the back and runs
    // forward, so both cover the same depth.
    for (double room = first; room <= last; ++room) {
        if (room < last)
            addGridFace(walls, {f.at(room, 0, 0), in, rise, 0, 1, bottom, top, 1, 1, false});
        if (room > first)
            addGridFace(walls, {f.at(room, 0, 1), -in, rise, 0, 1, bottom, top, 1, 1, false});
    }
    for (double storey = bottom; storey <= top; ++storey) {
        if (storey < top)
            addGridFace(floors, {f.at(0, storey, 0), right, in, first, last, 0, 1, 1, 1, false});
        // The depth direction is reversed to turn the face downward, so the range -1 to 0 covers
        // the same depth as the floor's 0 to 1.
        if (storey > bottom)
            addGridFace(ceilings, {f.at(0, storey, 0), right, -in, first, last, -1, 0, 1, 1, false});
    }
}

}  // namespace

BuildingRooms createBuildingRooms(const ImportedBuilding& building, const std::string& name,
                                  const Ogre::Vector3& frequencies)
{
    if (building.rooms != RoomSource::derivedFromFacades)
        throw std::runtime_error("its rooms come from its own second texture coordinate set, not laid at import");
    const BuildingGeometry& g = building.geometry;
    const float height = building.boundsMax.y - building.boundsMin.y;
    const FacadeDivision division = divideFacades(g, layingMetresPerUnit(height, building.metresPerUnit));

    BuildingRooms rooms;
    rooms.facades = int(division.facades.size());
    // 64 x 32 = 2048 marks exist; a higher number would get a mark that markedFacade cannot read
    // back.
    if (rooms.facades > kAround * kHeights)
        throw std::runtime_error("it has " + std::to_string(rooms.facades) + " flat facades, more than the " +
                                 std::to_string(kAround * kHeights) + " the comparison tells apart");
    rooms.mappedMesh = name + ".mapped";
    rooms.facadesMesh = name + ".facades";
    rooms.polygonMesh = name + ".polygons";
    createBuildingMesh(rooms.mappedMesh, building);

    // The extra last part collects the triangles that belong to no flat facade.
    std::vector<MeshPart> marked(rooms.facades + 1, MeshPart{"BuildingRooms/Marked", {}, {}});
    std::vector<double> plane(rooms.facades, 0.0), corners(rooms.facades, 0.0);
    for (size_t t = 0; t < division.triangleFacade.size(); ++t) {
        const int facade = division.triangleFacade[t];
        MeshPart& part = marked[facade < 0 ? rooms.facades : facade];
        for (int c = 0; c < 3; ++c) {
            const Ogre::Vector3& p = g.positions[g.indices[3 * t + c]];
            // Corners are not shared between triangles, so neighbouring facades keep their own
            // marks. The downward normal is what markedFacade reads as no facade.
            part.vertices.push_back({p, facade < 0 ? -Ogre::Vector3::UNIT_Y : facadeMark(facade), Ogre::Vector2::ZERO});
            part.indices.push_back(uint32_t(part.vertices.size() - 1));
            if (facade >= 0) {
                plane[facade] += division.facades[facade].normal.dotProduct(p);
                corners[facade] += 1;
            }
        }
    }
    // Part numbers may shift here. That does no harm, as facades in this mesh are told apart by
    // normal, not by part.
    marked.erase(std::remove_if(marked.begin(), marked.end(), [](const MeshPart& p) { return p.indices.empty(); }),
                 marked.end());
    createMesh(rooms.facadesMesh, marked);

    std::vector<MeshPart> fronts, behind;
    for (int r = 0; r < rooms.facades; ++r) {
        const LaidFacade& laid = division.facades[r];
        // The fields are filled by position, in RoomFrame's order. The plane is the mean distance
        // of the facade's corners along its normal: 4.9, 5.0 and 5.1 give 5.0.
        const RoomFrame frame{laid.along,   Ogre::Vector3::UNIT_Y,   laid.normal,
                              laid.minS,    laid.firstRoom,          laid.roomWidth,
                              division.base, division.storey,        float(plane[r] / corners[r]),
                              laid.roomWidth * frequencies.x / frequencies.z};
        MeshPart facade{"PolygonedBuilding/Facade", {}, {}};
        MeshPart walls{"PolygonedBuilding/Walls", {}, {}};
        MeshPart floors{"PolygonedBuilding/Floors", {}, {}};
        MeshPart ceilings{"PolygonedBuilding/Ceilings", {}, {}};
        // Lengths become room and storey counts: 12 units of wall with rooms 3 wide, starting at
        // room 5, run from 5 to 9.
        const FacadeRooms extent{frame, laid.firstRoom, laid.firstRoom + (laid.maxS - laid.minS) / laid.roomWidth,
                                 (laid.bottom - division.base) / division.storey,
                                 (laid.top - division.base) / division.storey};
        rooms.laid.push_back(extent);
        addFacadeRooms(frame, extent.acrossBegin, extent.acrossEnd, extent.upBegin, extent.upEnd, facade, walls,
                       floors, ceilings);
        fronts.push_back(facade);
        behind.insert(behind.end(), {walls, floors, ceilings});
    }
    // renderPolygonRooms finds a part's facade by its place: all fronts first, in facade order,
    // then three parts for each facade.
    fronts.insert(fronts.end(), behind.begin(), behind.end());
    createMesh(rooms.polygonMesh, fronts);
    return rooms;
}

std::vector<ComparisonCamera> buildingCameras(const ImportedBuilding& building)
{
    const Ogre::Vector3 low = building.boundsMin, high = building.boundsMax;
    const Ogre::Vector3 centre = low.midPoint(high);
    // Distances scale with half the larger ground extent, so buildings of different sizes fill the
    // picture alike. The front lies at most one reach from the centre, which leaves the head-on
    // eye at least 1.6 reaches before it.
    const float reach = 0.5f * std::max(high.x - low.x, high.z - low.z), height = high.y - low.y;
    const Ogre::Vector3 middle(centre.x, low.y + 0.5f * height, centre.z);
    const float front = high.z;
    // Close up, in front of the middle of what stands furthest forward.
    float frontX = 0, frontCorners = 0;
    for (const Ogre::Vector3& p : building.geometry.positions) {
        if (p.z > front - 0.01f * reach) {
            frontX += p.x;
            ++frontCorners;
        }
    }
    // With a wing in front reaching from x = 0 to 4, one corner at each end gives 2, wherever the
    // bounds' centre lies. Without any such corner the centre serves.
    frontX = frontCorners > 0 ? frontX / frontCorners : centre.x;
    return {
        {"head-on", middle + Ogre::Vector3(0, 0, 2.6f * reach), middle},
        {"turned", middle + Ogre::Vector3(2.0f * reach, 0.15f * height, 1.5f * reach), middle},
        {"below", Ogre::Vector3(centre.x + 0.4f * reach, low.y + 0.2f * height, front + 1.3f * reach),
         Ogre::Vector3(centre.x, low.y + 0.6f * height, centre.z)},
        {"above", Ogre::Vector3(centre.x - 1.3f * reach, low.y + 1.15f * height, front + 1.6f * reach),
         Ogre::Vector3(centre.x, low.y + 0.45f * height, centre.z)},
        {"close", Ogre::Vector3(frontX + 0.15f * reach, middle.y, front + 0.45f * reach),
         Ogre::Vector3(frontX, middle.y, front - 0.3f * reach)},
    };
}

PolygonPictures renderPolygonRooms(PictureScene& scene, const BuildingRooms& rooms, const ComparisonCamera& camera)
{
    MaterialRenderer& renderer = scene.renderer;
    renderer.cameraNode->setFixedYawAxis(true);
    showMesh(renderer, rooms.facadesMesh);
    scene.labelParts();
    lookAt(renderer, camera.eye, camera.target);
    const Ogre::Image marks = renderImage(renderer);
    const size_t width = marks.getWidth(), height = marks.getHeight();
    std::vector<int> facadeAt(width * height);
    // Only facades found in the picture get renders of their own below.
    std::map<int, size_t> seen;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const int facade = markedFacade(marks.getColourAt(x, y, 0), rooms.facades);
            facadeAt[y * width + x] = facade;
            if (facade >= 0)
                ++seen[facade];
        }
    }
    // The copies of marks only supply size and format; the next loop overwrites every pixel.
    PolygonPictures pictures{marks, marks, PixelMask(width, height), PixelMask(width, height), facadeAt};
    // Off the walls: the label background, or black where the building's roof is.
    const Ogre::ColourValue background = renderer.viewport->getBackgroundColour();
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const Ogre::ColourValue c = marks.getColourAt(x, y, 0);
            const bool building = std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 0.02f;
            const Ogre::ColourValue off = building ? Ogre::ColourValue(0.35f, 0.33f, 0.3f) : background;
            // Black stands for facade in the labels, so the roof does not pass for a room.
            pictures.labels.setColourAt(building ? Ogre::ColourValue::Black : background, x, y, 0);
            pictures.polygon.setColourAt(off, x, y, 0);
        }
    }
    for (int labels = 0; labels < 2; ++labels) {
        Ogre::Image& composed = labels ? pictures.labels : pictures.polygon;
        for (const auto& [facade, pixels] : seen) {
            showMesh(renderer, rooms.polygonMesh);
            if (labels)
                scene.labelParts();
            lookAt(renderer, camera.eye, camera.target);
            // Parts: the facades first, then walls, floors and ceilings of each.
            const unsigned parts = unsigned(renderer.entity->getNumSubEntities());
            for (unsigned k = 0; k < parts; ++k) {
                // With 10 facades, part 4 is the front of facade 4, and part 17 gives (17 - 10) /
                // 3 = 2, the floors of facade 2.
                const int owner = k < unsigned(rooms.facades) ? int(k) : int(k - rooms.facades) / 3;
                renderer.entity->getSubEntity(k)->setVisible(owner == facade);
            }
            const Ogre::Image alone = renderImage(renderer);
            for (size_t i = 0; i < facadeAt.size(); ++i) {
                // Copying only the facade's own pixels keeps the overlapping boxes of its
                // neighbours out of the picture.
                if (facadeAt[i] == facade)
                    composed.setColourAt(alone.getColourAt(i % width, i / width, 0), i % width, i / width, 0);
            }
        }
    }
    // Both masks are taken from the labels, so they must wait until every seen facade is composed.
    pictures.region = roomRegion(pictures.labels, kRegionMargin);
    pictures.planes = luminanceEdges(pictures.labels, 0.05f);
    // Where a window spans a bend, its room is two boxes, one behind each flat facade, mapped
    // and polygon alike: the seam between them is no boundary of a room's planes.
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const int own = facadeAt[y * width + x];
            // Compares with the right and lower neighbours only; the bounds tests come first, so
            // the last column and row read nothing outside the picture.
            const bool seam = (x + 1 < width && facadeAt[y * width + x + 1] != own) ||
                              (y + 1 < height && facadeAt[(y + 1) * width + x] != own);
            if (seam)
                pictures.planes.set[y * width + x] = 0;
        }
    }
    return pictures;
}

// Sets up the camera as renderPolygonRooms does, so the same pixel in both pictures lies on the
// same view ray.
Ogre::Image renderMappedRooms(PictureScene& scene, const BuildingRooms& rooms, const std::string& material,
                              const ComparisonCamera& camera)
{
    scene.renderer.cameraNode->setFixedYawAxis(true);
    showMesh(scene.renderer, rooms.mappedMesh);
    useMaterial(scene.renderer, material);
    lookAt(scene.renderer, camera.eye, camera.target);
    return renderImage(scene.renderer);
}
