#pragma once

#include <string>
#include <vector>

#include "MaterialRenderer.h"

// A mesh with a material from a fixed camera: one picture the tests check.
struct PictureView {
    std::string name;
    std::string mesh;
    std::string material;  // empty: the mesh's own materials
    Ogre::Vector3 eye;
    Ogre::Vector3 target;
};

// Every catalogue material and every extended one on the box from a corner, the two
// buildings in their own looks, and each other catalogue mesh with the material the
// program starts with.
std::vector<PictureView> referenceViews();

// The cameras from which the polygon building and the mapped building are compared.
struct ComparisonCamera {
    std::string name;
    Ogre::Vector3 eye;
    Ogre::Vector3 target;
};
std::vector<ComparisonCamera> comparisonCameras();

// The three renders of one comparison camera.
PictureView polygonedBuilding(const ComparisonCamera& camera);
PictureView mappedBuilding(const ComparisonCamera& camera);               // BoxHigh.mesh, its own material
PictureView mappedBuildingWithCatalogueRooms(const ComparisonCamera& camera);  // BoxHigh.mesh, row 13

// The engine with the picture tests' own label materials, rendering off-screen at a fixed size.
struct PictureScene {
    MaterialRenderer renderer;

    PictureScene(int width, int height, const std::string& logFile);
    ~PictureScene();

    Ogre::Image render(const PictureView& view);
    // The view with the facade black (with the facade's own depth bias) and every room
    // plane in a colour of its orientation.
    Ogre::Image renderLabels(const PictureView& view);
};

Ogre::Image loadPng(const std::string& path);
