/*
 * Turns a user's building file into geometry placed on the grid, with rooms, bounds and a camera
 * orbit. The path is checked first, then the format picks a reader, and both readers hand a
 * RawModel to one finishing step. That step validates, repairs normals, settles the unit, lays
 * room coordinates where the file brings none, and only then scales and moves the vertices. Laying
 * comes before placing, so it works in the file's own units. Refusals on the way are thrown as
 * BuildingImportError.
 */
#include "model/BuildingModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "model/FacadeCoordinates.h"
#include "model/ImportParts.h"
#include "model/PictureCamera.h"

namespace {
// A file that does not say its unit is taken as centimetres past this size.
const float largestMetreBuilding = 250.0f;
// The footprint's longer side spans one unit, as the program's own boxes do on the
// grid's pitch of 2.
const float footprint = 1.0f;
// A building already this near its origin keeps its place and size: it was made at the
// grid's scale (the program's own meshes, and files exported from them).
const float gridCell = 2.0f;
// A building that fits its cell keeps its size only from half the box's width: a smaller
// one is scaled up like any other, or it would be a speck on the grid.
const float smallestKeptFootprint = 0.5f;

void checkGeometry(const BuildingGeometry& geometry)
{
    // Later steps index positions and normals without checks of their own, so whatever the reader,
    // nothing past this function may break these rules.
    if (geometry.indices.empty())
        throw BuildingImportError("it holds no triangles");
    for (size_t v = 0; v < geometry.positions.size(); ++v) {
        const Ogre::Vector3& p = geometry.positions[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            throw BuildingImportError("vertex " + std::to_string(v) + " has a position that is not a finite number");
    }
    for (std::uint32_t index : geometry.indices) {
        if (index >= geometry.positions.size())
            throw BuildingImportError("a triangle names vertex " + std::to_string(index) + " of " +
                                      std::to_string(geometry.positions.size()));
    }
    if (geometry.normals.size() != geometry.positions.size())
        throw BuildingImportError("its vertices have no normals");
}

// Rounds to one decimal for the message: 2.96 gives round(29.6) / 10 = 3.
float formatted(float value)
{
    return std::round(value * 10) / 10;
}

ImportedBuilding finish(RawModel raw, const std::string& path)
{
    checkGeometry(raw.geometry);
    ImportedBuilding building;
    building.path = path;
    building.fileName = std::filesystem::path(path).filename().string();
    BuildingGeometry& geometry = raw.geometry;
    Ogre::Vector3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Ogre::Vector3& p : geometry.positions) {
        low.makeFloor(p);
        high.makeCeil(p);
    }
    const Ogre::Vector3 extent = high - low;
    const float width = std::max(extent.x, extent.z);
    // Finite corners can still overflow here: 3e38 - (-3e38) is infinite, and length() squares its
    // terms, so an extent of 1e20 fails too.
    if (!std::isfinite(width) || !std::isfinite(extent.y) || !std::isfinite(extent.length()))
        throw BuildingImportError("it is too large for single-precision floats");
    // The width divides the footprint below, so a zero one must stop here.
    if (!(width > 0))
        throw BuildingImportError("it has no extent across the ground");

    // Must precede the laying, which copies normals and compares them with their faces. Every
    // triangle gets three vertices of its own.
    if (raw.missingNormals) {
        flatNormals(geometry);
        building.normalsText = "has no normals: it is drawn flat, each face lit as it faces";
    }
    // A zero or non-finite normal cannot be normalised, so it points up instead. Placing only
    // moves and scales evenly, so normals need no change later.
    for (Ogre::Vector3& n : geometry.normals) {
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || n.isZeroLength())
            n = Ogre::Vector3::UNIT_Y;
        n.normalise();
    }

    const bool guessed = raw.metresPerUnit <= 0;
    // An extent of 1200 is read as centimetres, so 12 m; exactly 250 still counts as metres.
    if (guessed)
        raw.metresPerUnit = std::max({extent.x, extent.y, extent.z}) > largestMetreBuilding ? 0.01f : 1.0f;
    std::ostringstream text;
    if (raw.hasFacadeCoordinates) {
        building.rooms = RoomSource::fileCoordinates;
        text << "rooms from its second texture coordinate set";
    } else {
        const float heightMetres = extent.y * raw.metresPerUnit;
        // Differs from the file's unit only for a model under 2.5 m: 0.3 m high in metres is laid
        // at 3 / 0.3 = 10 metres per unit. The stored unit stays the real one.
        const float laying = layingMetresPerUnit(extent.y, raw.metresPerUnit);
        const bool scaleModel = laying != raw.metresPerUnit;
        const FacadeLayout layout = layFacadeCoordinates(geometry, laying);
        building.rooms = RoomSource::derivedFromFacades;
        text << "rooms laid along " << layout.walls << (layout.walls == 1 ? " wall" : " walls") << " of "
             << layout.flatFacades << " flat facades, " << (raw.metresPerUnit == 1.0f ? "metres" : raw.metresPerUnit == 0.01f ? "centimetres" : "its unit")
             << (guessed ? " (by its size)" : "") << ", storeys " << formatted(layout.storeyMetres) << " m";
        if (scaleModel)
            text << " (a scale model " << heightMetres << " m high, laid as one storey)";
        if (layout.cornersOffTheirFacade > 0)
            building.normalsText = "has normals smoothed round the bends of its walls: its rooms stand square "
                                   "behind each flat facade, its light follows the normals";
    }
    building.roomsText = text.str();

    // Placed like the program's Box: footprint on [0, 1] x [-1, 0], base at 0.
    const bool fitsCell = std::max({std::abs(low.x), std::abs(high.x), std::abs(low.z), std::abs(high.z)}) <= gridCell &&
                          width >= smallestKeptFootprint;
    // A 20 by 10 footprint gets scale 0.05: x fills 0 to 1, and z, centred on -0.5, runs from
    // -0.75 to -0.25. A kept building has scale 1 and zero offsets, so its vertices don't change.
    const float scale = fitsCell ? 1.0f : footprint / width;
    const Ogre::Vector3 from = fitsCell ? Ogre::Vector3::ZERO
                                        : Ogre::Vector3(0.5f * (low.x + high.x), low.y, 0.5f * (low.z + high.z));
    const Ogre::Vector3 to = fitsCell ? Ogre::Vector3::ZERO : Ogre::Vector3(0.5f * footprint, 0, -0.5f * footprint);
    for (Ogre::Vector3& p : geometry.positions)
        p = (p - from) * scale + to;
    // Shrinking makes each unit span more metres: 1 / 0.05 = 20.
    building.metresPerUnit = raw.metresPerUnit / scale;
    building.placedScale = scale;
    // The same placement multiplied out, so p * placedScale + placedOffset gives the placed point.
    building.placedOffset = to - from * scale;
    building.boundsMin = (low - from) * scale + to;
    building.boundsMax = (high - from) * scale + to;
    building.orbitTarget = building.boundsMin.midPoint(building.boundsMax);
    building.orbitRadius = orbitPerRadius * 0.5f * (building.boundsMax - building.boundsMin).length();
    // Matters when the rooms came from the file but set 0 was missing or dropped; the laying fills
    // set 0 itself.
    if (geometry.textureCoordinates.size() != geometry.positions.size())
        geometry.textureCoordinates = geometry.facadeCoordinates;
    building.geometry = std::move(geometry);
    return building;
}

}

// An empty array is how later steps, comparing sizes, know there is no set 0. One mesh without it
// drops the set for the whole building, since its vertices hold only zero filler.
void dropPartialTextureCoordinates(BuildingGeometry& geometry, bool complete)
{
    if (!complete)
        geometry.textureCoordinates.clear();
}

ImportedBuilding importBuilding(const std::string& path)
{
    const CheckedFile file = checkModelFile(path);
    const ModelFormat format = modelFormatOf(path);
    if (format == ModelFormat::ogreMesh) {
        const std::vector<char> bytes = readCheckedFile(file);
        return finish(readOgreMeshFile(bytes.data(), bytes.size(), path), path);
    }
    return finish(readAssimpFile(file, format), path);
}
