#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLodStrategyManager.h>
#include <OgreMeshSerializer.h>
#include <algorithm>
#include <cstring>
#include <memory>

#include "model/ImportParts.h"

namespace {
// The serializer makes each buffer at the size the file declares before it reads it: a
// buffer larger than the whole file could fill is refused before it is made.
class BoundedBufferManager : public Ogre::DefaultHardwareBufferManager {
public:
    size_t budget = 0;

    Ogre::HardwareVertexBufferSharedPtr createVertexBuffer(size_t vertexSize, size_t count,
                                                           Ogre::HardwareBuffer::Usage usage, bool shadow) override
    {
        check(vertexSize, count);
        return DefaultHardwareBufferManager::createVertexBuffer(vertexSize, count, usage, shadow);
    }
    Ogre::HardwareIndexBufferSharedPtr createIndexBuffer(Ogre::HardwareIndexBuffer::IndexType type, size_t count,
                                                         Ogre::HardwareBuffer::Usage usage, bool shadow) override
    {
        check(type == Ogre::HardwareIndexBuffer::IT_32BIT ? 4 : 2, count);
        return DefaultHardwareBufferManager::createIndexBuffer(type, count, usage, shadow);
    }

private:
    void check(size_t elementSize, size_t count) const
    {
        if (elementSize != 0 && count > budget / elementSize)
            throw BuildingImportError("it declares " + std::to_string(count) + " vertices or indices, more than the file holds");
    }
};

// Before the engine root exists (the program reads its buildings before it opens a
// window), the serializer needs the managers the engine's own mesh tool makes.
struct MeshReadingManagers {
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::ResourceGroupManager> groups;
    std::unique_ptr<Ogre::LodStrategyManager> lods;
    std::unique_ptr<Ogre::MeshManager> meshes;
    std::unique_ptr<Ogre::MaterialManager> materials;
    std::unique_ptr<Ogre::SkeletonManager> skeletons;
    std::unique_ptr<BoundedBufferManager> buffers;

    MeshReadingManagers()
    {
        if (!Ogre::LogManager::getSingletonPtr()) {
            logs.reset(new Ogre::LogManager());
            logs->createLog("BuildingImport.log", true, false, true);
        }
        groups.reset(new Ogre::ResourceGroupManager());
        lods.reset(new Ogre::LodStrategyManager());
        meshes.reset(new Ogre::MeshManager());
        materials.reset(new Ogre::MaterialManager());
        materials->initialise();
        skeletons.reset(new Ogre::SkeletonManager());
        buffers.reset(new BoundedBufferManager());
    }
    ~MeshReadingManagers()
    {
        buffers.reset();
        skeletons.reset();
        materials.reset();
        meshes.reset();
        lods.reset();
        groups.reset();
        logs.reset();
    }
};

const Ogre::VertexElement* floatElement(const Ogre::VertexDeclaration& declaration, Ogre::VertexElementSemantic semantic,
                                        unsigned short index, Ogre::VertexElementType type)
{
    const Ogre::VertexElement* element = declaration.findElementBySemantic(semantic, index);
    if (element && element->getType() != type)
        throw BuildingImportError("its vertex " + std::string(semantic == Ogre::VES_POSITION ? "positions" : "attributes") +
                                  " are not stored as floats");
    return element;
}

void readVertices(const Ogre::VertexData& vertices, RawModel& raw, bool facade)
{
    BuildingGeometry& g = raw.geometry;
    const Ogre::VertexDeclaration& declaration = *vertices.vertexDeclaration;
    const Ogre::VertexElement* position = floatElement(declaration, Ogre::VES_POSITION, 0, Ogre::VET_FLOAT3);
    if (!position)
        throw BuildingImportError("its vertices have no positions");
    const Ogre::VertexElement* normal = floatElement(declaration, Ogre::VES_NORMAL, 0, Ogre::VET_FLOAT3);
    const Ogre::VertexElement* uv0 = floatElement(declaration, Ogre::VES_TEXTURE_COORDINATES, 0, Ogre::VET_FLOAT2);
    const Ogre::VertexElement* uv1 = floatElement(declaration, Ogre::VES_TEXTURE_COORDINATES, 1, Ogre::VET_FLOAT2);
    const size_t first = vertices.vertexStart;
    const size_t count = vertices.vertexCount;
    auto read = [&](const Ogre::VertexElement* element, auto store) {
        if (!element)
            return;
        const Ogre::HardwareVertexBufferSharedPtr& buffer = vertices.vertexBufferBinding->getBuffer(element->getSource());
        if (first + count > buffer->getNumVertices() || element->getOffset() + element->getSize() > buffer->getVertexSize())
            throw BuildingImportError("its vertex count is larger than its vertex buffer");
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const unsigned char* bytes = static_cast<const unsigned char*>(lock.pData) + first * buffer->getVertexSize();
        for (size_t v = 0; v < count; ++v) {
            // A file's vertex layout may put a float at any byte.
            float values[3];
            std::memcpy(values, bytes + v * buffer->getVertexSize() + element->getOffset(), element->getSize());
            store(values);
        }
    };
    read(position, [&](const float* f) { g.positions.emplace_back(f[0], f[1], f[2]); });
    if (normal)
        read(normal, [&](const float* f) { g.normals.emplace_back(f[0], f[1], f[2]); });
    else
        raw.missingNormals = true;
    g.normals.resize(g.positions.size(), Ogre::Vector3::UNIT_Y);
    if (uv0)
        read(uv0, [&](const float* f) { g.textureCoordinates.emplace_back(f[0], f[1]); });
    else
        raw.missingTextureCoordinates = true;
    g.textureCoordinates.resize(g.positions.size(), Ogre::Vector2::ZERO);
    if (facade && uv1)
        read(uv1, [&](const float* f) { g.facadeCoordinates.emplace_back(f[0], f[1]); });
}

// The serializer copies the file's byte into the flag as it is; any byte but 0 means true.
bool usesSharedVertices(const Ogre::SubMesh& sub)
{
    unsigned char byte;
    std::memcpy(&byte, &sub.useSharedVertices, 1);
    return byte != 0;
}

void readIndices(const Ogre::IndexData& indices, size_t base, size_t vertexCount, std::vector<std::uint32_t>& out)
{
    const Ogre::HardwareIndexBufferSharedPtr& buffer = indices.indexBuffer;
    if (!buffer || indices.indexCount == 0)
        return;
    if (indices.indexStart + indices.indexCount > buffer->getNumIndexes())
        throw BuildingImportError("its index count is larger than its index buffer");
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const bool wide = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    for (size_t i = 0; i < indices.indexCount - indices.indexCount % 3; ++i) {
        const size_t at = indices.indexStart + i;
        const std::uint32_t index = wide ? static_cast<const std::uint32_t*>(lock.pData)[at]
                                         : static_cast<const std::uint16_t*>(lock.pData)[at];
        if (index >= vertexCount)
            throw BuildingImportError("a triangle names vertex " + std::to_string(index) + " of " +
                                      std::to_string(vertexCount));
        out.push_back(std::uint32_t(base + index));
    }
}
}

RawModel readOgreMesh(const Ogre::Mesh& mesh)
{
    RawModel raw;
    // Rooms from the file only when every part of it has them.
    bool facade = mesh.getNumSubMeshes() > 0;
    auto hasSecondSet = [](const Ogre::VertexData* data) {
        return data && data->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 1);
    };
    for (const Ogre::SubMesh* sub : mesh.getSubMeshes())
        facade = facade && hasSecondSet(usesSharedVertices(*sub) ? mesh.sharedVertexData : sub->vertexData);
    raw.hasFacadeCoordinates = facade;

    size_t sharedBase = 0;
    bool sharedRead = false;
    for (const Ogre::SubMesh* sub : mesh.getSubMeshes()) {
        if (sub->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST || !sub->indexData)
            continue;
        const Ogre::VertexData* vertices = usesSharedVertices(*sub) ? mesh.sharedVertexData : sub->vertexData;
        if (!vertices)
            throw BuildingImportError("a part of it has no vertices");
        size_t base = raw.geometry.positions.size();
        if (usesSharedVertices(*sub)) {
            if (!sharedRead) {
                sharedBase = base;
                readVertices(*vertices, raw, facade);
                sharedRead = true;
            }
            base = sharedBase;
        } else {
            readVertices(*vertices, raw, facade);
        }
        readIndices(*sub->indexData, base, vertices->vertexCount, raw.geometry.indices);
    }
    dropPartialTextureCoordinates(raw.geometry, !raw.missingTextureCoordinates);
    return raw;
}

namespace {
// A manual mesh that was never loaded is not unloaded either: its parts go by hand.
void discard(Ogre::MeshPtr& mesh)
{
    while (mesh->getNumSubMeshes() > 0)
        mesh->destroySubMesh(0);
    delete mesh->sharedVertexData;
    mesh->sharedVertexData = nullptr;
    Ogre::MeshManager::getSingleton().remove(mesh);
    mesh.reset();
}
}

namespace {
// The engine asserts (and so ends the process) on bounds whose minimum lies past their
// maximum: the mesh's top-level chunks are walked for its bounds and those are checked
// first. A chunk is a 16-bit id and a 32-bit length that counts its 6-byte header.
void checkMeshBounds(const unsigned char* bytes, size_t size)
{
    const unsigned char* newline = static_cast<const unsigned char*>(std::memchr(bytes, '\n', std::min<size_t>(size, 64)));
    if (size < 2 || bytes[0] != 0x00 || bytes[1] != 0x10 || !newline)
        return;
    auto chunkAt = [&](size_t at, std::uint16_t& id, std::uint32_t& length) {
        if (at + 6 > size)
            return false;
        id = std::uint16_t(bytes[at] | bytes[at + 1] << 8);
        length = std::uint32_t(bytes[at + 2]) | std::uint32_t(bytes[at + 3]) << 8 | std::uint32_t(bytes[at + 4]) << 16 |
                 std::uint32_t(bytes[at + 5]) << 24;
        return length >= 6 && length <= size - at;
    };
    std::uint16_t id;
    std::uint32_t length;
    size_t at = size_t(newline - bytes) + 1;
    if (!chunkAt(at, id, length) || id != 0x3000) // the mesh
        return;
    const size_t end = at + length;
    for (at += 7; at + 6 <= size; at += length) {
        const bool whole = chunkAt(at, id, length) && at + length <= end;
        if (id == 0x9000 && (!whole || length < 6 + 6 * 4)) // its bounds, cut short: the engine reads past them
            throw BuildingImportError("it cannot be read as an OGRE mesh: its bounds are cut short");
        if (!whole)
            break;
        if (id != 0x9000)
            continue;
        float corners[6];
        std::memcpy(corners, bytes + at + 6, sizeof corners);
        for (int axis = 0; axis < 3; ++axis) {
            if (!(corners[axis] <= corners[axis + 3]))
                throw BuildingImportError("it cannot be read as an OGRE mesh: its bounds have their minimum past their maximum");
        }
    }
}
}

RawModel readOgreMeshFile(const void* data, size_t size, [[maybe_unused]] const std::string& name)
{
    checkMeshBounds(static_cast<const unsigned char*>(data), size);
    std::unique_ptr<MeshReadingManagers> managers;
    if (!Ogre::Root::getSingletonPtr()) {
        managers.reset(new MeshReadingManagers());
        managers->buffers->budget = size;
    }
    static int serial = 0;
    const std::string resourceName = "BuildingImport/" + std::to_string(serial++);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        resourceName, Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME);
    // Readable buffers: the vertices are read back.
    mesh->setVertexBufferPolicy(Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    mesh->setIndexBufferPolicy(Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    RawModel raw;
    try {
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream(const_cast<void*>(data), size, false, true));
        Ogre::MeshSerializer serializer;
        serializer.importMesh(stream, mesh.get());
        raw = readOgreMesh(*mesh);
    } catch (const Ogre::Exception& error) {
        discard(mesh);
        throw BuildingImportError("it cannot be read as an OGRE mesh: " + error.getDescription());
    } catch (...) {
        discard(mesh);
        throw;
    }
    discard(mesh);
    return raw;
}
