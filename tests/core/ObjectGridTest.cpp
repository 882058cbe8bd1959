/*
 * Drives the grid through selection, cycling, resizing, rotation and destruction, then compares
 * the grid's own lists, gridNodes and gridEntities, with what the scene manager holds. Materials
 * are selected through the demo, which also resets the shader parameters; meshes and sizes are
 * changed without touching them. The tests therefore tune the parameters first and read them
 * afterwards to tell the two apart. Cases in a loop share one demo, so they put mesh, material or
 * size back to a known state before acting.
 */
#include <functional>
#include <string>
#include <vector>

#include "CatalogueRows.h"
#include "CoreTestDemo.h"
#include "common/ExtendedCatalogue.h"
#include "common/FacadeFrame.h"
#include "demo/OverlayTexts.h"
#include "demo/ShaderParameterSet.h"

// The object grid on the real scene manager: names, places, order, selection and rotation.

namespace {
using ObjectGrid = StartedDemo;

// Taken from the row table, so the clamp and wrap cases move along when rows are added. They rely
// on the grid's catalogue having the same length.
const int lastMaterial = int(std::size(materialRows)) - 1;

bool startsWithObject(const std::string& name)
{
    // Searching backwards from position 0 can match at the very start only, so a name with the
    // prefix further in does not count.
    return name.rfind("Object_", 0) == 0;
}

// Walks the scene graph instead of gridNodes, so a node that the grid has dropped from its list
// but left in the scene still turns up. The walk goes below children whose names do not match too,
// so depth hides nothing. A node detached from the tree is not reached.
void collectObjectNodes(const Ogre::Node* node, std::vector<std::string>& names)
{
    for (const Ogre::Node* child : node->getChildren()) {
        if (startsWithObject(child->getName()))
            names.push_back(child->getName());
        collectObjectNodes(child, names);
    }
}

std::vector<std::string> objectNodesIn(Ogre::SceneManager* sceneManager)
{
    std::vector<std::string> names;
    collectObjectNodes(sceneManager->getRootSceneNode(), names);
    return names;
}

// Asks the scene manager for its entities rather than going through the nodes, so an entity that
// is attached to no node is counted as well.
std::vector<std::string> objectEntitiesIn(Ogre::SceneManager* sceneManager)
{
    std::vector<std::string> names;
    for (const auto& object : sceneManager->getMovableObjects("Entity")) {
        if (startsWithObject(object.first))
            names.push_back(object.first);
    }
    return names;
}

// Rotations built up from several float multiplications are not bit-exact, hence the tolerance of
// a tenth of a degree.
void expectOrientation(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    EXPECT_TRUE(actual.equals(expected, Ogre::Degree(0.1f))) << actual << " instead of " << expected;
}

// All four values differ from those in expectDefaults, so a reset and a kept value cannot be
// mistaken for one another.
void tuneShaderParameters(TestDemo& demo)
{
    demo.parameters.setVector("wallFrequencies", Ogre::Vector3(4, 5, 6));
    demo.parameters.setScalar("lightThreshold", 0.3f);
    demo.parameters.setScalar("alphaPlaneDistance", -0.7f);
    demo.parameters.setScalar("displacementStrengths", 1.8f);
}

// Exact comparison is right here: the values are stored and read back, with no arithmetic in
// between.
void expectTuned(const TestDemo& demo)
{
    EXPECT_EQ(demo.parameters.vector("wallFrequencies"), Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(demo.parameters.scalar("lightThreshold"), 0.3f);
    EXPECT_EQ(demo.parameters.scalar("alphaPlaneDistance"), -0.7f);
    EXPECT_EQ(demo.parameters.scalar("displacementStrengths"), 1.8f);
}

void expectDefaults(const TestDemo& demo)
{
    EXPECT_EQ(demo.parameters.vector("wallFrequencies"), Ogre::Vector3(2.99f, 7.99f, 2.99f));
    EXPECT_EQ(demo.parameters.scalar("lightThreshold"), 0.6f);
    EXPECT_EQ(demo.parameters.scalar("alphaPlaneDistance"), 0.1f);
    EXPECT_EQ(demo.parameters.scalar("displacementStrengths"), 1.0f);
}

// Materials are set per sub-entity, so one look at the entity would not do. With an empty grid the
// loops check nothing; callers need a built one.
void expectEveryEntityWears(const TestDemo& demo, const std::string& materialName)
{
    for (Ogre::Entity* entity : demo.grid.gridEntities) {
        for (size_t s = 0; s < entity->getNumSubEntities(); ++s)
            EXPECT_EQ(entity->getSubEntity(s)->getMaterialName(), materialName) << entity->getName();
    }
}
}

TEST_F(ObjectGrid, ThreeByThreeIsListedColumnByColumn)
{
    struct Cell {
        const char* stem;
        Ogre::Vector3 position;
    };
    // The second index runs fastest, so entry k is Object_(k / 3)_(k % 3)_. The first index steps
    // by 2 along x and the second by -2 along z: entry 5 is Object_1_2_ at (2, 0, -4).
    const Cell cells[] = {
        {"Object_0_0_", {0, 0, 0}},  {"Object_0_1_", {0, 0, -2}}, {"Object_0_2_", {0, 0, -4}},
        {"Object_1_0_", {2, 0, 0}},  {"Object_1_1_", {2, 0, -2}}, {"Object_1_2_", {2, 0, -4}},
        {"Object_2_0_", {4, 0, 0}},  {"Object_2_1_", {4, 0, -2}}, {"Object_2_2_", {4, 0, -4}},
    };
    demo.setGridSize(3);

    // These two stop the test before the loop indexes lists that are too short.
    ASSERT_EQ(demo.grid.gridNodes.size(), 9u);
    ASSERT_EQ(demo.grid.gridEntities.size(), 9u);
    Ogre::SceneNode* rootNode = demo.getSceneManager()->getRootSceneNode();
    for (size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(cells[k].stem);
        Ogre::SceneNode* node = demo.grid.gridNodes[k];
        Ogre::Entity* entity = demo.grid.gridEntities[k];
        EXPECT_EQ(node->getName(), std::string(cells[k].stem) + "SceneNode");
        EXPECT_EQ(entity->getName(), std::string(cells[k].stem) + "Entity");
        EXPECT_EQ(node->getPosition(), cells[k].position);
        EXPECT_EQ(node->getOrientation(), Ogre::Quaternion::IDENTITY);
        EXPECT_EQ(node->getScale(), Ogre::Vector3::UNIT_SCALE);
        // Hanging directly below the root, the node has no other grid node's transform above it,
        // so the positions in the table are not offsets from a neighbour.
        EXPECT_EQ(node->getParentSceneNode(), rootNode);
        EXPECT_EQ(entity->getParentSceneNode(), node);
        EXPECT_EQ(entity->getMesh()->getName(), "Box.mesh");
    }
}

TEST_F(ObjectGrid, SizesAndIndicesAreClamped)
{
    struct Case {
        const char* call;
        std::function<void(TestDemo&)> apply;
        std::function<int(const TestDemo&)> read;
        int expected;
    };
    const auto size = [](const TestDemo& d) { return d.grid.gridSize; };
    const auto mesh = [](const TestDemo& d) { return d.grid.currentMesh; };
    const auto material = [](const TestDemo& d) { return d.grid.currentMaterial; };
    // A size below 1 becomes 1, and the relative calls are clamped after the addition: 2 - 3 gives
    // -1 and ends as 1. Indices behave differently: one that is out of range on either side lands
    // on the last entry, so mesh -1 gives 5 and not 0.
    const Case cases[] = {
        {"setGridSize(0)", [](TestDemo& d) { d.setGridSize(0); }, size, 1},
        {"setGridSize(-5)", [](TestDemo& d) { d.setGridSize(-5); }, size, 1},
        {"setGridSize(4)", [](TestDemo& d) { d.setGridSize(4); }, size, 4},
        {"changeGridSize(-1) at 1", [](TestDemo& d) { d.grid.changeGridSize(-1); }, size, 1},
        {"changeGridSize(-3) at 2", [](TestDemo& d) { d.setGridSize(2); d.grid.changeGridSize(-3); }, size, 1},
        {"changeGridSize(+2) at 2", [](TestDemo& d) { d.setGridSize(2); d.grid.changeGridSize(2); }, size, 4},
        {"selectMesh(6)", [](TestDemo& d) { d.grid.selectMesh(6); }, mesh, 5},
        {"selectMesh(-1)", [](TestDemo& d) { d.grid.selectMesh(-1); }, mesh, 5},
        {"selectMesh(3)", [](TestDemo& d) { d.grid.selectMesh(3); }, mesh, 3},
        {"selectMaterial(last + 1)", [](TestDemo& d) { d.selectMaterial(lastMaterial + 1); }, material,
         lastMaterial},
        {"selectMaterial(-1)", [](TestDemo& d) { d.selectMaterial(-1); }, material, lastMaterial},
        {"selectMaterial(0)", [](TestDemo& d) { d.selectMaterial(0); }, material, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The demo is shared by all cases, so each starts from size 1, mesh 0 and material 19. The
        // case "changeGridSize(-1) at 1" depends on this size.
        demo.setGridSize(1);
        demo.grid.selectMesh(0);
        demo.selectMaterial(19);
        c.apply(demo);
        EXPECT_EQ(c.read(demo), c.expected);
        // The stored size and the built objects must agree: size 4 means 16 nodes and 16 entities.
        // A size that was changed without a rebuild would fail here.
        EXPECT_EQ(demo.grid.gridNodes.size(), size_t(demo.grid.gridSize * demo.grid.gridSize));
        EXPECT_EQ(demo.grid.gridEntities.size(), size_t(demo.grid.gridSize * demo.grid.gridSize));
        EXPECT_EQ(demo.grid.gridEntities.front()->getMesh()->getName(),
                  demo.grid.meshCatalogue[demo.grid.currentMesh].meshFile);
    }
}

TEST_F(ObjectGrid, CyclingWrapsAround)
{
    struct Case {
        bool materials;
        int start;
        bool forward;
        int expected;
    };
    // Cycling wraps where selecting clamps: forward from the last material gives 0, while
    // selecting one past the last stays on the last. With six meshes, backward from 0 gives 5.
    const Case cases[] = {
        {false, 0, false, 5}, {false, 5, true, 0}, {false, 2, true, 3},  {false, 2, false, 1},
        {true, lastMaterial, true, 0}, {true, 0, false, lastMaterial}, {true, 19, true, 20}, {true, 19, false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.materials ? "material " : "mesh ") << c.start
                                        << (c.forward ? " forward" : " backward"));
        // Mesh 0 takes materials. On the buildings, meshes 4 and 5, cycling the material leaves
        // both selection and parameters alone, and the material cases would fail.
        demo.grid.selectMesh(0);
        if (c.materials) {
            demo.selectMaterial(c.start);
            // Without tuned values beforehand, the check for defaults would pass even if cycling
            // reset nothing.
            tuneShaderParameters(demo);
            demo.cycleMaterial(c.forward);
            EXPECT_EQ(demo.grid.currentMaterial, c.expected);
            expectDefaults(demo);
            expectEveryEntityWears(demo, demo.grid.materialCatalogue[c.expected].materialName);
        } else {
            demo.grid.selectMesh(c.start);
            demo.grid.cycleMesh(c.forward);
            EXPECT_EQ(demo.grid.currentMesh, c.expected);
            EXPECT_EQ(demo.grid.gridEntities.front()->getMesh()->getName(), demo.grid.meshCatalogue[c.expected].meshFile);
        }
    }
}

TEST_F(ObjectGrid, RotationTurnsEachNodeAboutItsOwnZAndIsLostOnRebuild)
{
    demo.setGridSize(2);
    // A node that is already turned shows that the roll is about its own axis.
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    demo.grid.gridNodes[3]->setOrientation(turned);

    demo.grid.rotateGrid(30);
    const Ogre::Quaternion roll30(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    for (size_t k = 0; k < 3; ++k)
        expectOrientation(demo.grid.gridNodes[k]->getOrientation(), roll30);
    // Multiplying the roll on the right turns the node about its own z axis, which the quarter
    // turn about y has laid along the parent's x. The other order, roll30 * turned, would be a
    // roll about the parent's z and a different orientation.
    expectOrientation(demo.grid.gridNodes[3]->getOrientation(), turned * roll30);

    // Rotations add up: 30 + 60 - 90 brings the nodes back to where they began, the pre-turned one
    // included.
    demo.grid.rotateGrid(60);
    demo.grid.rotateGrid(-90);
    for (size_t k = 0; k < 3; ++k)
        expectOrientation(demo.grid.gridNodes[k]->getOrientation(), Ogre::Quaternion::IDENTITY);
    expectOrientation(demo.grid.gridNodes[3]->getOrientation(), turned);

    // At size 1 a change by -1 is clamped back to 1, yet the 45 degrees are gone afterwards. The
    // grid is thus rebuilt even when its size stays the same, and new nodes start unrotated.
    demo.setGridSize(1);
    demo.grid.rotateGrid(45);
    demo.grid.changeGridSize(-1);
    ASSERT_EQ(demo.grid.gridNodes.size(), 1u);
    EXPECT_EQ(demo.grid.gridNodes[0]->getOrientation(), Ogre::Quaternion::IDENTITY);

    // With the node list empty, a rotation has nothing to turn and must not bring any node back.
    demo.grid.destroyGrid();
    demo.grid.rotateGrid(45);
    EXPECT_TRUE(demo.grid.gridNodes.empty());
}

TEST_F(ObjectGrid, EverySelectionOfAMaterialWearsItAndResetsTheParameters)
{
    demo.setGridSize(2);
    // The repeated 19 selects the row that is already current; that too must reset the parameters
    // and leave the material on the entities.
    for (int index : {19, 19, 6, 2}) {
        SCOPED_TRACE(index);
        tuneShaderParameters(demo);
        demo.selectMaterial(index);
        expectDefaults(demo);
        expectEveryEntityWears(demo, demo.grid.materialCatalogue[index].materialName);
    }
}

TEST_F(ObjectGrid, TheTwoBuildingsKeepTheirOwnMaterials)
{
    for (int mesh : {4, 5}) {
        SCOPED_TRACE(demo.grid.meshCatalogue[mesh].meshFile);
        demo.grid.selectMesh(0);
        // Row 3 is chosen on a mesh that takes materials, so it is still the current row once the
        // building is selected.
        demo.selectMaterial(3);
        demo.grid.selectMesh(mesh);
        // Resizing rebuilds the grid, so the checks below cover entities that were created while
        // the building was already selected.
        demo.grid.changeGridSize(1);

        // Forward and back would end on row 3 even if cycling worked here. The tuned parameters
        // settle it: a real change of material would have reset them, so their survival shows that
        // both calls did nothing.
        tuneShaderParameters(demo);
        demo.cycleMaterial(true);
        demo.cycleMaterial(false);
        EXPECT_EQ(demo.grid.currentMaterial, 3);
        expectTuned(demo);

        // Selecting a material still resets the parameters but dresses nothing.
        demo.selectMaterial(7);
        expectDefaults(demo);
        for (Ogre::Entity* entity : demo.grid.gridEntities) {
            // The mesh's own data names the material of each sub-mesh, and sub-entities follow the
            // same order, so index s can be compared directly. The equal counts are asserted first
            // to keep that index in range.
            const Ogre::MeshPtr& meshData = entity->getMesh();
            ASSERT_EQ(entity->getNumSubEntities(), meshData->getNumSubMeshes());
            for (size_t s = 0; s < entity->getNumSubEntities(); ++s) {
                EXPECT_EQ(entity->getSubEntity(s)->getMaterialName(), meshData->getSubMesh(s)->getMaterialName());
                // This is the material of row 7, selected just above. The check would catch it
                // even if the mesh data had been changed to name it.
                EXPECT_NE(entity->getSubEntity(s)->getMaterialName(), "VT_DiffuseCube_UntexturedRooms");
            }
        }

        // Back on a mesh that takes materials: the still-selected row is put on, the
        // parameters are kept.
        tuneShaderParameters(demo);
        demo.grid.selectMesh(1);
        expectEveryEntityWears(demo, "VT_DiffuseCube_UntexturedRooms");
        expectTuned(demo);
        // The next pass enlarges the grid by one again; without this it would start from the size
        // left here.
        demo.setGridSize(1);
    }
}

TEST_F(ObjectGrid, RebuildAndDestroyLeaveNoStrayObjects)
{
    demo.setGridSize(3);
    EXPECT_EQ(objectNodesIn(demo.getSceneManager()).size(), 9u);
    EXPECT_EQ(objectEntitiesIn(demo.getSceneManager()).size(), 9u);

    // The smaller grid reuses names such as Object_0_0_Entity, and names are unique within a scene
    // manager. The old objects therefore have to be gone before the new ones are made.
    demo.setGridSize(2);
    EXPECT_EQ(objectNodesIn(demo.getSceneManager()).size(), 4u);
    EXPECT_EQ(objectEntitiesIn(demo.getSceneManager()).size(), 4u);
    // Looking up by name also finds a node that is detached from the tree, which the walk above
    // would miss.
    EXPECT_FALSE(demo.getSceneManager()->hasSceneNode("Object_2_2_SceneNode"));
    EXPECT_FALSE(demo.getSceneManager()->hasEntity("Object_2_2_Entity"));

    demo.grid.destroyGrid();
    EXPECT_TRUE(demo.grid.gridNodes.empty());
    EXPECT_TRUE(demo.grid.gridEntities.empty());
    EXPECT_TRUE(objectNodesIn(demo.getSceneManager()).empty());
    EXPECT_TRUE(objectEntitiesIn(demo.getSceneManager()).empty());

    // A frame without a grid renders and the next build starts afresh.
    EXPECT_TRUE(demo.renderFrame(0.016f));
    // destroyGrid keeps the chosen size, so the new build has 2 * 2 entities.
    demo.grid.buildGrid();
    EXPECT_EQ(objectEntitiesIn(demo.getSceneManager()).size(), 4u);
}

// A material whose rooms follow the facade, on a mesh without facade coordinates and
// tangents, keeps the object's grid: the grid says so once per mesh on stderr and, while
// it lasts, on the detail page. Judged by the mesh's vertex data: the round tower has them.
TEST_F(ObjectGrid, RoomsFollowingTheFacadeFallBackWithoutTheMeshesFrameAndSaySoOncePerMesh)
{
    // Row 6 as if it followed the facade: on the box its object-space form, row 6 itself, is worn.
    const std::string objectSpace = demo.grid.materialCatalogue[6].materialName;
    // The plain name was copied first because the suffix is appended in place; the copy is what
    // the box is expected to wear later.
    demo.grid.materialCatalogue[6].materialName += followingFacadeSuffix;
    demo.grid.materialCatalogue[6].followsFacade = true;
    // Added at the end, so the indices of the other meshes stay valid. It is the mesh that brings
    // its own facade coordinates and tangents.
    demo.grid.meshCatalogue.push_back(extendedMeshCatalogueRows()[0]);
    const int tower = int(demo.grid.meshCatalogue.size()) - 1;
    ASSERT_EQ(demo.grid.meshCatalogue[tower].meshFile, "RoundTower.mesh");
    const ShaderParameterSet parameters;
    const std::vector<bool> declared(liveParameterRows().size(), true);
    // Captures by reference, so each call builds the page from the grid's state at that moment.
    // The leading 1 picks the detail page.
    auto detailPage = [&] { return informationTexts({1, demo.grid, 0, parameters.values(), declared}).first; };

    // Capturing has to begin before the first selection, because the notice is written at that
    // point.
    testing::internal::CaptureStderr();
    demo.selectMaterial(6);
    EXPECT_TRUE(demo.grid.facadeFrameFallback);
    expectEveryEntityWears(demo, objectSpace);
    EXPECT_NE(detailPage().find(facadeFrameFallbackNotice("Box.mesh")), std::string::npos);
    // Goes to the cylinder, which earns its own notice, then back to the box and once more to row
    // 6. The last two fall back again but must stay silent, since the box has been reported. The
    // tower ends the fallback without any notice.
    demo.grid.selectMesh(1);
    demo.grid.selectMesh(0);
    demo.selectMaterial(6);
    demo.grid.selectMesh(tower);
    EXPECT_FALSE(demo.grid.facadeFrameFallback);
    EXPECT_EQ(detailPage().find("facade coordinates"), std::string::npos);
    // Back on the box with row 6 still current the fallback applies again, so it is the switch to
    // row 7, which does not follow the facade, that has to clear the flag.
    demo.grid.selectMesh(0);
    demo.selectMaterial(7);
    EXPECT_FALSE(demo.grid.facadeFrameFallback);
    const std::string told = testing::internal::GetCapturedStderr();

    auto times = [&](const std::string& line) {
        size_t count = 0;
        // Searching on from one past the last hit finds all occurrences, so a repeated notice
        // would be counted twice.
        for (size_t at = told.find(line); at != std::string::npos; at = told.find(line, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(times(facadeFrameFallbackNotice("Box.mesh")), 1u) << told;
    EXPECT_EQ(times(facadeFrameFallbackNotice("Cylinder.mesh")), 1u) << told;
    EXPECT_EQ(times("RoundTower.mesh"), 0u) << told;
}
