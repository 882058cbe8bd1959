#pragma once

#include <OgreVector.h>
#include <optional>
#include <string>
#include <vector>

#include "phases/PhaseTable.h"

// A row of the mesh catalogue: the mesh, its name for the user, the orbit the automatic
// camera flies round it, whether it keeps the materials of its mesh file, and what the
// benchmark uses it for.
struct MeshEntry {
    std::string meshFile;
    std::string displayName;
    Ogre::Vector3 target;
    float orbitRadius;
    // Set for a mesh that keeps its own materials: what the start page says it shows.
    std::optional<std::string> ownMaterialDescription;
    BenchmarkMeshRole benchmarkRole;

    bool keepsOwnMaterial() const { return ownMaterialDescription.has_value(); }
};

// A row of the material catalogue.
struct MaterialEntry {
    std::string materialName;
    std::string description;
    // Its rooms follow the facade: on a mesh without facade coordinates and tangents they
    // fall back to the object's grid, and the demo says so.
    bool followsFacade = false;
};

// The meshes and materials on offer, in the order the user steps through them; the
// application, the benchmark's phases and the tools read the same rows.
const std::vector<MeshEntry>& meshCatalogueRows();
const std::vector<MaterialEntry>& materialCatalogueRows();

// The rows as the benchmark sees them.
std::vector<BenchmarkMesh> benchmarkMeshesOf(const std::vector<MeshEntry>& rows);

// The material shown at start.
inline const char* const startMaterialName = "VT_DiffuseCube_VariationTexturedRooms";
