#include "model/FacadeCoordinates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace {
const float preferredRoomWidth = defaultRoomWidthMetres;
const float preferredStorey = 3.0f;
// A triangle is wall when its normal is within 45 degrees of horizontal.
const float wallSlope = 0.7071f;
const float sameFacadeCosine = 0.9994f; // 2 degrees
const float bendCosine = 0.8192f;       // 35 degrees
// Minus one, so that r + 1 in writeCoordinates gives roofs and floors the key part 0 and the
// regions 1 upward.
const int noRegion = -1;
// Lower than one storey of this, a building is a scale model: its rooms are laid as if it
// were one storey of the preferred height, so every room has its window.
const float lowestStorey = 2.5f;

// Whole rooms over a length, each as near the preferred size as a whole count allows.
float fittedSize(float length, float preferred)
{
    // A length of 10 with 3.5 preferred gives 2.86, rounded to 3 rooms of 3.33. The lower bound of
    // one covers lengths under half the preferred size, which would round to 0 rooms; they become
    // one room of their own size.
    const float count = std::max(1.0f, std::round(length / preferred));
    return length / count;
}

// The casts to unsigned make the products wrap instead of overflowing. A collision costs time but
// joins nothing, since the map still compares whole keys.
struct KeyHash {
    size_t operator()(const std::array<long long, 3>& k) const
    {
        return size_t(std::uint64_t(k[0]) * 73856093u ^ std::uint64_t(k[1]) * 19349663u ^ std::uint64_t(k[2]) * 83492791u);
    }
};

// One id per position, whatever else its vertices carry.
std::vector<std::uint32_t> weldPositions(const std::vector<Ogre::Vector3>& positions, const Ogre::Vector3& low,
                                         float size)
{
    std::vector<std::uint32_t> welded(positions.size());
    // The grid scales with the building: a diagonal of 50 units gives cells of 0.00005. Measured
    // from the low corner, the keys run from 0 to about a million on each axis.
    const double quantum = double(size) * 1e-6;
    std::unordered_map<std::array<long long, 3>, std::uint32_t, KeyHash> ids;
    ids.reserve(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        const std::array<long long, 3> key = {std::llround(double(positions[v].x - low.x) / quantum),
                                              std::llround(double(positions[v].y - low.y) / quantum),
                                              std::llround(double(positions[v].z - low.z) / quantum)};
        // A new position takes the next free id and a repeated one keeps its first, so positions
        // A, B, A give 0, 1, 0. The ids have no gaps; smoothNormals sizes its arrays by the
        // largest.
        welded[v] = ids.emplace(key, std::uint32_t(ids.size())).first->second;
    }
    return welded;
}

void bounds(const std::vector<Ogre::Vector3>& positions, Ogre::Vector3& low, Ogre::Vector3& high)
{
    // The box starts inside out, so the first position sets both corners. Without positions it
    // stays that way, low above high.
    low = Ogre::Vector3(1e30f);
    high = Ogre::Vector3(-1e30f);
    for (const Ogre::Vector3& p : positions) {
        low.makeFloor(p);
        high.makeCeil(p);
    }
}

struct Region {
    Ogre::Vector3 normal = Ogre::Vector3::ZERO; // horizontal, outward
    Ogre::Vector3 along = Ogre::Vector3::ZERO;  // to the right seen from outside
    // Dot products of corner positions with `along`, so they count from the origin of the file's
    // coordinates and may be negative.
    float minS = 1e30f;
    float maxS = -1e30f;
    // Neighbouring regions in the same wall, as ids. joinAtBends sets them in pairs: if a's right
    // is b, then b's left is a.
    int left = noRegion;
    int right = noRegion;
    float offset = 0;    // distance along its wall to its left edge, in file units
    float roomWidth = 1; // in file units
    int wall = 0;
    // Often a fraction, as a facade that begins partway along its wall can begin inside a room.
    float firstRoom = 0;
};

// What the stages of laying the coordinates hand on to each other.
struct Facades {
    // References into the caller's mesh, so this object must not outlive it; divideFacades keeps
    // it local and copies the results out.
    const std::vector<Ogre::Vector3>& positions;
    const std::vector<std::uint32_t>& indices;
    size_t triangles;
    Ogre::Vector3 low, high;
    float size;
    std::vector<std::uint32_t> welded;
    std::vector<Ogre::Vector3> faceNormal;
    // Twice the true area. It serves as a weight in a sum that is normalised afterwards, so the
    // factor makes no difference.
    std::vector<float> faceArea;
    std::vector<char> wall;
    // Edges by their welded ends, and the (first two) triangles on each.
    std::unordered_map<std::uint64_t, std::pair<int, int>> edges;
    std::vector<int> region; // each triangle's flat facade, or noRegion
    std::vector<Region> regions;

    explicit Facades(const BuildingGeometry& geometry)
        : positions(geometry.positions), indices(geometry.indices), triangles(geometry.indices.size() / 3)
    {
        bounds(positions, low, high);
        // The lower bound keeps the welding grid above zero when all positions coincide, where
        // weldPositions would otherwise divide by zero.
        size = std::max((high - low).length(), 1e-20f);
        // Corners where facades meet usually repeat their vertices with other normals: join
        // them by position.
        welded = weldPositions(positions, low, size);
    }
};

void measureTriangles(Facades& f)
{
    f.faceNormal.resize(f.triangles);
    f.faceArea.resize(f.triangles);
    f.wall.resize(f.triangles);
    for (size_t t = 0; t < f.triangles; ++t) {
        const Ogre::Vector3& a = f.positions[f.indices[3 * t]];
        // The corner order decides the side: the normal points outward where corners run
        // counterclockwise seen from outside.
        const Ogre::Vector3 n = (f.positions[f.indices[3 * t + 1]] - a).crossProduct(f.positions[f.indices[3 * t + 2]] - a);
        const float length = n.length();
        f.faceArea[t] = length;
        f.faceNormal[t] = length > 0 ? n / length : Ogre::Vector3::ZERO;
        // A normal of (0.8, 0.6, 0) is wall, as 0.6 is under the limit; (0.6, 0.8, 0) is roof. A
        // triangle without area is not wall, so it gets no edges and no region.
        f.wall[t] = length > 0 && std::abs(f.faceNormal[t].y) < wallSlope;
    }
}

void findWallEdges(Facades& f)
{
    f.edges.reserve(f.triangles * 2);
    for (size_t t = 0; t < f.triangles; ++t) {
        if (!f.wall[t])
            continue;
        for (int e = 0; e < 3; ++e) {
            std::uint64_t a = f.welded[f.indices[3 * t + e]], b = f.welded[f.indices[3 * t + (e + 1) % 3]];
            // An edge whose ends weld together is a single point, and would link triangles that
            // merely touch there.
            if (a == b)
                continue;
            // The smaller id goes in the high half, so both triangles on an edge find the same
            // entry although they run along it in opposite directions: 7 to 3 and 3 to 7 both give
            // 3 high, 7 low.
            const std::uint64_t key = std::min(a, b) << 32 | std::max(a, b);
            auto [it, added] = f.edges.emplace(key, std::make_pair(int(t), -1));
            // A third triangle on an edge is ignored. The last test keeps a triangle with two
            // corners welded together, which meets the same edge twice, from becoming its own
            // neighbour.
            if (!added && it->second.second < 0 && it->second.first != int(t))
                it->second.second = int(t);
        }
    }
}

// Flat facades: wall triangles joined by edges and facing the way the first one does
// (against the first, not each neighbour, so a finely cut round wall is no one plane).
void growFlatFacades(Facades& f)
{
    // Edges were entered for wall triangles alone, so a region cannot spread onto a roof through
    // these lists.
    std::vector<std::vector<int>> neighbours(f.triangles);
    for (const auto& [key, pair] : f.edges) {
        if (pair.second < 0)
            continue;
        neighbours[pair.first].push_back(pair.second);
        neighbours[pair.second].push_back(pair.first);
    }
    f.region.assign(f.triangles, noRegion);
    std::vector<int> pending;
    for (size_t seed = 0; seed < f.triangles; ++seed) {
        // Seeds are taken in triangle order, so region ids follow the file's order, and with them
        // the order in which layWalls counts rooms.
        if (!f.wall[seed] || f.region[seed] != noRegion)
            continue;
        const int id = int(f.regions.size());
        f.regions.emplace_back();
        f.region[seed] = id;
        // A stack of its own instead of recursion, so a facade of very many triangles does not
        // deepen the call stack.
        pending.assign(1, int(seed));
        while (!pending.empty()) {
            const int t = pending.back();
            pending.pop_back();
            // Weighted by area, so slivers hardly turn the facade's normal. Dropping y makes the
            // normal of a leaning wall horizontal.
            f.regions[id].normal += f.faceArea[t] * Ogre::Vector3(f.faceNormal[t].x, 0, f.faceNormal[t].z);
            for (int n : neighbours[t]) {
                // The region is set when a triangle is pushed, not when it is popped, so none is
                // pushed twice or added to the normal twice.
                if (f.region[n] == noRegion && f.faceNormal[n].dotProduct(f.faceNormal[seed]) >= sameFacadeCosine) {
                    f.region[n] = id;
                    pending.push_back(n);
                }
            }
        }
    }
    for (Region& r : f.regions) {
        r.normal.normalise();
        // For a normal of +z this gives +x, which is to the right for someone standing outside and
        // looking towards -z.
        r.along = Ogre::Vector3::UNIT_Y.crossProduct(r.normal);
    }
    // The extents need a second pass, because `along` is known only after the whole region has
    // been summed.
    for (size_t t = 0; t < f.triangles; ++t) {
        if (f.region[t] == noRegion)
            continue;
        Region& r = f.regions[f.region[t]];
        for (int c = 0; c < 3; ++c) {
            const float s = r.along.dotProduct(f.positions[f.indices[3 * t + c]]);
            r.minS = std::min(r.minS, s);
            r.maxS = std::max(r.maxS, s);
        }
    }
}

// Bends: a facade's right edge meeting the next one's left edge at a small angle; the
// longest shared edges join first.
void joinAtBends(Facades& f)
{
    struct Joint {
        int left, right;
        float length;
    };
    std::unordered_map<std::uint64_t, float> shared;
    for (const auto& [key, pair] : f.edges) {
        if (pair.second < 0)
            continue;
        // Both ids are valid: edges join wall triangles, and growFlatFacades has given each of
        // those a region.
        int a = f.region[pair.first], b = f.region[pair.second];
        // Normals 30 degrees apart have a cosine of 0.866 and go on; a square corner has 0 and
        // ends the wall.
        if (a == b || f.regions[a].normal.dotProduct(f.regions[b].normal) < bendCosine)
            continue;
        // The edge's ends, found back in the first triangle.
        Ogre::Vector3 ends[2];
        // The key holds welded ids, not positions, so the ends are looked up among the corners of
        // the first triangle.
        int found = 0;
        for (int c = 0; c < 3 && found < 2; ++c) {
            const std::uint32_t v = f.indices[3 * pair.first + c];
            const std::uint64_t w = f.welded[v];
            if (w == (key >> 32) || w == (key & 0xffffffffu))
                ends[found++] = f.positions[v];
        }
        if (found < 2)
            continue;
        const Ogre::Vector3 middle = 0.5f * (ends[0] + ends[1]);
        // Tells whether the shared edge lies at the right end of x and the left end of y. The
        // tolerance is a thousandth of the building's diagonal, 0.05 for a diagonal of 50.
        auto atRightOf = [&](int x, int y) {
            const Region& rx = f.regions[x];
            const Region& ry = f.regions[y];
            const float tolerance = 1e-3f * f.size;
            return std::abs(rx.along.dotProduct(middle) - rx.maxS) < tolerance &&
                   std::abs(ry.along.dotProduct(middle) - ry.minS) < tolerance;
        };
        // Either region may be the left one, so both orders are tried. An edge that fits neither,
        // such as one in the middle of a facade, joins nothing.
        if (!atRightOf(a, b))
            std::swap(a, b);
        if (!atRightOf(a, b))
            continue;
        // The key is ordered, left region high. A shared border cut into pieces of 3 and 4 units
        // counts as 7.
        shared[std::uint64_t(a) << 32 | std::uint64_t(b)] += ends[0].distance(ends[1]);
    }
    std::vector<Joint> joints;
    for (const auto& [key, length] : shared)
        joints.push_back({int(key >> 32), int(key & 0xffffffffu), length});
    // Equal lengths are ordered by region ids, so the iteration order of the unordered map does
    // not settle ties.
    std::sort(joints.begin(), joints.end(), [](const Joint& x, const Joint& y) {
        return x.length != y.length ? x.length > y.length : std::tie(x.left, x.right) < std::tie(y.left, y.right);
    });
    for (const Joint& j : joints) {
        // A link needs both sides free, so a region has at most one neighbour on each side and the
        // links form plain runs or rings without branches.
        if (f.regions[j.left].right == noRegion && f.regions[j.right].left == noRegion) {
            f.regions[j.left].right = j.right;
            f.regions[j.right].left = j.left;
        }
    }
}

// Walls: runs from a facade with no left neighbour, then the closed rings left over; each
// holds whole rooms, counted on from the walls laid before it.
void layWalls(Facades& f, float metresPerUnit, FacadeLayout& layout)
{
    std::vector<char> placed(f.regions.size());
    float roomsLaid = 0;
    auto layWall = [&](int first) {
        std::vector<int> run;
        // Stopping at a placed region also ends a ring: from 2 through 5 and 8 back to 2, the walk
        // stops with three regions.
        for (int r = first; r != noRegion && !placed[r]; r = f.regions[r].right) {
            placed[r] = 1;
            run.push_back(r);
        }
        float length = 0;
        for (int r : run) {
            f.regions[r].offset = length;
            length += f.regions[r].maxS - f.regions[r].minS;
        }
        // Facades of 4 and 5 metres joined in one wall make 9 / 3.5 = 2.57, rounded to 3 rooms of
        // 3 metres. In the first wall laid, the second facade then starts at room 4 / 3 = 1.33,
        // and the next wall starts at room 3.
        const float rooms = std::max(1.0f, std::round(length * metresPerUnit / preferredRoomWidth));
        const float roomWidth = length / rooms;
        for (int r : run) {
            f.regions[r].roomWidth = roomWidth;
            f.regions[r].wall = layout.walls;
            f.regions[r].firstRoom = roomsLaid + f.regions[r].offset / roomWidth;
        }
        roomsLaid += rooms;
        ++layout.walls;
        // The layout reports the widest room of all walls, as each wall has its own width.
        layout.roomWidthMetres = std::max(layout.roomWidthMetres, roomWidth * metresPerUnit);
    };
    // Open runs go first, each from its left end. Taken in plain id order, a run could be entered
    // in the middle and cut into two walls.
    for (size_t r = 0; r < f.regions.size(); ++r) {
        if (f.regions[r].left == noRegion)
            layWall(int(r));
    }
    // What is still unplaced has a left neighbour throughout, so it is a ring; it is cut at its
    // lowest id.
    for (size_t r = 0; r < f.regions.size(); ++r) {
        if (!placed[r])
            layWall(int(r));
    }
    layout.flatFacades = int(f.regions.size());
}

Ogre::Vector3 faceNormal(const BuildingGeometry& g, size_t triangle)
{
    const Ogre::Vector3& a = g.positions[g.indices[3 * triangle]];
    return (g.positions[g.indices[3 * triangle + 1]] - a).crossProduct(g.positions[g.indices[3 * triangle + 2]] - a).normalisedCopy();
}

// Each vertex once per facade it lies on, with its facade coordinates.
BuildingGeometry writeCoordinates(const FacadeDivision& d, const BuildingGeometry& geometry,
                                  const Ogre::Vector3& frequencies, size_t& cornersOff)
{
    BuildingGeometry out;
    const bool ownTextureCoordinates = geometry.textureCoordinates.size() == geometry.positions.size();
    std::unordered_map<std::uint64_t, std::uint32_t> copies;
    copies.reserve(geometry.positions.size() * 2);
    out.indices.reserve(geometry.indices.size());
    for (size_t t = 0; t < d.triangleFacade.size(); ++t) {
        const int r = d.triangleFacade[t];
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = geometry.indices[3 * t + c];
            const std::uint64_t key = std::uint64_t(std::uint32_t(r + 1)) << 32 | v;
            const auto [it, added] = copies.emplace(key, std::uint32_t(out.positions.size()));
            out.indices.push_back(it->second);
            if (!added)
                continue;
            const Ogre::Vector3& p = geometry.positions[v];
            Ogre::Vector2 facade;
            if (r != noRegion) {
                const LaidFacade& wall = d.facades[r];
                facade.x = (wall.firstRoom + (wall.along.dotProduct(p) - wall.minS) / wall.roomWidth) / frequencies.x;
                facade.y = (p.y - d.base) / d.storey / frequencies.y;
            } else {
                facade.x = (p.x - d.low.x) / d.flatRoom / frequencies.x;
                facade.y = (p.z - d.low.z) / d.flatRoom / frequencies.y;
            }
            out.positions.push_back(p);
            out.normals.push_back(geometry.normals[v]);
            if (r != noRegion && geometry.normals[v].normalisedCopy().dotProduct(faceNormal(geometry, t)) < sameFacadeCosine)
                ++cornersOff;
            out.facadeCoordinates.push_back(facade);
            out.textureCoordinates.push_back(ownTextureCoordinates ? geometry.textureCoordinates[v] : facade);
        }
    }
    return out;
}
}

FacadeDivision divideFacades(const BuildingGeometry& geometry, float metresPerUnit)
{
    FacadeDivision division;
    Facades facades(geometry);
    measureTriangles(facades);
    findWallEdges(facades);
    growFlatFacades(facades);
    joinAtBends(facades);
    layWalls(facades, metresPerUnit, division.layout);
    division.low = facades.low;
    division.high = facades.high;
    division.base = facades.low.y;
    // A height of 10 metres gives 10 / 3 = 3.33, so 3 storeys of 3.33 metres. At 0.01 metres per
    // unit that is stored as 333 units.
    division.storey =
        fittedSize((facades.high.y - facades.low.y) * metresPerUnit, preferredStorey) / metresPerUnit;
    division.layout.storeyMetres = division.storey * metresPerUnit;
    division.flatRoom = preferredRoomWidth / metresPerUnit;
    division.triangleFacade = facades.region;
    // Copied in id order, so the numbers in triangleFacade index division.facades directly.
    for (const Region& r : facades.regions) {
        LaidFacade laid;
        laid.normal = r.normal;
        laid.along = r.along;
        laid.minS = r.minS;
        laid.maxS = r.maxS;
        laid.wall = r.wall;
        laid.roomWidth = r.roomWidth;
        laid.firstRoom = r.firstRoom;
        // Started inside out. A region holds at least the triangle it grew from, so the loop below
        // sets both values.
        laid.bottom = 1e30f;
        laid.top = -1e30f;
        division.facades.push_back(laid);
    }
    for (size_t t = 0; t < facades.triangles; ++t) {
        if (facades.region[t] == noRegion)
            continue;
        LaidFacade& laid = division.facades[facades.region[t]];
        for (int c = 0; c < 3; ++c) {
            const float y = facades.positions[facades.indices[3 * t + c]].y;
            laid.bottom = std::min(laid.bottom, y);
            laid.top = std::max(laid.top, y);
        }
    }
    return division;
}

float layingMetresPerUnit(float heightUnits, float metresPerUnit)
{
    const float heightMetres = heightUnits * metresPerUnit;
    // A model 20 units high at 0.01 is 0.2 metres, so it is laid at 3 / 20 = 0.15 metres per unit.
    // A height of zero keeps the file's scale and is not divided by.
    return heightMetres > 0 && heightMetres < lowestStorey ? preferredStorey / heightUnits : metresPerUnit;
}

FacadeLayout layFacadeCoordinates(BuildingGeometry& geometry, float metresPerUnit, const Ogre::Vector3& frequencies)
{
    FacadeDivision division = divideFacades(geometry, metresPerUnit);
    geometry = writeCoordinates(division, geometry, frequencies, division.layout.cornersOffTheirFacade);
    return division.layout;
}

std::vector<FacadeFrameAt> facadeFrames(const BuildingGeometry& g)
{
    const size_t count = g.positions.size();
    std::vector<Ogre::Vector3> gradientU(count, Ogre::Vector3::ZERO), gradientV(count, Ogre::Vector3::ZERO);
    std::vector<float> weight(count, 0.0f);
    // Whether the triangles round a vertex lie in one plane: the first one's normal, and
    // whether every other faces within a degree of it.
    std::vector<Ogre::Vector3> firstFace(count, Ogre::Vector3::ZERO);
    std::vector<char> inOnePlane(count, 1);
    const float onePlaneCosine = 0.99985f;
    const std::vector<Ogre::Vector2>& uv = g.facadeCoordinates.size() == count ? g.facadeCoordinates : g.textureCoordinates;
    if (uv.size() == count) {
        for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
            const std::uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
            const Ogre::Vector3 e1 = g.positions[b] - g.positions[a], e2 = g.positions[c] - g.positions[a];
            const Ogre::Vector3 n = e1.crossProduct(e2);
            const float area = n.length();
            if (area < 1e-30f)
                continue;
            // The gradient of u and of v in the triangle's plane, weighted by its area:
            // grad f = (df1 (e2 x n) + df2 (n x e1)) / |n|^2, times |n|.
            const Ogre::Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            const Ogre::Vector3 across1 = e2.crossProduct(n) / area, across2 = n.crossProduct(e1) / area;
            for (std::uint32_t corner : {a, b, c}) {
                if (firstFace[corner].isZeroLength())
                    firstFace[corner] = n / area;
                else if (firstFace[corner].dotProduct(n / area) < onePlaneCosine)
                    inOnePlane[corner] = 0;
                gradientU[corner] += d1.x * across1 + d2.x * across2;
                gradientV[corner] += d1.y * across1 + d2.y * across2;
                weight[corner] += area;
            }
        }
    }
    std::vector<FacadeFrameAt> frames(count);
    // Within about 6 degrees of the tangent, a normal says nothing of the surface's plane.
    const float leastSquareness = 0.1f;
    for (size_t i = 0; i < count; ++i) {
        const Ogre::Vector3 n = g.normals[i].normalisedCopy();
        Ogre::Vector3 t = weight[i] > 0 ? gradientU[i] / weight[i] : Ogre::Vector3::ZERO;
        // On one flat piece of surface the tangent stays in its plane, whatever way the normal
        // leans; across a bend, the normal tells the surface's plane at the vertex better
        // than the triangles round it do.
        const bool flat = inOnePlane[i] && (n - t.normalisedCopy() * n.dotProduct(t.normalisedCopy())).length() >= leastSquareness;
        if (!flat)
            t -= n * n.dotProduct(t);
        if (t.squaredLength() < 1e-30f) {
            frames[i].tangent = n.perpendicular();
            continue;
        }
        frames[i].tangent = t.normalisedCopy();
        frames[i].uPerUnit = t.length();
        const Ogre::Vector3 frameNormal = (n - frames[i].tangent * n.dotProduct(frames[i].tangent)).normalisedCopy();
        frames[i].vPerUnit = frameNormal.crossProduct(frames[i].tangent).dotProduct(gradientV[i]) / weight[i];
    }
    return frames;
}

void flatNormals(BuildingGeometry& geometry)
{
    BuildingGeometry out;
    const bool textured = geometry.textureCoordinates.size() == geometry.positions.size();
    const bool facade = geometry.facadeCoordinates.size() == geometry.positions.size();
    for (size_t i = 0; i < geometry.indices.size(); ++i) {
        const std::uint32_t v = geometry.indices[i];
        const Ogre::Vector3 face = faceNormal(geometry, i / 3);
        out.positions.push_back(geometry.positions[v]);
        out.normals.push_back(face.isZeroLength() || !std::isfinite(face.x) ? Ogre::Vector3::UNIT_Y : face);
        if (textured)
            out.textureCoordinates.push_back(geometry.textureCoordinates[v]);
        if (facade)
            out.facadeCoordinates.push_back(geometry.facadeCoordinates[v]);
        out.indices.push_back(std::uint32_t(i));
    }
    geometry = std::move(out);
}
