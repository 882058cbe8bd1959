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

// The round tower: the cameras it is compared from, the polygon tower, and the mapped tower
// with the fully textured rooms following its facade, or on the object's own grid (row 13).
std::vector<ComparisonCamera> roundTowerCameras();
PictureView polygonRoundTower(const ComparisonCamera& camera);
PictureView roundTowerFollowingFacade(const ComparisonCamera& camera);
PictureView roundTowerObjectSpace(const ComparisonCamera& camera);

// Where the view ray through a point of the viewport (0..1 across and down) enters the
// round tower by one of its sides: the side, -1 off the tower or through the roof, and the
// point. The tower stands in object space as the scene's entity.
struct TowerEntry {
    int side;
    Ogre::Vector3 point;
};
TowerEntry roundTowerEntry(const Ogre::Camera& camera, float x, float y);

// The engine with the picture tests' own label materials, rendering off-screen at a fixed size.
struct PictureScene {
    MaterialRenderer renderer;

    PictureScene(int width, int height, const std::string& logFile);
    ~PictureScene();

    Ogre::Image render(const PictureView& view);
    // The view with the facade black (with the facade's own depth bias) and every room
    // plane in a colour of its orientation.
    Ogre::Image renderLabels(const PictureView& view);
    // The polygon round tower (its own look, or labels) with every window showing only its
    // own room: the rooms behind neighbouring sides overlap, as the rooms that follow the
    // facade do. Each side facing the camera is drawn with its room alone, and each pixel
    // taken from the side the view ray enters the tower by.
    Ogre::Image renderPolygonRoundTower(const PictureView& view, bool labels);

    // The shown entity's facade parts black, its other parts by their planes' orientation.
    void labelParts();
};

Ogre::Image loadPng(const std::string& path);
