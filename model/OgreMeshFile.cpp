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
// Debian's engine is built with assertions, and asserts (ending the process) on mesh bounds
// whose minimum lies past their maximum. Where the serializer reads the bounds depends on
// how it read every chunk before them, not on the chunks' declared lengths, so a walk of
// our own can disagree with it (fuzzing found two such files). Instead the stream it reads
// from watches for the bounds as the serializer itself reads them: the chunk id (one
// 16-bit read), its length (one 32-bit read), then the six corners one float at a time.
// Another 16-bit 0x9000 followed by 32-bit reads is taken for bounds too; those values are
// refused only where the engine would assert on them as bounds.
class BoundsCheckingStream : public Ogre::MemoryDataStream {
public:
    BoundsCheckingStream(void* data, size_t size) : Ogre::MemoryDataStream(data, size, false, true)
    {
        // A .mesh starts with the header chunk's id, 0x1000, in the file's byte order.
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        bigEndian = size >= 2 && bytes[0] == 0x10 && bytes[1] == 0x00;
    }

    size_t read(void* buffer, size_t count) override
    {
        const size_t got = Ogre::MemoryDataStream::read(buffer, count);
        watch(static_cast<const unsigned char*>(buffer), count, got);
        return got;
    }

private:
    static constexpr std::uint16_t boundsChunk = 0x9000;
    enum class State { idle, boundsId, boundsLength } state = State::idle;
    bool bigEndian = false;
    float corners[6] = {};
    int cornersRead = 0;

    void watch(const unsigned char* bytes, size_t asked, size_t got)
    {
        if (state == State::boundsId && asked == 4) {
            state = State::boundsLength;
            cornersRead = 0;
            return;
        }
        if (state == State::boundsLength && asked == 4) {
            if (got < 4)
                throw BuildingImportError("it cannot be read as an OGRE mesh: its bounds are cut short");
            unsigned char value[4];
            for (int i = 0; i < 4; ++i)
                value[i] = bytes[bigEndian ? 3 - i : i];
            std::memcpy(&corners[cornersRead++], value, 4);
            if (cornersRead < 6)
                return;
            for (int axis = 0; axis < 3; ++axis) {
                if (!(corners[axis] <= corners[axis + 3]))
                    throw BuildingImportError(
                        "it cannot be read as an OGRE mesh: its bounds have their minimum past their maximum");
            }
            state = State::idle;
            return;
        }
        state = State::idle;
        if (asked == 2 && got == 2) {
            const std::uint16_t id = bigEndian ? std::uint16_t(bytes[0] << 8 | bytes[1]) : std::uint16_t(bytes[0] | bytes[1] << 8);
            if (id == boundsChunk)
                state = State::boundsId;
        }
    }
};
}

RawModel readOgreMeshFile(const void* data, size_t size, [[maybe_unused]] const std::string& name)
{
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
        Ogre::DataStreamPtr stream(new BoundsCheckingStream(const_cast<void*>(data), size));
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
