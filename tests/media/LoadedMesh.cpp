/*
 * Opens a real Ogre window on the first request, loads a mesh through the mesh manager and copies
 * its geometry into plain structs. Material names take a separate path: a listener records them
 * while the mesh is being read, and loadGeneratedMesh looks them up by file name afterwards. The
 * triangles come from readTriangles, which goes through the submeshes one at a time, appends to
 * the shared result and clears its flags. The functions at the end derive normal, area and centre
 * from the copied corners.
 */
#include "LoadedMesh.h"

#include <OgreMeshSerializer.h>
#include <map>

namespace {

const char* const meshGroup = "GeneratedMeshes";

// The material names as written in the file: the materials themselves are not loaded
// here, and a submesh forgets a name that resolves to no material.
struct MaterialNameRecorder : Ogre::MeshSerializerListener {
    // Keyed by mesh name, which is the file name passed to load. The lists outlive a single load:
    // asking again for a mesh that is already loaded reads no file and reports no names, so the
    // earlier entries must still be here.
    std::map<std::string, std::vector<std::string>> namesByMesh;
    void processMaterialName(Ogre::Mesh* mesh, Ogre::String* name) override
    {
        namesByMesh[mesh->getName()].push_back(*name);
    }
    void processSkeletonName(Ogre::Mesh*, Ogre::String*) override {}
    void processMeshCompleted(Ogre::Mesh*) override {}
};

MaterialNameRecorder materialNames;

// The element must hold at least as many floats as Value has components, since they are read
// without a type check. The const_cast only satisfies Ogre's signature; the vertex is never
// written.
template <typename Value>
Value readElement(const Ogre::VertexElement* element, const unsigned char* vertex)
{
    float* values = nullptr;
    element->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &values);
    if constexpr (std::is_same<Value, Ogre::Vector3>::value)
        return Ogre::Vector3(values[0], values[1], values[2]);
    else
        return Ogre::Vector2(values[0], values[1]);
}

void readTriangles(const Ogre::SubMesh* subMesh, int subMeshIndex, LoadedMesh& loaded)
{
    const Ogre::VertexData* vertexData = subMesh->vertexData;
    const Ogre::VertexDeclaration* declaration = vertexData->vertexDeclaration;
    const Ogre::VertexElement* position = declaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* normal = declaration->findElementBySemantic(Ogre::VES_NORMAL);
    const Ogre::VertexElement* uv = declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
    const Ogre::VertexElement* facade = declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 1);
    const Ogre::VertexElement* tangent = declaration->findElementBySemantic(Ogre::VES_TANGENT);
    const bool frame = facade && tangent && facade->getType() == Ogre::VET_FLOAT2 &&
                       tangent->getType() == Ogre::VET_FLOAT3 && facade->getSource() == position->getSource() &&
                       tangent->getSource() == position->getSource();
    // Accumulates by AND, so one submesh without the frame clears the flag for the whole mesh. The
    // caller must set it to true first.
    loaded.everySubMeshHasFacadeFrame = loaded.everySubMeshHasFacadeFrame && frame;
    loaded.vertexCounts.push_back(vertexData->vertexCount);
    // All attributes are read from one vertex pointer into one locked buffer, so they must share a
    // source. A submesh that fails here adds its vertex count but no triangles.
    if (!position || !normal || !uv || uv->getType() != Ogre::VET_FLOAT2 ||
        position->getSource() != normal->getSource() || position->getSource() != uv->getSource()) {
        loaded.everySubMeshHasNormalsAndUvs = false;
        return;
    }
    Ogre::HardwareVertexBufferSharedPtr vertices = vertexData->vertexBufferBinding->getBuffer(position->getSource());
    Ogre::HardwareBufferLockGuard vertexLock(vertices, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* vertexBase = static_cast<const unsigned char*>(vertexLock.pData);
    Ogre::HardwareIndexBufferSharedPtr indices = subMesh->indexData->indexBuffer;
    Ogre::HardwareBufferLockGuard indexLock(indices, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const bool wide = indices->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    auto indexAt = [&](size_t i) -> size_t {
        return wide ? static_cast<const uint32_t*>(indexLock.pData)[i] : static_cast<const uint16_t*>(indexLock.pData)[i];
    };
    // An incomplete last triangle is dropped: with 7 indices, i takes 0 and 3, and index 6 is
    // ignored.
    for (size_t i = 0; i + 2 < subMesh->indexData->indexCount; i += 3) {
        MeshTriangle triangle;
        triangle.subMesh = subMeshIndex;
        for (int corner = 0; corner < 3; ++corner) {
            // Indices count vertices, so they are scaled by the buffer's stride: index 5 with
            // 32-byte vertices starts at byte 160.
            const unsigned char* vertex = vertexBase + indexAt(i + corner) * vertices->getVertexSize();
            triangle.position[corner] = readElement<Ogre::Vector3>(position, vertex);
            triangle.normal[corner] = readElement<Ogre::Vector3>(normal, vertex);
            triangle.uv[corner] = readElement<Ogre::Vector2>(uv, vertex);
            // Without a usable frame the fields are set to zero, so they never hold uninitialised
            // values.
            triangle.facade[corner] = frame ? readElement<Ogre::Vector2>(facade, vertex) : Ogre::Vector2::ZERO;
            triangle.tangent[corner] = frame ? readElement<Ogre::Vector3>(tangent, vertex) : Ogre::Vector3::ZERO;
        }
        loaded.triangles.push_back(triangle);
    }
}

} // namespace

void startEngineWithWindow()
{
    // The Root singleton marks the engine as started, which lets every load call this function.
    if (Ogre::Root::getSingletonPtr())
        return;
    // The engine log goes to its file only, not to the test output.
    auto* logManager = new Ogre::LogManager();
    logManager->createLog("media_tests.log", true, false);
    auto* root = new Ogre::Root("plugins.cfg", "", "");
    root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
    // False means no automatic window; the next line creates a small one, because the GL render
    // system needs a context before it can create buffers.
    root->initialise(false);
    root->createRenderWindow("media tests", 64, 64, false);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation("generated/meshes", "FileSystem", meshGroup);
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(meshGroup);
    // Must be set before the first load, as names are reported only while a mesh is being read.
    Ogre::MeshManager::getSingleton().setListener(&materialNames);
}

LoadedMesh loadGeneratedMesh(const std::string& fileName)
{
    startEngineWithWindow();
    // Shadowed buffers keep a system-memory copy the test can read back.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(fileName, meshGroup,
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    LoadedMesh loaded;
    loaded.bounds = mesh->getBounds();
    // Gives an empty list if no name was recorded for this file.
    loaded.materials = materialNames.namesByMesh[fileName];
    loaded.everySubMeshHasNormalsAndUvs = true;
    loaded.everySubMeshHasFacadeFrame = true;
    for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i)
        readTriangles(mesh->getSubMesh(i), i, loaded);
    return loaded;
}

// Not normalised: its length is twice the area. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1),
// pointing to the side from which they run counter-clockwise, and area returns 0.5.
Ogre::Vector3 faceNormal(const MeshTriangle& triangle)
{
    return (triangle.position[1] - triangle.position[0]).crossProduct(triangle.position[2] - triangle.position[0]);
}

float area(const MeshTriangle& triangle)
{
    return 0.5f * faceNormal(triangle).length();
}

Ogre::Vector3 centroid(const MeshTriangle& triangle)
{
    return (triangle.position[0] + triangle.position[1] + triangle.position[2]) / 3.0f;
}
