/*
 * Checks the panel with real key presses and pointer events, comparing what it draws and answers
 * with the state of the demo behind it. For most tests the fixture starts a demo and shows the
 * panel with F2; the last test builds its own demo, as it needs a smaller window. The tests find
 * widgets by label through the driver, act on them, draw frames, then read the grid, the
 * parameters, the camera or the panel's fields. A click on a section's header toggles it, so the
 * order in which sections are clicked decides which rows can be reached.
 */
#include <gtest/gtest.h>

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>
#include <OgreOverlayElement.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <imgui.h>
#include <iterator>
#include <set>

#include "FixtureRoom.h"
#include "ImportLibraryFindings.h"
#include "PanelDriving.h"
#include "PictureMeasures.h"
#include "common/ExtendedCatalogue.h"
#include "demo/DemoKeys.h"
#include "demo/OverlayTexts.h"
#include <memory>
#include "ScratchFolder.h"

namespace {

// The demo with the window's own keyboard and mouse, the panel shown by its key.
class PanelInput : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test's body from running, so each body may count on a started
    // demo with the panel shown. The overlay is looked for before F2 is pressed, since it may
    // exist afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(demo.start(true));
        driver.frames(5);
        ASSERT_FALSE(demo.panel.isShown()) << "the panel is off at start";
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("ImGuiOverlay"), nullptr)
            << "nothing of the panel exists before its key";
        driver.key("F2");
        ASSERT_TRUE(demo.panel.isShown());
        driver.frames(2);
    }

    // Clicks the section's header, which toggles it. For "Scene" and "Live parameters", which are
    // open at start, the tests call this to close them and make room for the sections below.
    void openSection(const std::string& name)
    {
        ASSERT_TRUE(driver.click("section " + name)) << name;
        driver.frames(2);
    }

    // Reads the value out of the fragment program's own parameters and not from demo.parameters,
    // so a test can tell a value that was merely stored from one that reached the program. Only
    // the first float is returned, and the material shown must declare the uniform.
    float uploaded(const std::string& uniform) const
    {
        const Ogre::GpuProgramParametersSharedPtr& parameters =
            demo.parameters.getParameterPass()->getFragmentProgramParameters();
        return *parameters->getFloatPointer(parameters->getConstantDefinition(uniform).physicalIndex);
    }

    // The driver keeps a reference to the demo, so the demo is declared first: it is built before
    // the driver and destroyed after it.
    TestDemo demo{1024, 768};
    PanelDriver driver{demo};
};

std::string caption(const char* element)
{
    return Ogre::OverlayManager::getSingleton().getOverlayElement(element)->getCaption().asUTF8();
}

// Quaternion::equals takes the arc cosine of a product that rounding may lift above 1.
bool sameFacing(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    // A quaternion and its negative are the same rotation, hence the absolute value. The product
    // of two unit quaternions is the cosine of half the angle between them, so this bound lets
    // about 0.16 degrees pass as the same facing.
    return std::abs(a.Dot(b)) > 1 - 1e-6f;
}

// The index found here is also the number in the label of the row's button: a command in row 7 is
// clicked as "key 7". The first matching row counts, and -1 means that no row has the command.
int keyRow(const std::string& command)
{
    const KeyBindings& table = programKeyBindings();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].command == command)
            return int(i);
    }
    return -1;
}

TEST_F(PanelInput, MeshAndFormChosenOnThePanelAreWhatF1Names)
{
    ASSERT_TRUE(driver.click("mesh"));
    ASSERT_TRUE(driver.click("mesh Cylinder.mesh")) << "the mesh list opens below its box";
    EXPECT_EQ(demo.grid.currentMesh, demo.grid.meshRowNamed("Cylinder.mesh"));

    const std::string form = "VT_CeilingFloor";
    ASSERT_TRUE(driver.click("material"));
    ASSERT_TRUE(driver.click("material " + form));
    EXPECT_EQ(demo.grid.currentMaterial, demo.grid.materialRowNamed(form));
    // The row number alone would not show that the grid's entities were given the material, so the
    // first entity is asked as well.
    EXPECT_EQ(demo.grid.gridEntities.front()->getSubEntity(0)->getMaterialName(), form);

    driver.key("F1");
    ASSERT_EQ(demo.infoPage, 1) << "the keys reach the demo while the pointer rests on the panel";
    // The start page writes its rows in capitals and puts " >" before the current one, so the
    // description is raised to capitals before it is searched for.
    const std::string marked = toUpperAscii(demo.grid.materialCatalogue[size_t(demo.grid.currentMaterial)].description);
    EXPECT_NE(caption("HUD/Materials").find(" >" + marked), std::string::npos) << caption("HUD/Materials");
    EXPECT_NE(caption("HUD/Buttons").find(" >CYLINDER"), std::string::npos) << caption("HUD/Buttons");

    // A row of the key table as a button runs its command as the key would. The two
    // sections above are closed so that the row is in the window.
    openSection("Scene");
    openSection("Live parameters");
    openSection("Keys");
    ASSERT_TRUE(driver.click("key " + std::to_string(keyRow(demoCommand::largerGrid))));
    // The grid begins at size 1, so a single run of the command makes it 2. A click that ran it
    // twice would show here.
    EXPECT_EQ(demo.grid.gridSize, 2);
}

TEST_F(PanelInput, ThePointerIsTheDesktopsWhileThePanelIsShown)
{
    // Out of the window, the pointer stays out, and the panel's pointer is where it is.
    const int outsideX = int(demo.getWindow()->getWidth()) + 120;
    // The window is 1024 pixels wide, so this is x = 1144. The frames that follow give the demo
    // time to pull the pointer back, if it still held it.
    driver.moveTo(outsideX, 300);
    driver.frames(5);
    EXPECT_EQ(driver.systemPointer(), std::make_pair(outsideX, 300)) << "neither held in the window nor put back";
    EXPECT_EQ(ImGui::GetIO().MousePos.x, float(outsideX));
    EXPECT_FALSE(ImGui::GetIO().MouseDrawCursor) << "the system's own pointer shows";

    // Back in, a click lands on the row under the system's pointer, whatever the way there.
    driver.moveTo(5, 700);
    driver.moveTo(outsideX, 10);
    ASSERT_TRUE(driver.click("mesh"));
    ASSERT_TRUE(driver.click("mesh Cylinder.mesh"));
    EXPECT_EQ(demo.grid.currentMesh, demo.grid.meshRowNamed("Cylinder.mesh"));
    const PanelItem reset = driver.item("reset wallFrequencies");
    ASSERT_FALSE(reset.label.empty());
    // Three values that differ from the default make the reset visible: the first component must
    // go from 7 back to 2.99.
    demo.parameters.setVector("wallFrequencies", Ogre::Vector3(7, 7, 7));
    ASSERT_TRUE(driver.click("reset wallFrequencies"));
    EXPECT_FLOAT_EQ(demo.parameters.vector("wallFrequencies").x, 2.99f) << "the reset under the pointer";
    // The reset button was clicked after the mesh list had closed; an unchanged mesh shows that
    // the click did not land on a row of that list.
    EXPECT_EQ(demo.grid.currentMesh, demo.grid.meshRowNamed("Cylinder.mesh"));

    // Over the scene, the pointer turns the free camera only while a button is held.
    demo.cameraMode.freeCamera = 1;
    driver.moveTo(200, 400);
    // The facing is taken after the pointer has arrived over the scene and two frames have passed,
    // so that the way from the reset button does not count as part of the motion tested next.
    const Ogre::Quaternion facing = demo.getCamera()->getDerivedOrientation();
    driver.moveTo(260, 430);
    EXPECT_TRUE(sameFacing(demo.getCamera()->getDerivedOrientation(), facing)) << "no button: no mouse look";
    driver.buttonDown();
    driver.moveTo(320, 460);
    driver.buttonUp();
    EXPECT_FALSE(sameFacing(demo.getCamera()->getDerivedOrientation(), facing)) << "a drag over the scene turns it";
    // A new starting point, read after the release, since the drag has just changed the facing.
    const Ogre::Quaternion turned = demo.getCamera()->getDerivedOrientation();
    driver.moveTo(200, 400);
    EXPECT_TRUE(sameFacing(demo.getCamera()->getDerivedOrientation(), turned)) << "released: no mouse look";

    // Hidden again, the panel gives the pointer back to the window, held and hidden as at start.
    driver.key("F2");
    ASSERT_FALSE(demo.panel.isShown());
    // The same place outside the window as before, now with the panel hidden. moveTo draws two
    // frames, and within them the demo has to bring the pointer back inside.
    driver.moveTo(outsideX, 300);
    const auto [x, y] = driver.systemPointer();
    EXPECT_LT(x, int(demo.getWindow()->getWidth())) << "held in the window";
    EXPECT_LT(y, int(demo.getWindow()->getHeight()));
}

TEST_F(PanelInput, EscapeClosesAnOpenListAndQuittingFromThePanelAsksOnce)
{
    struct Case {
        const char* list;
        const char* row; // drawn while the list is open
    };
    // Each case opens a list and proves it open by one of its rows, since a row has a place only
    // while the panel draws it.
    for (const Case& c : {Case{"mesh", "mesh Cylinder.mesh"}, Case{"material", "material VT_CeilingFloor"}}) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(driver.click(c.list));
        ASSERT_FALSE(driver.item(c.row).label.empty()) << "the list is open";
        // Pressed and released by separate calls, so that each frame between them can be checked.
        // The key stays down for 20 frames of 1/30 s, about 0.67 s, and renderFrame must keep
        // returning true, as false means that the demo has quit.
        driver.keyDown("Escape");
        for (int frame = 0; frame < 20; ++frame)
            ASSERT_TRUE(demo.renderFrame(PanelDriver::frameSeconds)) << "held Escape quits nothing, frame " << frame;
        driver.keyUp("Escape");
        driver.frames(2);
        EXPECT_TRUE(driver.item(c.row).label.empty()) << "Escape closed the list";
    }

    openSection("Scene");
    openSection("Live parameters");
    openSection("Keys");
    // The button's label depends on where the command stands in the key table, so it is looked up
    // and not written out.
    const std::string quit = "key " + std::to_string(keyRow("quit"));
    ASSERT_TRUE(driver.click(quit));
    ASSERT_FALSE(driver.item("quit yes").label.empty()) << "the panel asks first";
    // Held for ten frames, so that an Escape that closed the question and then went on to quit
    // would be noticed by the steps after it.
    driver.key("Escape", 10);
    EXPECT_TRUE(driver.item("quit yes").label.empty()) << "Escape answers no";
    ASSERT_TRUE(driver.click(quit));
    ASSERT_TRUE(driver.click("quit no"));
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_TRUE(demo.renderFrame(PanelDriver::frameSeconds)) << "Stay stays";
    ASSERT_TRUE(driver.click(quit));
    ASSERT_TRUE(driver.click("quit yes"));
    bool running = true;
    // Quitting may take a frame or more to show, so up to ten are allowed. The loop ends at the
    // first false, and no frame is drawn after the demo has quit.
    for (int frame = 0; running && frame < 10; ++frame)
        running = demo.renderFrame(PanelDriver::frameSeconds);
    EXPECT_FALSE(running) << "Quit quits, as held Escape does";
}

TEST_F(PanelInput, DraggedSliderIsTheUploadedValueAndTheHeldKeysGoOnFromIt)
{
    const std::string uniform = "lightThreshold";
    // The uniform has to be declared by the material shown, or the panel would have no slider for
    // it; the check two lines below makes sure of that before the slider is looked up.
    demo.selectMaterialNamed("VT_DiffuseCube_FullyTexturedRooms_LightVariation");
    driver.frames(2);
    ASSERT_TRUE(demo.parameters.declaresParameter(uniform));
    const PanelItem slider = driver.item("parameter " + uniform);
    ASSERT_FALSE(slider.label.empty());

    // Four pixels in from the left edge is surely on the slider and still near its lowest value.
    // The button is then held until the drag has been read.
    ASSERT_TRUE(driver.pointAt(slider.minX + 4, slider.centreY()));
    driver.buttonDown();
    const float pressed = demo.parameters.scalar(uniform);
    EXPECT_LT(pressed, 0.1f) << "a press at the slider's left end sets about its lowest value";
    ASSERT_TRUE(driver.pointAt(slider.minX + 120, slider.centreY()));
    // Read while the button is still down. The check after the release then shows that letting go
    // leaves the value as it was.
    const float dragged = demo.parameters.scalar(uniform);
    driver.buttonUp();
    EXPECT_GT(dragged, pressed + 0.2f);
    EXPECT_FLOAT_EQ(demo.parameters.scalar(uniform), dragged);
    EXPECT_FLOAT_EQ(uploaded(uniform), dragged) << "the program receives the slider's value";
    // The automatic camera turns the view by itself; the pointer's travel added nothing to it.
    demo.cameraMode.freeCamera = 1;
    driver.frames(2);
    const Ogre::Quaternion facing = demo.getCamera()->getDerivedOrientation();
    // No button is held here, and the free camera does not move by itself, so any change of facing
    // would come from the pointer alone.
    ASSERT_TRUE(driver.pointAt(slider.minX + 40, slider.centreY() + 30));
    EXPECT_TRUE(sameFacing(demo.getCamera()->getDerivedOrientation(), facing))
        << "pointer motion over the panel turns no camera";

    // Y raises the threshold a quarter a second, from where the slider left it.
    const int heldFrames = 12;
    driver.keyDown("y");
    driver.frames(heldFrames);
    driver.keyUp("y");
    driver.frames(2);
    const float raised = demo.parameters.scalar(uniform);
    // One frame's share is 0.25 / 30, about 0.0083, so 12 frames raise the value by 0.1. The
    // tolerance of one and a half shares, 0.0125, allows the key to be seen for one frame more or
    // less than it was held.
    const float step = 0.25f * PanelDriver::frameSeconds;
    EXPECT_NEAR(raised, dragged + heldFrames * step, 1.5f * step);
    EXPECT_FLOAT_EQ(uploaded(uniform), raised);
}

TEST_F(PanelInput, TypingInAFieldNeitherFliesTheCameraNorSwitchesTheMaterial)
{
    // The free camera is what W and A move, so it is turned on first; otherwise an unmoved camera
    // would prove nothing about the field.
    ASSERT_TRUE(driver.click("free camera"));
    ASSERT_EQ(demo.cameraMode.freeCamera, 1);
    openSection("Your own files");
    ASSERT_TRUE(driver.click("open path"));
    driver.frames(2);
    // Taken with the field already clicked, so that everything compared below can only have
    // changed through the keys typed into it.
    const Ogre::Vector3 position = demo.getCamera()->getDerivedPosition();
    const Ogre::Quaternion facing = demo.getCamera()->getDerivedOrientation();
    const int material = demo.grid.currentMaterial;

    driver.key("w", 10);
    driver.key("a", 10);
    // Outside a field each of these characters is a key of the demo: the comma changes the
    // material, U the wall frequencies and B the grid size. The checks below look at each in turn.
    driver.type(",ub");
    // rfind with position 0 matches only at the start, so the field must begin with the typed text
    // and may hold more after it.
    EXPECT_EQ(std::string(demo.panel.fields.openPath).rfind("wa,ub", 0), 0u) << demo.panel.fields.openPath;
    EXPECT_TRUE(demo.getCamera()->getDerivedPosition().positionEquals(position, 1e-5f))
        << "W and A went into the field";
    EXPECT_TRUE(sameFacing(demo.getCamera()->getDerivedOrientation(), facing));
    EXPECT_EQ(demo.grid.currentMaterial, material) << ", went into the field";
    EXPECT_EQ(demo.grid.gridSize, 1) << "B went into the field";
    EXPECT_FLOAT_EQ(demo.parameters.vector("wallFrequencies").x, 2.99f) << "U went into the field";

    // Escape leaves the field, and quits nothing though it is held a while.
    driver.key("Escape");
    ASSERT_TRUE(demo.renderFrame(PanelDriver::frameSeconds));
    // Out of the field, the same key flies the camera again.
    driver.key("w", 10);
    EXPECT_FALSE(demo.getCamera()->getDerivedPosition().positionEquals(position, 1e-5f));
}

// Reads in binary, so that a mesh's bytes are kept as they are. A file that cannot be opened gives
// an empty string, which the table of cases below takes to mean that no file is written.
std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A box of 10 x 10 x 20 m, as OBJ.
const char* const boxObj =
    "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 0\nv 0 0 20\nv 10 0 20\nv 10 10 20\nv 0 10 20\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

// Every case goes the same way: write the input, type its path, click the button, then compare the
// answer, stderr and the mesh catalogue with what the case expects. A refused file must leave both
// the catalogue and the mesh shown untouched.
TEST_F(PanelInput, AFileTypedIntoThePanelIsReadAsTheCommandLineReadsIt)
{
    struct Case {
        const char* file;
        std::string content; // empty: the file is not there; "a folder": an empty folder
        bool read;
        const char* said;    // in the panel's line and on stderr
    };
    const Case cases[] = {
        {"vantorel_panel_broken.obj", "v 0 0 0\nf 1 2 3 4 5\nthis is no model\n", false, "left out"},
        {"vantorel_panel_missing.obj", "", false, "left out"},
        {"vantorel_panel_rooms", "a folder", false, "left out"}, // no rooms.json in it
        {"vantorel_panel_box.obj", boxObj, true, "triangles"},
        // Read by the engine's own reader in the child, while the program has its window.
        {"vantorel_panel_box.mesh", fileBytes("generated/meshes/BoxHigh.mesh"), true, "triangles"},
    };
    openSection("Your own files");
    const ScratchFolder scratch("vantorel_panel_files");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = scratch.path() / c.file;
        if (c.content == "a folder")
            std::filesystem::create_directory(path);
        else if (!c.content.empty())
            std::ofstream(path) << c.content;
        // Noted before the click: a file that is read adds one row at the end, so with 10 rows
        // before, the new building is row 10 and the count becomes 11.
        const size_t meshes = demo.grid.meshCatalogue.size();
        const int shownMesh = demo.grid.currentMesh;

        ASSERT_TRUE(driver.click("open path"));
        // The field still holds the path of the case before; selecting it all makes the typed path
        // replace it and not follow it.
        driver.key("ctrl+a");
        driver.type(path.string());
        ASSERT_EQ(std::string(demo.panel.fields.openPath), path.string());
        // Capturing starts only after the typing, so what is caught belongs to the click. The
        // click draws frames itself, and the file is read within them, which is why it can be
        // deleted straight afterwards.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(driver.click("open"));
        const std::string said = testing::internal::GetCapturedStderr();
        std::filesystem::remove_all(path);

        const std::string& answer = demo.panel.fields.openAnswer;
        EXPECT_NE(answer.find(path.string()), std::string::npos) << answer;
        EXPECT_NE(answer.find(c.said), std::string::npos) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line: " << answer;
        EXPECT_NE(said.find(answer), std::string::npos) << "stderr has the panel's line: " << said;
        EXPECT_FALSE(driver.item("open answer").label.empty()) << "the panel shows it";
        if (c.read) {
            ASSERT_EQ(demo.grid.meshCatalogue.size(), meshes + 1);
            EXPECT_EQ(demo.grid.currentMesh, int(meshes)) << "the building is shown";
            EXPECT_NE(demo.grid.currentMeshEntry().displayName.find(c.file), std::string::npos);
        } else {
            EXPECT_EQ(demo.grid.meshCatalogue.size(), meshes);
            EXPECT_EQ(demo.grid.currentMesh, shownMesh);
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(demo.renderFrame(PanelDriver::frameSeconds)) << "the program goes on";
        EXPECT_TRUE(demo.panel.isShown());
    }
}

// Paths no reader expects, in each of the panel's path fields: one line each, on the panel
// and on stderr, and the program goes on. The field is filled as a paste fills it.
TEST_F(PanelInput, NoPathInAFieldEndsTheProgram)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vantorel_panel_paths";
    // Links left by a run that broke off would make create_symlink throw, so the folder is emptied
    // first.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // Each link points to the other, so following either of them never reaches a file.
    std::filesystem::create_symlink(scratch / "loop_b", scratch / "loop_a");
    std::filesystem::create_symlink(scratch / "loop_a", scratch / "loop_b");
    const std::filesystem::path locked = scratch / "locked.obj";
    std::ofstream(locked) << boxObj;
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::filesystem::create_directory(scratch / "folder.obj");
    // The bytes FF and FE occur in no UTF-8 text, but a Linux file name may hold them.
    const std::string notUtf8 = (scratch / "tower_\xff\xfe.obj").string();
    std::ofstream(notUtf8) << boxObj;
    struct Case {
        std::string what;
        std::string path;
    };
    const Case cases[] = {
        {"a link that loops", (scratch / "loop_a").string()},
        {"a link that loops, inside the path", (scratch / "loop_a" / "tower.obj").string()},
        {"a name of 5000 characters", (scratch / std::string(5000, 'x')).string()},
        {"a file it may not read", locked.string()},
        {"a directory", (scratch / "folder.obj").string()},
        {"a device", "/dev/zero"},
        {"a name that is not UTF-8", notUtf8},
    };
    // One path field of the panel with its button and its answer. The pointers lead into the
    // panel's own buffers, so a path written through them is in the field at once, without any
    // typing.
    struct Field {
        const char* section;
        char* text;
        size_t size;
        const char* button;
        const std::string* answer;
    };
    PanelFields& fields = demo.panel.fields;
    // The export first, of a building of the program's, then of the last one opened.
    const Field inputs[] = {
        {"export", fields.exportFolder, sizeof fields.exportFolder, "export", &fields.exportAnswer},
        {"bake", fields.bakeModel, sizeof fields.bakeModel, "bake", &fields.bakeAnswer},
        {"open", fields.openPath, sizeof fields.openPath, "open", &fields.openAnswer},
    };
    // The bake needs a folder as well as a model. It is given a usable one here, so that the
    // model's path is what each bake case tries.
    std::snprintf(fields.bakeFolder, sizeof fields.bakeFolder, "%s", (scratch / "baked").c_str());
    openSection("Scene");
    openSection("Live parameters");
    openSection("Your own files");
    for (const Field& input : inputs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(input.section) + ": " + c.what);
            // The path and its closing null must fit: snprintf would cut a longer one, and the
            // case would then test a different path.
            ASSERT_LT(c.path.size(), input.size);
            std::snprintf(input.text, input.size, "%s", c.path.c_str());
            // The cases ask for one line of answer and do not say which, as the refusals differ
            // between the three buttons.
            testing::internal::CaptureStderr();
            ASSERT_TRUE(driver.click(input.button));
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string& answer = *input.answer;
            EXPECT_FALSE(answer.empty());
            EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line: " << answer;
            EXPECT_NE(said.find(answer), std::string::npos) << "stderr has the panel's line: " << said;
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(demo.renderFrame(PanelDriver::frameSeconds)) << "the program goes on";
            ASSERT_TRUE(demo.panel.isShown());
        }
    }
    // The building whose name is not UTF-8, opened last, exports as any other.
    std::snprintf(fields.exportFolder, sizeof fields.exportFolder, "%s", (scratch / "exported").c_str());
    // This relies on the order of both tables: "open" is the last field and the name that is not
    // UTF-8 its last case, so that building is the one on screen now.
    ASSERT_TRUE(driver.click("export"));
    EXPECT_EQ(fields.exportAnswer.rfind("Exported ", 0), 0u) << fields.exportAnswer;
    // The file without permissions goes too, since deleting needs rights on the folder and not on
    // the file.
    std::filesystem::remove_all(scratch);
}

TEST_F(PanelInput, AnOpenedBuildingFollowsItsFacadesIsFramedWholeAndTheWheelMovesTheCamera)
{
    // A tower of 10 x 10 m and 60 m tall, as an exporter writes OBJ (y up).
    const std::filesystem::path tower = std::filesystem::temp_directory_path() / "vantorel_panel_tall.obj";
    std::ofstream(tower) << "v 0 0 0\nv 10 0 0\nv 10 0 10\nv 0 0 10\nv 0 60 0\nv 10 60 0\nv 10 60 10\nv 0 60 10\n"
                            "f 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\nf 5 6 7 8\nf 1 4 3 2\n";
    openSection("Scene");
    openSection("Live parameters");
    openSection("Your own files");
    // The form of the material shown that follows the facade, or the fully textured one that does.
    std::string following = followingFacadeMaterialRows().front().materialName;
    // The first row stands unless a row carries the current material's name with
    // "_FollowingFacade" added. Both this and the lookup of the current material must come before
    // the file is opened, as opening it changes the material.
    for (const MaterialEntry& row : followingFacadeMaterialRows()) {
        if (row.materialName == demo.grid.currentMaterialEntry().materialName + "_FollowingFacade")
            following = row.materialName;
    }
    std::snprintf(demo.panel.fields.openPath, sizeof demo.panel.fields.openPath, "%s", tower.c_str());
    ASSERT_TRUE(driver.click("open"));
    // The file was read during the click's frames and is not needed again; it goes before the
    // checks, so a failed one does not leave it behind.
    std::filesystem::remove(tower);
    ASSERT_NE(demo.grid.currentMeshEntry().displayName.find("vantorel_panel_tall.obj"), std::string::npos)
        << demo.panel.fields.openAnswer;
    EXPECT_EQ(demo.grid.currentMaterialEntry().materialName, following);
    EXPECT_FALSE(driver.item("export form " + following).label.empty())
        << "the export starts with the form on screen";

    // Along the orbit, every corner of the tower is in the picture.
    const Ogre::AxisAlignedBox box = demo.grid.gridEntities.front()->getWorldBoundingBox(true);
    // Twelve steps of 2 s follow the orbit for 24 s. The box does not change meanwhile, so it is
    // computed once, before the loop.
    for (int step = 0; step < 12; ++step) {
        demo.renderFrame(2.0f);
        const Ogre::Camera& camera = *demo.getCamera();
        // Multiplying a point by this matrix also divides by its w, so whatever the picture shows
        // lies between -1 and 1 in x and y. The larger of the two magnitudes is enough to test
        // both.
        const Ogre::Matrix4 toScreen = camera.getProjectionMatrix() * camera.getViewMatrix();
        for (const Ogre::Vector3& corner : box.getAllCorners()) {
            const Ogre::Vector3 at = toScreen * corner;
            EXPECT_LE(std::max(std::abs(at.x), std::abs(at.y)), 1.0f) << "step " << step << ": " << corner;
        }
    }

    // The wheel over the scene brings the orbit nearer; over the panel it scrolls the panel.
    const PanelItem window = demo.panel.windowArea();
    // Half of the panel's left edge is a place over the scene, to the left of the panel at any
    // width it may have.
    driver.moveTo(int(window.minX) / 2, 400);
    const float framed = demo.cameraMode.distance;
    // X reports the wheel as buttons: 4 is a notch up and 5 a notch down. Two notches go in and
    // one comes out, so the later comparison is with the nearer distance and not with the first.
    system("xdotool click 4 click 4");
    driver.frames(3);
    EXPECT_LT(demo.cameraMode.distance, framed) << "nearer";
    const float nearer = demo.cameraMode.distance;
    system("xdotool click 5");
    driver.frames(3);
    EXPECT_GT(demo.cameraMode.distance, nearer) << "farther";
    const float farther = demo.cameraMode.distance;
    driver.moveTo(int(window.centreX()), int(window.centreY()));
    system("xdotool click 4 click 4");
    driver.frames(3);
    // Exact equality is meant: with the pointer on the panel the notches must not reach the camera
    // at all.
    EXPECT_EQ(demo.cameraMode.distance, farther) << "not over the panel";
}

TEST_F(PanelInput, TheBuildingShownIsExportedOrOneLineSaysWhyNot)
{
    const ScratchFolder scratch("vantorel_panel_export");
    const std::filesystem::path folder = scratch.path() / "export";
    openSection("Scene");
    openSection("Live parameters");
    openSection("Your own files");
    // The building shown is the user's own, opened on the panel: the export reads it again.
    const std::filesystem::path building = scratch.path() / "vantorel_panel_tower.obj";
    std::ofstream(building) << boxObj;
    ASSERT_TRUE(driver.click("open path"));
    // Both fields are empty at start, so nothing has to be selected before typing.
    driver.type(building.string());
    ASSERT_TRUE(driver.click("open"));
    ASSERT_NE(demo.grid.currentMeshEntry().displayName.find("vantorel_panel_tower.obj"), std::string::npos)
        << demo.panel.fields.openAnswer;
    ASSERT_TRUE(driver.click("export folder"));
    driver.type(folder.string());
    ASSERT_EQ(std::string(demo.panel.fields.exportFolder), folder.string());
    struct Case {
        const char* what;
        const char* said;
    };
    // The pause is said in a frame drawn before it, with what it waits for.
    const PanelItem button = driver.item("export");
    // The press and release are sent singly because click() draws three frames after the release,
    // and the export would have run by then. With one frame, the note about the pause is on screen
    // and the answer is still empty; two more frames bring the result and remove the note.
    ASSERT_TRUE(driver.pointAt(button.centreX(), button.centreY()));
    driver.buttonDown();
    driver.buttonUp(1);
    EXPECT_FALSE(driver.item("export pause").label.empty()) << "the panel says the window will pause";
    EXPECT_TRUE(demo.panel.fields.exportAnswer.empty()) << "before the export runs";
    driver.frames(2);
    EXPECT_TRUE(driver.item("export pause").label.empty());
    EXPECT_NE(demo.panel.fields.exportAnswer.find("Exported "), std::string::npos) << demo.panel.fields.exportAnswer;
    // The export above has filled the folder. Without this, the first case below would be refused,
    // though it expects a new folder.
    std::filesystem::remove_all(folder);

    // The second export finds the folder full: all or nothing, it writes nothing.
    for (const Case& c : {Case{"into a new folder", "Exported "}, Case{"into the same folder again", "failed: "}}) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(driver.click("export"));
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string& answer = demo.panel.fields.exportAnswer;
        EXPECT_NE(answer.find(c.said), std::string::npos) << answer;
        EXPECT_NE(answer.find(folder.string()), std::string::npos) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line: " << answer;
        EXPECT_NE(said.find(answer), std::string::npos) << said;
        EXPECT_TRUE(demo.renderFrame(PanelDriver::frameSeconds));
    }
    // Both files come from the first export of the loop and must still be there after the second
    // was refused.
    EXPECT_TRUE(std::filesystem::exists(folder / "building.glb"));
    EXPECT_TRUE(std::filesystem::exists(folder / "description.json"));
}

TEST_F(PanelInput, APhaseSetStartedOnThePanelShowsItsProgressThenItsRatios)
{
    openSection("Scene");
    openSection("Live parameters");
    openSection("Benchmark");
    // The set is chosen in its list and started by its button, with the real pointer.
    ASSERT_TRUE(driver.click("phase set"));
    driver.frames(2);
    ASSERT_TRUE(driver.click("phase set earlyz"));
    driver.frames(2);
    ASSERT_TRUE(driver.click("run phase set"));
    // The click draws frames after the release, so the run has already been created by the time it
    // returns.
    ASSERT_NE(demo.benchmark, nullptr) << "the set runs";
    EXPECT_EQ(demo.benchmark->getPhaseCount(), 2u) << "early z-out off and on";
    // While it runs the section shows its progress and the frame-time graph, which grows.
    driver.frames(30);
    EXPECT_TRUE(driver.item("frame times").label.size()) << "the graph is drawn while the set runs";
    const size_t framesSeen = demo.panel.frameTimes().size();
    driver.frames(30);
    // With 40 frames seen before, more than 40 are needed now; with 300 seen, more than 100 are
    // enough, so a graph that keeps only its latest frames passes as well.
    EXPECT_GT(demo.panel.frameTimes().size(), std::min<size_t>(framesSeen, 100));
    // The demo drops its benchmark when the set ends, which stops the loop. The bound of 2000
    // frames turns a set that does not end into a failed check and not an endless test.
    for (int frame = 0; demo.benchmark && frame < 2000; ++frame)
        driver.frames(1);
    ASSERT_EQ(demo.benchmark, nullptr) << "the set ended";
    driver.frames(2);
    ASSERT_EQ(demo.panel.fields.lastRun.size(), 2u);
    EXPECT_TRUE(driver.item("last run ratio early z-out on / off").label.size())
        << "its ratio is in the table, against its goal";
}

TEST_F(PanelInput, ALongSetAsksFirstAndAStopKeepsItsFinishedPhasesAndGivesBackTheScene)
{
    openSection("Scene");
    openSection("Live parameters");
    openSection("Benchmark");
    // Opens the list, picks a set by its label and draws two frames, so that the button below is
    // ready for the set chosen.
    const auto choose = [&](const std::string& set) {
        ASSERT_TRUE(driver.click("phase set"));
        ASSERT_TRUE(driver.click("phase set " + set));
        driver.frames(2);
    };
    // Every set and the whole table say how long they run before they start.
    choose("all");
    ASSERT_TRUE(driver.click("run phase set"));
    ASSERT_FALSE(driver.item("run set yes").label.empty()) << "a set of minutes asks first";
    ASSERT_TRUE(driver.click("run set no"));
    EXPECT_EQ(demo.benchmark, nullptr) << "and runs nothing when told not to";

    struct Case {
        const char* stoppedBy;
    };
    // Both ways of stopping get the same run and the same checks. Each round sets the scene anew,
    // so the second does not lean on what the first gave back.
    for (const Case& c : {Case{"Stop"}, Case{"F5"}}) {
        SCOPED_TRACE(c.stoppedBy);
        // The user's own scene, which the run must give back.
        demo.grid.selectMesh(demo.grid.meshRowNamed("Cylinder.mesh"));
        demo.selectMaterialNamed("VT_CeilingFloor");
        demo.grid.setGridSize(3);
        demo.parameters.setVector("wallFrequencies", Ogre::Vector3(4, 5, 6));
        // Kept as row numbers, to compare once the run has been stopped. The size and the
        // frequencies are compared with the values written just above.
        const int mesh = demo.grid.currentMesh, material = demo.grid.currentMaterial;

        choose("textured");
        ASSERT_TRUE(driver.click("run phase set"));
        ASSERT_TRUE(driver.click("run set yes"));
        ASSERT_NE(demo.benchmark, nullptr);
        // Phases count from 0, so reaching phase 2 means that phases 0 and 1 are finished.
        for (int frame = 0; demo.benchmark->getPhase() < 2 && frame < 2000; ++frame)
            driver.frames(1);
        // Read before the stop, as the benchmark no longer exists after it. With phase 2 running,
        // two results have to be kept.
        const int finished = demo.benchmark->getPhase();
        ASSERT_GE(finished, 2) << "two phases finished";
        if (std::string(c.stoppedBy) == "Stop")
            ASSERT_TRUE(driver.click("stop benchmark"));
        else
            driver.key("F5");
        EXPECT_EQ(demo.benchmark, nullptr) << "the run ended";
        ASSERT_EQ(int(demo.panel.fields.lastRun.size()), finished) << "every finished phase is kept";
        EXPECT_TRUE(demo.panel.fields.lastRunStopped);
        driver.frames(2);
        // Unfolds the table, whose rows have places only while they are drawn. The same click
        // after the loop folds it again, so the next round finds it closed.
        ASSERT_TRUE(driver.click("phases measured"));
        for (const BenchmarkRun::MeasuredPhase& phase : demo.panel.fields.lastRun)
            EXPECT_FALSE(driver.item("measured phase " + std::to_string(phase.phase)).label.empty()) << phase.phase;
        ASSERT_TRUE(driver.click("phases measured"));
        EXPECT_EQ(demo.grid.currentMesh, mesh);
        EXPECT_EQ(demo.grid.currentMaterial, material);
        EXPECT_EQ(demo.grid.gridSize, 3);
        EXPECT_EQ(demo.parameters.vector("wallFrequencies"), Ogre::Vector3(4, 5, 6));
        EXPECT_TRUE(demo.renderFrame(PanelDriver::frameSeconds));
    }
}

TEST_F(PanelInput, ARoomIsBakedWhileTheDemoRunsOrOneLineSaysWhyNot)
{
    const ScratchFolder bakeScratch("vantorel_panel_bake");
    const std::filesystem::path& scratch = bakeScratch.path();
    const std::string room = writeFixtureRoom(scratch.string());
    // A model made to abort the import library. It goes through the same field and button as the
    // others, so the demo itself has to outlive it.
    const std::string aborting = (scratch / "asserts.gltf").string();
    std::ofstream(aborting) << gltfTheImportLibraryAbortsOn;
    const std::string folder = (scratch / "set").string();
    openSection("Scene");
    openSection("Live parameters");
    openSection("Your own files");
    // The folder is typed once and serves all four bakes, which is what lets the last one find it
    // full.
    ASSERT_TRUE(driver.click("bake folder"));
    driver.type(folder);
    const std::string material = demo.grid.gridEntities.front()->getSubEntity(0)->getMaterialName();
    struct Case {
        std::string model;
        const char* said;
    };
    // A room the import library aborts on ends its child, not the demo. The second bake finds
    // the folder full: as the export, it refuses it.
    for (const Case& c : {Case{(scratch / "none.obj").string(), "nothing baked"},
                          Case{aborting, "the import library stopped on it (SIGABRT); nothing baked"}, Case{room, "Baked "},
                          Case{room, "already holds files"}}) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(driver.click("bake model"));
        driver.key("ctrl+a");
        driver.type(c.model);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(driver.click("bake"));
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string& answer = demo.panel.fields.bakeAnswer;
        EXPECT_NE(answer.find(c.said), std::string::npos) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line: " << answer;
        EXPECT_NE(said.find(answer), std::string::npos) << said;
        EXPECT_TRUE(demo.renderFrame(PanelDriver::frameSeconds)) << "the program goes on";
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "rooms.json"));
    // The name was read before the first bake, so this covers all four: a bake writes files and
    // does not change what is shown.
    EXPECT_EQ(demo.grid.gridEntities.front()->getSubEntity(0)->getMaterialName(), material) << "the scene stays";
}

}  // namespace
namespace {
// Copies the window's pixels inside the box.
Ogre::Image windowPixels(Ogre::RenderWindow* window, const Ogre::Box& box)
{
    // The whole window is read back and the part is then cut out of it. The box counts from the
    // top left, its right and bottom edges are not included, and it must lie inside the window.
    Ogre::Image whole(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    window->copyContentsToMemory(whole.getPixelBox(), whole.getPixelBox());
    Ogre::Image part(Ogre::PF_BYTE_RGB, box.getWidth(), box.getHeight());
    Ogre::PixelUtil::bulkPixelConversion(whole.getPixelBox().getSubVolume(box), part.getPixelBox());
    return part;
}

// At the smallest size the configuration dialog offers, and after a resize.
TEST(PanelFit, ThePanelFitsItsWindowAndKeepsClearOfTheStartPage)
{
    TestDemo demo(800, 600);
    ASSERT_TRUE(demo.start(true));
    PanelDriver driver(demo);
    driver.frames(5);
    driver.key("F2");
    driver.frames(3);
    const auto inside = [&](const PanelItem& item, float right) {
        EXPECT_LE(item.maxX, right) << item.label << " is cut at the panel's edge";
    };
    // The panel keeps 8 pixels from the right edge, so in a window 800 wide it ends at 792. At the
    // bottom, 130 pixels are left free: 600 - 130 = 470.
    const PanelItem window = demo.panel.windowArea();
    const Ogre::OverlayElement* start = Ogre::OverlayManager::getSingleton().getOverlayElement("HUD/MaterialsBacking");
    EXPECT_GE(window.minY, start->getTop() + start->getHeight()) << "below the start page's text";
    EXPECT_EQ(window.maxX, 792.0f);
    EXPECT_LE(window.maxY, 600.0f - 130) << "above the frame-rate overlay";
    // The rows have to end before the window's padding; one pixel is allowed for rounding.
    const float right = window.maxX - ImGui::GetStyle().WindowPadding.x + 1;
    for (const PanelItem& item : demo.panel.items()) {
        if (item.label.rfind("parameter ", 0) == 0 || item.label == "grid size")
            inside(item, right);
    }
    // These clicks close the first two sections and open the keys, so that the help rows are
    // drawn.
    ASSERT_TRUE(driver.click("section Scene"));
    ASSERT_TRUE(driver.click("section Live parameters"));
    ASSERT_TRUE(driver.click("section Keys"));
    // Counted as well as measured: if no row were drawn, the loop would check nothing and still
    // pass.
    int helpRows = 0;
    for (const PanelItem& item : demo.panel.items()) {
        if (item.label.rfind("key help ", 0) == 0) {
            inside(item, right);
            ++helpRows;
        }
    }
    EXPECT_EQ(helpRows, int(programKeyBindings().size()));
    // The keys are folded and the scene's section is opened again, as the material list is in it.
    ASSERT_TRUE(driver.click("section Keys"));
    ASSERT_TRUE(driver.click("section Scene"));

    // The material list's descriptions end inside the window, and the list hides the
    // frame-rate overlay's figures under it.
    ASSERT_TRUE(driver.click("material"));
    driver.frames(3);
    for (const PanelItem& item : demo.panel.items()) {
        if (item.label.rfind("material description ", 0) == 0)
            inside(item, 800);
    }
    const Ogre::Box figures(480, 490, 650, 575);
    // Two pictures of the same place, with the frame-rate overlay shown and then hidden. If the
    // list covers the figures, hiding them changes no pixel. The overlay is shown again
    // afterwards.
    const Ogre::Image withFigures = windowPixels(demo.getWindow(), figures);
    Ogre::Overlay* frameRate = Ogre::OverlayManager::getSingleton().getByName("Core/DebugOverlay");
    frameRate->hide();
    driver.frames(2);
    const Ogre::Image withoutFigures = windowPixels(demo.getWindow(), figures);
    frameRate->show();
    EXPECT_EQ(comparePictures(withFigures, withoutFigures, 2).differingShare, 0.0);
    driver.key("Escape");

    // The window is opaque, and the scene behind it is not drawn at all: without the
    // panel's own pixels, its place shows the empty background, one colour.
    const PanelItem shown = demo.panel.windowArea();
    // Drawn in by two pixels on every side, so that the scene beside the panel does not get into
    // the picture.
    const Ogre::Box behind(uint32_t(shown.minX) + 2, uint32_t(shown.minY) + 2, uint32_t(shown.maxX) - 2,
                           uint32_t(shown.maxY) - 2);
    const Ogre::Image withScene = windowPixels(demo.getWindow(), Ogre::Box(0, 0, uint32_t(shown.minX), 600));
    // With an alpha of 0 the panel leaves no pixels of its own, and what was drawn beneath it can
    // be read. The style is shared by everything ImGui draws, so it is set back right after the
    // picture.
    ImGui::GetStyle().Alpha = 0;
    driver.frames(2);
    const Ogre::Image uncovered = windowPixels(demo.getWindow(), behind);
    ImGui::GetStyle().Alpha = 1;
    // Counts the different colours in a picture: a plain background gives 1, a textured scene
    // many.
    const auto colours = [](const Ogre::Image& image) {
        std::set<uint32_t> seen;
        for (uint32_t y = 0; y < image.getHeight(); ++y) {
            for (uint32_t x = 0; x < image.getWidth(); ++x) {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                seen.insert(c.getAsRGBA());
            }
        }
        return seen.size();
    };
    EXPECT_EQ(colours(uncovered), 1u) << "the scene was drawn behind the panel";
    // The counterpart of the check above: it shows that a scene was being drawn at all, so the
    // single colour behind the panel means something.
    EXPECT_GT(colours(withScene), 100u) << "beside the panel the scene is drawn";

    // A resized window has the panel at its new edge.
    size_t handle = 0;
    demo.getWindow()->getCustomAttribute("WINDOW", &handle);
    ASSERT_EQ(std::system(("xdotool windowsize " + std::to_string(handle) + " 900 560").c_str()), 0);
    // The X server resizes the window in its own time, so frames are drawn until the demo sees the
    // new width, 50 at most.
    for (int frame = 0; demo.getWindow()->getWidth() != 900 && frame < 50; ++frame)
        driver.frames(1);
    driver.frames(2);
    ASSERT_EQ(demo.getWindow()->getWidth(), 900u);
    const PanelItem resized = demo.panel.windowArea();
    // The same margins at the new size: 900 - 8 = 892 at the right, and 560 - 130 = 430 as the
    // lowest bottom edge.
    EXPECT_EQ(resized.maxX, 892.0f);
    EXPECT_LE(resized.maxY, 560.0f - 130);
    EXPECT_GT(resized.maxY - resized.minY, 300.0f) << "the panel follows the window's size";
}
}
