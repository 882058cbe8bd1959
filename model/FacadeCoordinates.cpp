#include "model/FacadeCoordinates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace {
const float preferredRoomWidth = 3.5f;
const float preferredStorey = 3.0f;
// A triangle is wall when its normal is within 45 degrees of horizontal.
const float wallSlope = 0.7071f;
const float sameFacadeCosine = 0.9994f; // 2 degrees
const float bendCosine = 0.8192f;       // 35 degrees
const int noRegion = -1;

// Whole rooms over a length, each as near the preferred size as a whole count allows.
float fittedSize(float length, float preferred)
{
    const float count = std::max(1.0f, std::round(length / preferred));
    return length / count;
}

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
    const double quantum = double(size) * 1e-6;
    std::unordered_map<std::array<long long, 3>, std::uint32_t, KeyHash> ids;
    ids.reserve(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        const std::array<long long, 3> key = {std::llround(double(positions[v].x - low.x) / quantum),
                                              std::llround(double(positions[v].y - low.y) / quantum),
                                              std::llround(double(positions[v].z - low.z) / quantum)};
        welded[v] = ids.emplace(key, std::uint32_t(ids.size())).first->second;
    }
    return welded;
}

void bounds(const std::vector<Ogre::Vector3>& positions, Ogre::Vector3& low, Ogre::Vector3& high)
{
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
    float minS = 1e30f;
    float maxS = -1e30f;
    int left = noRegion;
    int right = noRegion;
    float offset = 0;    // distance along its wall to its left edge, in file units
    float roomWidth = 1; // in file units
};
}

FacadeLayout layFacadeCoordinates(BuildingGeometry& geometry, float metresPerUnit, const Ogre::Vector3& frequencies)
{
    const std::vector<Ogre::Vector3>& positions = geometry.positions;
    const std::vector<std::uint32_t>& indices = geometry.indices;
    const size_t triangles = indices.size() / 3;
    FacadeLayout layout;

    Ogre::Vector3 low, high;
    bounds(positions, low, high);
    const float size = std::max((high - low).length(), 1e-20f);

    // Corners where facades meet usually repeat their vertices with other normals: join
    // them by position.
    const std::vector<std::uint32_t> welded = weldPositions(positions, low, size);

    std::vector<Ogre::Vector3> faceNormal(triangles);
    std::vector<float> faceArea(triangles);
    std::vector<char> wall(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const Ogre::Vector3& a = positions[indices[3 * t]];
        const Ogre::Vector3 n = (positions[indices[3 * t + 1]] - a).crossProduct(positions[indices[3 * t + 2]] - a);
        const float length = n.length();
        faceArea[t] = length;
        faceNormal[t] = length > 0 ? n / length : Ogre::Vector3::ZERO;
        wall[t] = length > 0 && std::abs(faceNormal[t].y) < wallSlope;
    }

    // Edges by their welded ends, and the (first two) triangles on each.
    std::unordered_map<std::uint64_t, std::pair<int, int>> edges;
    edges.reserve(triangles * 2);
    for (size_t t = 0; t < triangles; ++t) {
        if (!wall[t])
            continue;
        for (int e = 0; e < 3; ++e) {
            std::uint64_t a = welded[indices[3 * t + e]], b = welded[indices[3 * t + (e + 1) % 3]];
            if (a == b)
                continue;
            const std::uint64_t key = std::min(a, b) << 32 | std::max(a, b);
            auto [it, added] = edges.emplace(key, std::make_pair(int(t), -1));
            if (!added && it->second.second < 0 && it->second.first != int(t))
                it->second.second = int(t);
        }
    }

    // Flat facades: wall triangles joined by edges and facing the way the first one does
    // (against the first, not each neighbour, so a finely cut round wall is no one plane).
    std::vector<std::vector<int>> neighbours(triangles);
    for (const auto& [key, pair] : edges) {
        if (pair.second < 0)
            continue;
        neighbours[pair.first].push_back(pair.second);
        neighbours[pair.second].push_back(pair.first);
    }
    std::vector<int> region(triangles, noRegion);
    std::vector<Region> regions;
    std::vector<int> pending;
    for (size_t seed = 0; seed < triangles; ++seed) {
        if (!wall[seed] || region[seed] != noRegion)
            continue;
        const int id = int(regions.size());
        regions.emplace_back();
        region[seed] = id;
        pending.assign(1, int(seed));
        while (!pending.empty()) {
            const int t = pending.back();
            pending.pop_back();
            regions[id].normal += faceArea[t] * Ogre::Vector3(faceNormal[t].x, 0, faceNormal[t].z);
            for (int n : neighbours[t]) {
                if (region[n] == noRegion && faceNormal[n].dotProduct(faceNormal[seed]) >= sameFacadeCosine) {
                    region[n] = id;
                    pending.push_back(n);
                }
            }
        }
    }
    for (Region& r : regions) {
        r.normal.normalise();
        r.along = Ogre::Vector3::UNIT_Y.crossProduct(r.normal);
    }
    for (size_t t = 0; t < triangles; ++t) {
        if (region[t] == noRegion)
            continue;
        Region& r = regions[region[t]];
        for (int c = 0; c < 3; ++c) {
            const float s = r.along.dotProduct(positions[indices[3 * t + c]]);
            r.minS = std::min(r.minS, s);
            r.maxS = std::max(r.maxS, s);
        }
    }

    // Bends: a facade's right edge meeting the next one's left edge at a small angle.
    struct Joint {
        int left, right;
        float length;
    };
    std::unordered_map<std::uint64_t, float> shared;
    for (const auto& [key, pair] : edges) {
        if (pair.second < 0)
            continue;
        int a = region[pair.first], b = region[pair.second];
        if (a == b || regions[a].normal.dotProduct(regions[b].normal) < bendCosine)
            continue;
        // The edge's ends, found back in the first triangle.
        Ogre::Vector3 ends[2];
        int found = 0;
        for (int c = 0; c < 3 && found < 2; ++c) {
            const std::uint32_t v = indices[3 * pair.first + c];
            const std::uint64_t w = welded[v];
            if (w == (key >> 32) || w == (key & 0xffffffffu))
                ends[found++] = positions[v];
        }
        if (found < 2)
            continue;
        const Ogre::Vector3 middle = 0.5f * (ends[0] + ends[1]);
        auto atRightOf = [&](int x, int y) {
            const Region& rx = regions[x];
            const Region& ry = regions[y];
            const float tolerance = 1e-3f * size;
            return std::abs(rx.along.dotProduct(middle) - rx.maxS) < tolerance &&
                   std::abs(ry.along.dotProduct(middle) - ry.minS) < tolerance;
        };
        if (!atRightOf(a, b))
            std::swap(a, b);
        if (!atRightOf(a, b))
            continue;
        shared[std::uint64_t(a) << 32 | std::uint64_t(b)] += ends[0].distance(ends[1]);
    }
    std::vector<Joint> joints;
    for (const auto& [key, length] : shared)
        joints.push_back({int(key >> 32), int(key & 0xffffffffu), length});
    std::sort(joints.begin(), joints.end(), [](const Joint& x, const Joint& y) {
        return x.length != y.length ? x.length > y.length : std::tie(x.left, x.right) < std::tie(y.left, y.right);
    });
    for (const Joint& j : joints) {
        if (regions[j.left].right == noRegion && regions[j.right].left == noRegion) {
            regions[j.left].right = j.right;
            regions[j.right].left = j.left;
        }
    }

    // Walls: runs from a facade with no left neighbour, then the closed rings left over.
    std::vector<char> placed(regions.size());
    auto layWall = [&](int first) {
        std::vector<int> run;
        for (int r = first; r != noRegion && !placed[r]; r = regions[r].right) {
            placed[r] = 1;
            run.push_back(r);
        }
        float length = 0;
        for (int r : run) {
            regions[r].offset = length;
            length += regions[r].maxS - regions[r].minS;
        }
        const float roomWidth = fittedSize(length * metresPerUnit, preferredRoomWidth) / metresPerUnit;
        for (int r : run)
            regions[r].roomWidth = roomWidth;
        ++layout.walls;
        layout.roomWidthMetres = std::max(layout.roomWidthMetres, roomWidth * metresPerUnit);
    };
    for (size_t r = 0; r < regions.size(); ++r) {
        if (regions[r].left == noRegion)
            layWall(int(r));
    }
    for (size_t r = 0; r < regions.size(); ++r) {
        if (!placed[r])
            layWall(int(r));
    }
    layout.flatFacades = int(regions.size());

    const float storey = fittedSize((high.y - low.y) * metresPerUnit, preferredStorey) / metresPerUnit;
    layout.storeyMetres = storey * metresPerUnit;
    const float flatRoom = preferredRoomWidth / metresPerUnit;

    // Each vertex once per facade it lies on.
    BuildingGeometry out;
    const bool ownTextureCoordinates = geometry.textureCoordinates.size() == positions.size();
    std::unordered_map<std::uint64_t, std::uint32_t> copies;
    copies.reserve(positions.size() * 2);
    out.indices.reserve(indices.size());
    for (size_t t = 0; t < triangles; ++t) {
        const int r = region[t];
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = indices[3 * t + c];
            const std::uint64_t key = std::uint64_t(std::uint32_t(r + 1)) << 32 | v;
            const auto [it, added] = copies.emplace(key, std::uint32_t(out.positions.size()));
            out.indices.push_back(it->second);
            if (!added)
                continue;
            const Ogre::Vector3& p = positions[v];
            Ogre::Vector2 facade;
            if (r != noRegion) {
                const Region& f = regions[r];
                facade.x = (f.offset + f.along.dotProduct(p) - f.minS) / f.roomWidth / frequencies.x;
                facade.y = (p.y - low.y) / storey / frequencies.y;
            } else {
                facade.x = (p.x - low.x) / flatRoom / frequencies.x;
                facade.y = (p.z - low.z) / flatRoom / frequencies.y;
            }
            out.positions.push_back(p);
            out.normals.push_back(geometry.normals[v]);
            out.facadeCoordinates.push_back(facade);
            out.textureCoordinates.push_back(ownTextureCoordinates ? geometry.textureCoordinates[v] : facade);
        }
    }
    geometry = std::move(out);
    return layout;
}

void smoothNormals(BuildingGeometry& geometry)
{
    const size_t triangles = geometry.triangleCount();
    Ogre::Vector3 low, high;
    bounds(geometry.positions, low, high);
    const std::vector<std::uint32_t> welded =
        weldPositions(geometry.positions, low, std::max((high - low).length(), 1e-20f));
    std::vector<Ogre::Vector3> face(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const Ogre::Vector3& a = geometry.positions[geometry.indices[3 * t]];
        // Area-weighted: the cross product's length is twice the area.
        face[t] = (geometry.positions[geometry.indices[3 * t + 1]] - a)
                      .crossProduct(geometry.positions[geometry.indices[3 * t + 2]] - a);
    }
    // The triangles round each position, in one array.
    const size_t points = welded.empty() ? 0 : *std::max_element(welded.begin(), welded.end()) + 1;
    std::vector<std::uint32_t> start(points + 1, 0);
    for (std::uint32_t index : geometry.indices)
        ++start[welded[index] + 1];
    for (size_t p = 0; p < points; ++p)
        start[p + 1] += start[p];
    std::vector<std::uint32_t> around(geometry.indices.size());
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    for (size_t i = 0; i < geometry.indices.size(); ++i)
        around[filled[welded[geometry.indices[i]]]++] = std::uint32_t(i / 3);

    BuildingGeometry out;
    const bool textured = geometry.textureCoordinates.size() == geometry.positions.size();
    const bool facade = geometry.facadeCoordinates.size() == geometry.positions.size();
    const float smoothCosine = 0.866f; // 30 degrees
    for (size_t i = 0; i < geometry.indices.size(); ++i) {
        const std::uint32_t v = geometry.indices[i];
        const Ogre::Vector3 own = face[i / 3].normalisedCopy();
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        for (std::uint32_t k = start[welded[v]]; k < start[welded[v] + 1]; ++k) {
            const Ogre::Vector3& other = face[around[k]];
            if (own.dotProduct(other.normalisedCopy()) >= smoothCosine)
                sum += other;
        }
        out.positions.push_back(geometry.positions[v]);
        out.normals.push_back(sum.isZeroLength() ? Ogre::Vector3::UNIT_Y : sum.normalisedCopy());
        if (textured)
            out.textureCoordinates.push_back(geometry.textureCoordinates[v]);
        if (facade)
            out.facadeCoordinates.push_back(geometry.facadeCoordinates[v]);
        out.indices.push_back(std::uint32_t(i));
    }
    geometry = std::move(out);
}
