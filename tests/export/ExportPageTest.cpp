#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "MaterialRenderer.h"
#include "export/BuildingExport.h"
#include "export/ShaderTools.h"
#include <memory>
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// What two pictures of one view differ by: the mean absolute difference over every pixel
// and channel (in levels of 255), and the share of pixels where a channel differs by more
// than the threshold.
struct PictureDifference {
    double meanLevels = 0;
    double differingShare = 0;
};

const int thresholdLevels = 24;

PictureDifference difference(const Ogre::Image& a, const Ogre::Image& b, Ogre::Image* map)
{
    PictureDifference d;
    size_t differing = 0;
    double sum = 0;
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            const Ogre::ColourValue ca = a.getColourAt(x, y, 0), cb = b.getColourAt(x, y, 0);
            const float dr = std::abs(ca.r - cb.r), dg = std::abs(ca.g - cb.g), db = std::abs(ca.b - cb.b);
            sum += 255.0 * (dr + dg + db) / 3;
            const bool differs = std::max({dr, dg, db}) * 255 > thresholdLevels;
            differing += differs;
            if (map)
                map->setColourAt(differs ? Ogre::ColourValue::Red : ca * 0.3f, x, y, 0);
        }
    }
    d.meanLevels = sum / double(a.getWidth() * a.getHeight());
    d.differingShare = double(differing) / double(a.getWidth() * a.getHeight());
    return d;
}

Ogre::Image loadPng(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    Ogre::DataStreamPtr data(new Ogre::FileStreamDataStream(&stream, false));
    Ogre::Image image;
    image.load(data, "png");
    return image;
}

std::string commaSeparated(const Ogre::Vector3& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

} // namespace

// A view the page draws and the program draws alike: where the camera stands and looks, from
// the centre of the building's bounds in lengths of their diagonal, and whether the page builds every
// picture's whole mip chain instead of the program's levels.
struct PageView {
    const char* name;
    Ogre::Vector3 eye;
    Ogre::Vector3 target;
    bool fullChains;
};

// view.html, as --export writes it, in headless Chromium (WebGL 2 on SwiftShader) against
// the program's own picture of the same view: the built-in round tower, every form the export
// holds, from the page's usual view (and once more with its camera turned by a drag), the
// same with full mip chains, and from the foot of the wall looking up it, where the facade is
// seen at a grazing angle, with full chains: the shaders' own steps and levels keep an
// engine's chain to what the program draws.
TEST(ExportPage, DrawsWhatTheProgramDrawsInEveryForm)
{
    const ScratchFolder scratch("export-page");
    const fs::path& directory = scratch.path();
    const int width = 320, height = 240;
    MaterialRenderer renderer = startMaterialRenderer(width, height, (directory / "export_page.log").string());
    const std::vector<std::string> forms = exportedForms();
    const PageView views[] = {
        {"near", Ogre::Vector3(0.4f, 0.05f, 0.45f), Ogre::Vector3::ZERO, false},
        {"near_full_chains", Ogre::Vector3(0.4f, 0.05f, 0.45f), Ogre::Vector3::ZERO, true},
        {"grazing", Ogre::Vector3(0.347f, -0.284f, 0.126f), Ogre::Vector3(0.221f, 0.221f, -0.0315f), true},
    };
    try {
        const BuildingToExport tower = builtInBuilding("RoundTower.mesh");
        exportBuilding(tower, forms.front(), directory / "export");
        Ogre::AxisAlignedBox bounds;
        for (const Ogre::Vector3& p : tower.geometry.positions)
            bounds.merge(p);
        showMesh(renderer, "RoundTower.mesh");
        // The camera as the page places it: looking at the target with y up, no roll.
        renderer.cameraNode->setFixedYawAxis(true);
        ASSERT_FLOAT_EQ(renderer.camera->getFOVy().valueDegrees(), 45.0f); // the page's default
        const float metres = tower.metresPerUnit;

        for (const PageView& view : views) {
            SCOPED_TRACE(view.name);
            const Ogre::Vector3 eye = bounds.getCenter() + view.eye * bounds.getSize().length();
            const Ogre::Vector3 target = bounds.getCenter() + view.target * bounds.getSize().length();
            const bool turning = !view.fullChains;
            lookAt(renderer, eye, target);
            std::vector<Ogre::Image> program;
            for (const std::string& form : forms) {
                useMaterial(renderer, form);
                program.push_back(renderImage(renderer));
            }
            std::vector<std::string> pictures = forms;
            if (turning) {
                // The page's camera dragged 100 pixels to the right turns 1 radian round the
                // target's vertical, to the left: the program's camera moved there draws the
                // last form again.
                lookAt(renderer, target + Ogre::Quaternion(Ogre::Radian(-1), Ogre::Vector3::UNIT_Y) * (eye - target),
                       target);
                program.push_back(renderImage(renderer));
                pictures.push_back("turned");
            }

            // The page, in metres, with the renderer's field of view and clip distances.
            const fs::path pages = directory / view.name;
            fs::create_directories(pages);
            std::vector<std::string> command = {
                "python3", PAGE_PICTURE_SCRIPT, (directory / "export").string(), pages.string(), std::to_string(width),
                std::to_string(height), commaSeparated(eye * metres), commaSeparated(target * metres),
                std::to_string(renderer.camera->getNearClipDistance() * metres),
                std::to_string(renderer.camera->getFarClipDistance() * metres)};
            if (turning)
                command.push_back("--turn=100,0");
            if (view.fullChains)
                command.push_back("--mips=full");
            command.insert(command.end(), forms.begin(), forms.end());
            const ToolRun page = runTool(command);
            std::cout << page.output;
            ASSERT_EQ(page.status, 0) << page.output;

            for (size_t i = 0; i < pictures.size(); ++i) {
                SCOPED_TRACE(pictures[i]);
                const Ogre::Image browser = loadPng(pages / (pictures[i] + ".png"));
                ASSERT_EQ(browser.getWidth(), size_t(width));
                ASSERT_EQ(browser.getHeight(), size_t(height));
                Ogre::Image map = program[i];
                const PictureDifference d = difference(program[i], browser, &map);
                // The page and the program draw the same rooms, not merely both something: the
                // building's pixels against the background differ far more.
                Ogre::Image background = program[i];
                for (size_t y = 0; y < height; ++y)
                    for (size_t x = 0; x < width; ++x)
                        background.setColourAt(program[i].getColourAt(0, 0, 0), x, y, 0);
                const PictureDifference empty = difference(program[i], background, nullptr);
                std::cout << view.name << (view.fullChains ? ", full mip chains, " : ", the program's mip levels, ")
                          << pictures[i] << ": the page against the program: mean " << d.meanLevels << " levels, "
                          << 100 * d.differingShare << " % of pixels differ by more than " << thresholdLevels
                          << " levels (an empty picture: mean " << empty.meanLevels << ", "
                          << 100 * empty.differingShare << " %)" << std::endl;
                EXPECT_GT(empty.differingShare, 0.15);
                EXPECT_LT(d.meanLevels, 2.0);
                EXPECT_LT(d.differingShare, 0.01);
                if (d.differingShare >= 0.01 || d.meanLevels >= 2.0) {
                    static const fs::path kept = [] {
                        std::string name = (fs::temp_directory_path() / "export-page-differences-XXXXXX").string();
                        return fs::path(::mkdtemp(name.data()) ? name : fs::temp_directory_path().string());
                    }();
                    const std::string stem = std::string(view.name) + "_" + pictures[i];
                    program[i].save((kept / (stem + "_program.png")).string());
                    fs::copy_file(pages / (pictures[i] + ".png"), kept / (stem + "_page.png"),
                                  fs::copy_options::overwrite_existing);
                    map.save((kept / (stem + "_differences.png")).string());
                    std::cout << "pictures kept in " << kept << std::endl;
                }
            }
        }
    } catch (const Ogre::Exception& error) {
        ADD_FAILURE() << error.getFullDescription();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    stopMaterialRenderer(renderer);
}
