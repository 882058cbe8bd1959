/*
 * Turns a choice by index, step or size into a change of the grid. A new mesh or size rebuilds the
 * whole grid, which ends by putting the material on; a new material only dresses the objects again
 * and resets the live parameters. Indices are brought into range before they are stored, because
 * the catalogues are read with them unchecked.
 */
#include "demo/DemoApplication.h"

#include <string>

namespace {
// Out-of-range indices (negative ones included, read as unsigned) select the last row.
int clampToLastRow(int index, size_t rows)
{
    // With 5 rows, -1 and 7 both give 4; with no rows the result is -1.
    if (rows == 0 || size_t(unsigned(index)) >= rows)
        return int(rows) - 1;
    return index;
}

int nextIndex(int current, size_t rows, bool forward)
{
    const unsigned n = unsigned(rows);
    // Stepping back adds n - 1, so the unsigned sum does not wrap below zero: from row 0 of 5, (0
    // + 4) % 5 = 4. rows must not be 0.
    return int(forward ? (unsigned(current) + 1) % n : (unsigned(current) + n - 1) % n);
}
}

bool DemoApplication::meshUsesMaterials(int index) const
{
    const std::string& meshFile = meshCatalogue[index].meshFile;
    return meshFile != "PolygonedBuilding.mesh" && meshFile != "BoxHigh.mesh";
}

void DemoApplication::buildGrid()
{
    grid.build(sceneManager, meshCatalogue[grid.currentMesh].meshFile);
    applyMaterial();
}

void DemoApplication::destroyGrid()
{
    grid.destroy(sceneManager);
}

void DemoApplication::applyMaterial()
{
    if (!meshUsesMaterials(grid.currentMesh))
        return;
    grid.wear(materialCatalogue[grid.currentMaterial].materialName);
}

void DemoApplication::selectMesh(int index)
{
    grid.currentMesh = clampToLastRow(index, meshCatalogue.size());
    buildGrid();
}

void DemoApplication::selectMaterial(int index)
{
    grid.currentMaterial = clampToLastRow(index, materialCatalogue.size());
    // On a mesh that keeps its own material this does nothing; the stored index takes effect when
    // a later mesh is built.
    applyMaterial();
    parameters.reset();
}

void DemoApplication::cycleMesh(bool forward)
{
    selectMesh(nextIndex(grid.currentMesh, meshCatalogue.size(), forward));
}

void DemoApplication::cycleMaterial(bool forward)
{
    if (!meshUsesMaterials(grid.currentMesh))
        return;
    selectMaterial(nextIndex(grid.currentMaterial, materialCatalogue.size(), forward));
}

void DemoApplication::setGridSize(int size)
{
    grid.gridSize = size <= 0 ? 1 : size;
    buildGrid();
}

void DemoApplication::changeGridSize(int delta)
{
    grid.gridSize += delta;
    if (grid.gridSize <= 0)
        grid.gridSize = 1;
    buildGrid();
}

void DemoApplication::rotateGrid(float degrees)
{
    grid.rotate(degrees);
}
