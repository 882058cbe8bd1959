#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLodStrategyManager.h>
#include <OgreMeshSerializer.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>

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

// The serializer copies the file's value into the operation type as it is: it is compared
// as a number, an enum outside its range being undefined to load.
bool isTriangleList(const Ogre::SubMesh& sub)
{
    std::underlying_type_t<Ogre::RenderOperation::OperationType> value;
    static_assert(sizeof value == sizeof sub.operationType);
    std::memcpy(&value, &sub.operationType, sizeof value);
    return value == Ogre::RenderOperation::OT_TRIANGLE_LIST;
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
        if (!isTriangleList(*sub) || !sub->indexData)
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
// Debian's engine is built with assertions, and its serializer reaches them on a broken
// file: bounds whose minimum lies past their maximum, a skip or seek past the end of the
// stream. Where it reads what depends on how it read every chunk before, not on the
// chunks' declared lengths, so a walk of our own can disagree with it (fuzzing found such
// files). Instead the stream it reads from refuses those as the serializer itself meets
// them. A chunk starts with its id (one 16-bit read) and its length (one 32-bit read);
// the bounds are six floats read one at a time, a vertex element's type the second of
// its five 16-bit fields (an undefined enum value for our code to load otherwise). Another
// 16-bit value equal to such an id, followed by the same reads, is watched the same way;
// its values are refused only where they would end the process or be undefined.
class CheckingMeshStream : public Ogre::MemoryDataStream {
public:
    CheckingMeshStream(void* data, size_t size) : Ogre::MemoryDataStream(data, size, false, true)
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
    void skip(long count) override
    {
        const long long to = (long long)tell() + count;
        if (to < 0 || (unsigned long long)to > size())
            throw BuildingImportError("it cannot be read as an OGRE mesh: a chunk reaches past the end of the file");
        state = State::idle;
        Ogre::MemoryDataStream::skip(count);
    }
    void seek(size_t position) override
    {
        if (position > size())
            throw BuildingImportError("it cannot be read as an OGRE mesh: a chunk reaches past the end of the file");
        state = State::idle;
        Ogre::MemoryDataStream::seek(position);
    }

private:
    static constexpr std::uint16_t boundsChunk = 0x9000;
    static constexpr std::uint16_t vertexElementChunk = 0x5110;
    enum class State { idle, id, fields } state = State::idle;
    std::uint16_t chunk = 0;
    bool bigEndian = false;
    float corners[6] = {};
    int fieldsRead = 0;

    std::uint32_t value(const unsigned char* bytes, size_t size) const
    {
        std::uint32_t v = 0;
        for (size_t i = 0; i < size; ++i)
            v |= std::uint32_t(bytes[i]) << 8 * (bigEndian ? size - 1 - i : i);
        return v;
    }

    void watch(const unsigned char* bytes, size_t asked, size_t got)
    {
        if (state == State::id && asked == 4) { // the chunk's length
            state = State::fields;
            fieldsRead = 0;
            return;
        }
        if (state == State::fields && chunk == boundsChunk && asked == 4) {
            if (got < 4)
                throw BuildingImportError("it cannot be read as an OGRE mesh: its bounds are cut short");
            const std::uint32_t bits = value(bytes, 4);
            std::memcpy(&corners[fieldsRead++], &bits, 4);
            if (fieldsRead < 6)
                return;
            for (int axis = 0; axis < 3; ++axis) {
                if (!(corners[axis] <= corners[axis + 3]))
                    throw BuildingImportError(
                        "it cannot be read as an OGRE mesh: its bounds have their minimum past their maximum");
            }
            state = State::idle;
            return;
        }
        if (state == State::fields && chunk == vertexElementChunk && asked == 2 && got == 2) {
            if (++fieldsRead < 2) // its source
                return;
            const std::uint32_t type = value(bytes, 2);
            if (type > Ogre::VET_USHORT4_NORM)
                throw BuildingImportError("it cannot be read as an OGRE mesh: a vertex element has type " +
                                          std::to_string(type) + ", which the engine does not know");
            state = State::idle;
            return;
        }
        state = State::idle;
        if (asked == 2 && got == 2) {
            chunk = std::uint16_t(value(bytes, 2));
            if (chunk == boundsChunk || chunk == vertexElementChunk)
                state = State::id;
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
    // With the engine running (a file opened on the panel, read in a child of the windowed
    // program), the buffers stay in system memory: the child never calls the driver.
    Ogre::DefaultHardwareBufferManagerBase systemMemory;
    static int serial = 0;
    const std::string resourceName = "BuildingImport/" + std::to_string(serial++);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        resourceName, Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME);
    if (!managers)
        mesh->setHardwareBufferManager(&systemMemory);
    // Readable buffers: the vertices are read back.
    mesh->setVertexBufferPolicy(Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    mesh->setIndexBufferPolicy(Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    RawModel raw;
    try {
        Ogre::DataStreamPtr stream(new CheckingMeshStream(const_cast<void*>(data), size));
        Ogre::MeshSerializer serializer;
        serializer.importMesh(stream, mesh.get());
        raw = readOgreMesh(*mesh);
    } catch (const Ogre::Exception& error) {
        discard(mesh);
        throw BuildingImportError("it cannot be read as an OGRE mesh: " + error.getDescription());
    } catch (const std::logic_error&) {
        // The serializer sizes its lists by counts it takes as they stand (a level count of
        // 0 becomes a list of 2^64 - 1): the library's own words name only its container.
        discard(mesh);
        throw BuildingImportError("it cannot be read as an OGRE mesh: a count in it is out of range, the file is damaged");
    } catch (...) {
        discard(mesh);
        throw;
    }
    discard(mesh);
    return raw;
}
