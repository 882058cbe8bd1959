#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <tiny_gltf.h>

#include "BuildingFiles.h"
#include "MaterialRenderer.h"
#include "export/BuildingExport.h"
#include "export/BuildingGltf.h"
#include "export/ExportFolder.h"
#include "export/FacadeTangents.h"
#include "export/FormShaders.h"
#include "export/RoomPictures.h"
#include "export/ShaderTools.h"
#include "model/BuildingMesh.h"
#include "model/ImportParts.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using namespace buildingFiles;

namespace {

// Share of pixels whose colour differs by more than a few levels.
float differingShare(const Ogre::Image& a, const Ogre::Image& b)
{
    size_t differing = 0;
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            const Ogre::ColourValue ca = a.getColourAt(x, y, 0), cb = b.getColourAt(x, y, 0);
            if (std::abs(ca.r - cb.r) > 6 / 255.0f || std::abs(ca.g - cb.g) > 6 / 255.0f || std::abs(ca.b - cb.b) > 6 / 255.0f)
                ++differing;
        }
    }
    return float(differing) / float(a.getWidth() * a.getHeight());
}

// A building as the program draws it beside the same building exported and read back.
struct RoundTripSource {
    const char* what;
    std::string meshName;      // drawn as it is
    BuildingToExport exported; // what --export writes
};

// A built-in mesh, read through the resource system as the program loads it: facade
// coordinates in set 1, tangents along them.
RoundTripSource builtIn(const char* what, const std::string& name)
{
    return {what, name, builtInBuilding(name)};
}

// A round tower whose rooms were laid at import, made a mesh with tangents by the engine.
RoundTripSource towerWithRoomsLaidAtImport(const fs::path& directory)
{
    writeFile(directory / "tower.obj", roundTowerObj(24));
    const ImportedBuilding building = importBuilding((directory / "tower.obj").string());
    Ogre::MeshPtr mesh = createBuildingMesh("RoundTrip/Laid", building);
    return {"a tower with rooms laid at import", mesh->getName(), importedBuilding(building)};
}

// The import places every building on the grid by its footprint; a built-in mesh stands
// elsewhere. Read back, it is moved and scaled onto the source's place, as a user's engine
// places the building where it wants it: the rooms of object space follow the same grid.
void placeLike(ImportedBuilding& back, const Ogre::AxisAlignedBox& source)
{
    const auto footprint = [](const Ogre::Vector3& size) { return std::max(size.x, size.z); };
    const Ogre::Vector3 backSize = back.boundsMax - back.boundsMin;
    const float scale = footprint(source.getSize()) / footprint(backSize);
    const Ogre::Vector3 backBase(0.5f * (back.boundsMin.x + back.boundsMax.x), back.boundsMin.y,
                                 0.5f * (back.boundsMin.z + back.boundsMax.z));
    const Ogre::Vector3 sourceBase(source.getCenter().x, source.getMinimum().y, source.getCenter().z);
    for (Ogre::Vector3& p : back.geometry.positions)
        p = (p - backBase) * scale + sourceBase;
    back.boundsMin = (back.boundsMin - backBase) * scale + sourceBase;
    back.boundsMax = (back.boundsMax - backBase) * scale + sourceBase;
}

// The tangents the engine builds along set 1 for a mesh made by createBuildingMesh.
std::vector<Ogre::Vector3> engineTangents(const Ogre::Mesh& mesh)
{
    const Ogre::VertexData& vertices = *mesh.sharedVertexData;
    const Ogre::VertexElement* element = vertices.vertexDeclaration->findElementBySemantic(Ogre::VES_TANGENT);
    std::vector<Ogre::Vector3> tangents;
    if (!element)
        return tangents;
    Ogre::HardwareVertexBufferSharedPtr buffer = vertices.vertexBufferBinding->getBuffer(element->getSource());
    const auto* bytes = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (size_t v = 0; v < vertices.vertexCount; ++v) {
        float* t = nullptr;
        element->baseVertexPointerToElement(const_cast<unsigned char*>(bytes) + v * buffer->getVertexSize(), &t);
        tangents.emplace_back(t[0], t[1], t[2]);
    }
    buffer->unlock();
    return tangents;
}

// The TANGENT accessor of the file's one primitive.
std::vector<Ogre::Vector4> fileTangents(const fs::path& glb)
{
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string error, warning;
    if (!reader.LoadBinaryFromFile(&model, &error, &warning, glb.string()))
        throw std::runtime_error(error);
    const tinygltf::Accessor& accessor = model.accessors.at(model.meshes.at(0).primitives.at(0).attributes.at("TANGENT"));
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const float* values =
        reinterpret_cast<const float*>(model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset);
    std::vector<Ogre::Vector4> tangents;
    for (size_t v = 0; v < accessor.count; ++v)
        tangents.emplace_back(values[4 * v], values[4 * v + 1], values[4 * v + 2], values[4 * v + 3]);
    return tangents;
}


// The material drawn with the exported GLSL in place of the engine's programs. The engine
// binds vertex attributes by its own names (a seam of the engine, not of the shaders), so
// the exported inputs take those names and the engine's locations.
std::string exportedMaterial(const std::string& material, const fs::path& shaders)
{
    const std::string name = material + "/Exported";
    Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(material)->clone(name);
    Ogre::Pass* pass = copy->getTechnique(0)->getPass(copy->getTechnique(0)->getNumPasses() - 1);
    const Ogre::GpuProgramParametersSharedPtr given = pass->getFragmentProgramParameters();
    Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    const std::pair<const char*, const char*> engineNames[] = {{"vertexPosition", "vertex"},
                                                               {"vertexNormal", "normal"},
                                                               {"vertexTangent", "tangent"},
                                                               {"vertexTextureCoordinates", "uv0"},
                                                               {"vertexFacadeCoordinates", "uv1"},
                                                               {"vertexFacadeScale", "uv2"}};
    for (const bool vertex : {true, false}) {
        std::string source = readFile(shaders / (material + (vertex ? ".vert.glsl" : ".frag.glsl")));
        if (vertex) {
            source = std::regex_replace(source, std::regex("layout\\(location = \\d+\\) in "), "in ");
            for (const auto& [exported, engine] : engineNames)
                source = std::regex_replace(source, std::regex("\\b" + std::string(exported) + "\\b"), engine);
        }
        Ogre::HighLevelGpuProgramPtr program =
            programs.createProgram(name + (vertex ? "/Vertex" : "/Fragment"), Ogre::RGN_DEFAULT, "glsl",
                                   vertex ? Ogre::GPT_VERTEX_PROGRAM : Ogre::GPT_FRAGMENT_PROGRAM);
        program->setSource(source);
        program->load();
        if (vertex) {
            pass->setVertexProgram(program->getName());
            const Ogre::GpuProgramParametersSharedPtr p = pass->getVertexProgramParameters();
            p->setNamedAutoConstant("modelViewProjection", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
            p->setNamedAutoConstant("model", Ogre::GpuProgramParameters::ACT_WORLD_MATRIX);
            p->setNamedAutoConstant("cameraPositionModel", Ogre::GpuProgramParameters::ACT_CAMERA_POSITION_OBJECT_SPACE);
            p->setNamedAutoConstant("cameraPositionWorld", Ogre::GpuProgramParameters::ACT_CAMERA_POSITION);
        } else {
            const Ogre::GpuProgramParametersSharedPtr before = given;
            pass->setFragmentProgram(program->getName());
            const Ogre::GpuProgramParametersSharedPtr p = pass->getFragmentProgramParameters();
            for (const auto& [constant, definition] : program->getConstantDefinitions().map) {
                const Ogre::GpuConstantDefinition* value = before->_findNamedConstantDefinition(constant);
                if (!definition.isFloat() || !value || constant.find('[') != std::string::npos)
                    continue;
                p->setNamedConstant(constant, before->getFloatPointer(value->physicalIndex),
                                    value->elementSize * value->arraySize, 1);
            }
        }
    }
    copy->load();
    return name;
}

// A picture whose rows and columns all differ, drawn through the building's own texture
// coordinates (set 0, glTF's TEXCOORD_0) without light: what another engine shows of a
// texture the building's file gives it. Flipped, the same picture upside down.
std::string ownCoordinatesMaterial(bool flipped)
{
    const std::string name = flipped ? "RoundTrip/OwnCoordinatesFlipped" : "RoundTrip/OwnCoordinates";
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name))
        return name;
    const int side = 64;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, side, side);
    for (int y = 0; y < side; ++y) {
        const int row = flipped ? side - 1 - y : y;
        for (int x = 0; x < side; ++x)
            image.setColourAt(Ogre::ColourValue(x / float(side - 1), row / float(side - 1), row < side / 2 ? 1.0f : 0.0f),
                              x, y, 0);
    }
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::TextureManager::getSingleton().loadImage(name, group, image, Ogre::TEX_TYPE_2D, 0);
    Ogre::Pass* pass = materials.create(name, group)->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState(name, 0);
    unit->setTextureFiltering(Ogre::TFO_NONE);
    return name;
}

}  // namespace

// Each building's building.glb as --export writes it, read back as the user's building
// keeps its triangles, facade coordinates and tangents and draws the same picture with
// every room form.
TEST(BuildingRoundTrip, AnExportedBuildingReadBackDrawsTheSamePictures)
{
    const ScratchFolder scratch("building-round-trip");
    const fs::path& directory = scratch.path();
    MaterialRenderer renderer = startMaterialRenderer(320, 240, (directory / "round_trip.log").string());
    const std::vector<std::string> materials = exportedForms();
    // The engine's exceptions are read while the engine still exists.
    try {
        const RoundTripSource sources[] = {builtIn("the built-in round tower", "RoundTower.mesh"),
                                           builtIn("the built-in arc building", "ArcBuilding.mesh"),
                                           towerWithRoomsLaidAtImport(directory)};
        int serial = 0;
        for (const RoundTripSource& source : sources) {
            SCOPED_TRACE(source.what);
            const BuildingGeometry& exported = source.exported.geometry;
            // building.glb as --export writes it (the rest of the export: tests/export).
            const fs::path glb = directory / ("building" + std::to_string(serial) + ".glb");
            writeFile(glb, buildingGlb(exported, facadeTangents(exported),
                                       facadeScales(exported, source.exported.metresPerUnit),
                                       source.exported.metresPerUnit));
            const ToolRun validator = runTool({"node", VALIDATE_GLTF_SCRIPT, GLTF_VALIDATOR_MODULES, glb.string()});
            std::cout << validator.output;
            EXPECT_EQ(validator.status, 0) << validator.output;
            ImportedBuilding back = importBuilding(glb.string());
            EXPECT_EQ(back.rooms, RoomSource::fileCoordinates);
            // Where the building stands as the program draws it (the mesh's own bounds are padded).
            Ogre::AxisAlignedBox bounds;
            for (const Ogre::Vector3& p : exported.positions)
                bounds.merge(p);
            // Metres: the file is as tall as the building the program laid its rooms in.
            EXPECT_NEAR(back.metresPerUnit * (back.boundsMax - back.boundsMin).y,
                        source.exported.metresPerUnit * bounds.getSize().y,
                        1e-4f * bounds.getSize().y * source.exported.metresPerUnit);
            placeLike(back, bounds);
            // Corner by corner: the same triangles (to a millionth of the building's size)
            // and the same facade coordinates.
            const float size = bounds.getSize().length();
            ASSERT_EQ(back.geometry.indices.size(), exported.indices.size());
            for (size_t i = 0; i < exported.indices.size(); ++i) {
                const std::uint32_t a = exported.indices[i], b = back.geometry.indices[i];
                ASSERT_LT(back.geometry.positions[b].distance(exported.positions[a]), 1e-5f * size) << i;
                ASSERT_LT(back.geometry.facadeCoordinates[b].distance(exported.facadeCoordinates[a]), 1e-5f) << i;
            }
            const std::string backName = "RoundTrip/Back" + std::to_string(serial++);
            Ogre::MeshPtr backMesh = createBuildingMesh(backName, back);

            // The file's tangents against those the engine builds on the building read back:
            // within 2 degrees, of unit length, handedness +1 or -1.
            const std::vector<Ogre::Vector4> written = fileTangents(glb);
            const std::vector<Ogre::Vector3> built = engineTangents(*backMesh);
            ASSERT_EQ(written.size(), back.geometry.positions.size());
            ASSERT_EQ(built.size(), written.size());
            float worstCosine = 1;
            for (size_t v = 0; v < written.size(); ++v) {
                const Ogre::Vector3 t(written[v].x, written[v].y, written[v].z);
                ASSERT_NEAR(t.length(), 1.0f, 1e-4f) << v;
                ASSERT_EQ(std::abs(written[v].w), 1.0f) << v;
                worstCosine = std::min(worstCosine, t.dotProduct(built[v].normalisedCopy()));
            }
            std::cout << source.what << ": tangents within " << Ogre::Math::ACos(worstCosine).valueDegrees()
                      << " degrees of the engine's" << std::endl;
            EXPECT_GT(worstCosine, std::cos(Ogre::Math::DegreesToRadians(2)));

            const Ogre::Vector3 target = bounds.getCenter();
            const Ogre::Vector3 eye = target + Ogre::Vector3(0.8f, 0.3f, 0.9f) * bounds.getSize().length();
            // The file's own texture coordinates, as any glTF reader takes them (v turned):
            // a texture through them lies as on the building the program drew, not upside
            // down; the same picture flipped shows that a flip would be seen.
            {
                Ogre::Image own[3];
                const std::pair<std::string, std::string> draws[] = {{source.meshName, ownCoordinatesMaterial(false)},
                                                                     {backName, ownCoordinatesMaterial(false)},
                                                                     {source.meshName, ownCoordinatesMaterial(true)}};
                for (int d = 0; d < 3; ++d) {
                    showMesh(renderer, draws[d].first);
                    useMaterial(renderer, draws[d].second);
                    lookAt(renderer, eye, target);
                    own[d] = renderImage(renderer);
                }
                const float back = differingShare(own[0], own[1]), flipped = differingShare(own[0], own[2]);
                std::cout << source.what << ", a texture through TEXCOORD_0: " << 100 * back
                          << " % of pixels differ read back, " << 100 * flipped << " % with the texture flipped"
                          << std::endl;
                EXPECT_LT(back, 0.002f);
                EXPECT_GT(flipped, 0.05f);
            }
            for (const std::string& material : materials) {
                SCOPED_TRACE(material);
                Ogre::Image pictures[2];
                int i = 0;
                for (const std::string& mesh : {source.meshName, backName}) {
                    showMesh(renderer, mesh);
                    useMaterial(renderer, material);
                    lookAt(renderer, eye, target);
                    pictures[i++] = renderImage(renderer);
                }
                const float share = differingShare(pictures[0], pictures[1]);
                std::cout << source.what << ", " << material << ": " << 100 * share << " % of pixels differ" << std::endl;
                EXPECT_LT(share, 0.002f);
                // Not two empty pictures alike: the building fills a good part of them.
                Ogre::Image background = pictures[0];
                for (size_t y = 0; y < background.getHeight(); ++y)
                    for (size_t x = 0; x < background.getWidth(); ++x)
                        background.setColourAt(pictures[0].getColourAt(0, 0, 0), x, y, 0);
                EXPECT_GT(differingShare(pictures[0], background), 0.1f);
            }
        }

        // The exported shaders draw what the engine's programs draw: the plane-cast rooms and
        // three other forms, in object space and following the facade, on the round tower with its texture coordinates as
        // glTF stores them (v turned), which the exported vertex shader turns back.
        const RoundTripSource& tower = sources[0];
        const std::vector<std::string> forms = {"VT_DiffuseCube_FullyTexturedRooms", "VT_DiffuseCube_CubeMapRooms",
                                                "VT_DiffuseCube_ProjectedRoomImages_FollowingFacade",
                                                "VT_NightRooms_DepthLayers_FollowingFacade"};
        ExportFolder folder(directory / "shaders");
        const auto pictures = exportRoomPictures(forms, folder);
        ImportedBuilding turned;
        turned.geometry = tower.exported.geometry;
        for (std::vector<Ogre::Vector2>* set : {&turned.geometry.textureCoordinates, &turned.geometry.facadeCoordinates})
            for (Ogre::Vector2& uv : *set)
                uv.y = 1 - uv.y;
        Ogre::AxisAlignedBox bounds;
        for (const Ogre::Vector3& p : turned.geometry.positions)
            bounds.merge(p);
        turned.boundsMin = bounds.getMinimum();
        turned.boundsMax = bounds.getMaximum();
        // The tangents and the facade's scale as glTF's TANGENT and TEXCOORD_2 hold them (taken
        // before v was turned, as the export takes them), in a buffer of their own.
        Ogre::MeshPtr turnedMesh = createBuildingMesh("RoundTrip/Turned", turned);
        {
            Ogre::VertexData& vertices = *turnedMesh->sharedVertexData;
            const std::vector<Ogre::Vector2> scales = facadeScales(tower.exported.geometry, 1.0f);
            const std::vector<Ogre::Vector4> tangents = facadeTangents(tower.exported.geometry);
            std::vector<float> packed;
            for (size_t v = 0; v < scales.size(); ++v)
                packed.insert(packed.end(), {scales[v].x, scales[v].y, tangents[v].x, tangents[v].y, tangents[v].z,
                                             tangents[v].w});
            Ogre::VertexDeclaration& declaration = *vertices.vertexDeclaration;
            declaration.removeElement(Ogre::VES_TANGENT);
            declaration.addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 2);
            declaration.addElement(1, 8, Ogre::VET_FLOAT4, Ogre::VES_TANGENT);
            Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                24, vertices.vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
            buffer->writeData(0, buffer->getSizeInBytes(), packed.data(), true);
            vertices.vertexBufferBinding->setBinding(1, buffer);
        }
        const Ogre::Vector3 target = bounds.getCenter();
        const Ogre::Vector3 eye = target + Ogre::Vector3(0.8f, 0.3f, 0.9f) * bounds.getSize().length();
        for (const std::string& form : forms) {
            SCOPED_TRACE(form);
            exportFormShaders(form, form.find("FollowingFacade") != std::string::npos, 1.0f, pictures, folder);
            const std::string exported = exportedMaterial(form, folder.pathOf("shaders"));
            Ogre::Image pictures[2];
            int i = 0;
            for (const auto& [mesh, material] : {std::pair<std::string, std::string>(tower.meshName, form),
                                                 std::pair<std::string, std::string>("RoundTrip/Turned", exported)}) {
                showMesh(renderer, mesh);
                useMaterial(renderer, material);
                lookAt(renderer, eye, target);
                pictures[i++] = renderImage(renderer);
            }
            const float share = differingShare(pictures[0], pictures[1]);
            std::cout << "the round tower, " << form << " with the exported GLSL: " << 100 * share << " % of pixels differ"
                      << std::endl;
            EXPECT_LT(share, 0.002f);
        }
    } catch (const Ogre::Exception& error) {
        ADD_FAILURE() << error.getFullDescription();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    stopMaterialRenderer(renderer);
}
