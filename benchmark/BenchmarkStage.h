#pragma once

#include <OgreVector.h>
#include <string>
#include <vector>

#include "phases/PhaseTable.h"

// What a benchmark run needs of the application it measures: the catalogues' names,
// the scene changes of a phase, and the overlay for its progress. Meshes and
// materials are chosen by name, so reordering a catalogue changes nothing measured.
class BenchmarkStage {
public:
    virtual std::vector<BenchmarkMesh> benchmarkMeshes() const = 0;
    virtual std::vector<std::string> materialNames() const = 0;
    // The materials each of the user's buildings is measured with, the reference first.
    virtual std::vector<std::string> buildingMaterialNames() const { return {}; }

    virtual int shownGridSize() const = 0;
    virtual void setGridSize(int size) = 0;
    virtual void selectMeshNamed(const std::string& meshFile) = 0;
    virtual void selectMaterialNamed(const std::string& materialName) = 0;
    virtual void setWallFrequencies(const Ogre::Vector3& frequencies) = 0;
    virtual void setOverlayTexts(const std::string& first, const std::string& second) = 0;

protected:
    ~BenchmarkStage() = default;
};
