/*
 * Turns lists of parts into an engine mesh and exports it to disk. Each part becomes a submesh
 * with its own vertex buffer, index buffer and material name, while bounds and radius are gathered
 * over all parts. Exporting goes through the same construction as keeping a mesh, then drops the
 * mesh from the manager.
 */
#include "meshes/MeshWriter.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>

namespace {

void fillVertexData(Ogre::SubMesh* subMesh, const std::vector<MeshVertex>& vertices, bool facadeFrame)
{
    // Each submesh has its own vertices, which is why a part's indices can start at 0.
    subMesh->useSharedVertices = false;
    subMesh->vertexData = new Ogre::VertexData();
    subMesh->vertexData->vertexCount = vertices.size();
    Ogre::VertexDeclaration* declaration = subMesh->vertexData->vertexDeclaration;
    // The offset grows to 32 bytes for position, normal and uv, and to 52 with the facade frame;
    // the final value is the vertex size given to the buffer. The order of the elements must match
    // the order in which the floats are packed below.
    size_t offset = 0;
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();
    if (facadeFrame) {
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 1).getSize();
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_TANGENT).getSize();
    }

    std::vector<float> packed;
    // 13 floats is the larger layout, 8 plus 5 for the facade frame; without the frame some of the
    // reservation stays unused.
    packed.reserve(vertices.size() * 13);
    for (const MeshVertex& vertex : vertices) {
        const float values[8] = {vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                                 vertex.normal.y,   vertex.normal.z,   vertex.uv.x,       vertex.uv.y};
        packed.insert(packed.end(), values, values + 8);
        if (!facadeFrame)
            continue;
        const float frame[5] = {vertex.facade.x, vertex.facade.y, vertex.tangent.x, vertex.tangent.y, vertex.tangent.z};
        packed.insert(packed.end(), frame, frame + 5);
    }
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, packed.size() * sizeof(float), packed.data(), true);
    subMesh->vertexData->vertexBufferBinding->setBinding(0, buffer);
}

void fillIndexData(Ogre::SubMesh* subMesh, const std::vector<uint32_t>& indices, size_t vertexCount)
{
    Ogre::IndexData* indexData = subMesh->indexData;
    indexData->indexStart = 0;
    indexData->indexCount = indices.size();
    // The highest index is one below the vertex count: 65535 vertices need indices up to 65534,
    // which fit in 16 bits, while 65536 vertices take the 32-bit path.
    if (vertexCount <= 0xFFFF) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, narrow.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        indexData->indexBuffer->writeData(0, narrow.size() * sizeof(uint16_t), narrow.data(), true);
        return;
    }
    indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_32BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexData->indexBuffer->writeData(0, indices.size() * sizeof(uint32_t), indices.data(), true);
}

// The submesh keeps only a material pointer, so the name must resolve to a material
// for the serializer to write it; an empty placeholder of that name is enough here.
void nameMaterial(Ogre::SubMesh* subMesh, const std::string& material)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // Several parts may name the same material, and creating a name twice in a group would throw.
    if (!materials.resourceExists(material, group))
        materials.create(material, group);
    subMesh->setMaterialName(material, group);
}

} // namespace

Ogre::MeshPtr createMesh(const std::string& name, const std::vector<MeshPart>& parts)
{
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().createManual(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::AxisAlignedBox bounds;
    float radius = 0;
    for (const MeshPart& part : parts) {
        Ogre::SubMesh* subMesh = mesh->createSubMesh();
        fillVertexData(subMesh, part.vertices, part.facadeFrame);
        fillIndexData(subMesh, part.indices, part.vertices.size());
        nameMaterial(subMesh, part.material);
        for (const MeshVertex& vertex : part.vertices) {
            bounds.merge(vertex.position);
            // The radius is measured from the object's origin, not from the middle of the box, so
            // a mesh that lies off the origin gets a larger sphere.
            radius = std::max(radius, vertex.position.length());
        }
    }
    // False turns off the engine's padding of the box.
    mesh->_setBounds(bounds, false);
    mesh->_setBoundingSphereRadius(radius);
    mesh->load();
    return mesh;
}

void writeMesh(const std::string& directory, const std::string& fileName, const std::vector<MeshPart>& parts)
{
    Ogre::MeshPtr mesh = createMesh(fileName, parts);
    Ogre::MeshSerializer serializer;
    serializer.exportMesh(mesh.get(), directory + "/" + fileName);
    // The manager's reference goes once the file is written; the local pointer keeps the mesh
    // alive until the function returns.
    Ogre::MeshManager::getSingleton().remove(mesh);
}
