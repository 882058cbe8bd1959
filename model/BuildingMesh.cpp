/*
 * Turns an imported building into one engine mesh with a single submesh, and needs the render
 * system running because it fills hardware buffers. Facade frames are worked out from the geometry
 * first, then each vertex is packed into one interleaved buffer, and the triangle list goes into
 * an index buffer as narrow as the vertex count allows. Bounds come from the import, so the
 * geometry must already be placed.
 */
#include "model/BuildingMesh.h"

#include <Ogre.h>

#include "model/FacadeCoordinates.h"

Ogre::MeshPtr createBuildingMesh(const std::string& meshName, const ImportedBuilding& building)
{
    const BuildingGeometry& g = building.geometry;
    // Manual with no loader: once unloaded, the engine cannot rebuild this geometry by itself.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        meshName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    mesh->sharedVertexData = new Ogre::VertexData();
    Ogre::VertexData& vertices = *mesh->sharedVertexData;
    vertices.vertexCount = g.positions.size();
    Ogre::VertexDeclaration& declaration = *vertices.vertexDeclaration;
    size_t offset = 0;
    // Each element starts where the last ended, so offset finishes as the vertex size: 12 + 12 + 8
    // + 8 + 16 = 56 bytes, the 14 floats packed below in this same order.
    offset += declaration.addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += declaration.addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    offset += declaration.addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();
    offset += declaration.addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 1).getSize();
    offset += declaration.addElement(0, offset, Ogre::VET_FLOAT4, Ogre::VES_TANGENT).getSize();

    // The facade frame as the facade-following rooms read it (docs/facade-rooms.md): the unit
    // tangent along +u, and in w the units of v per unit of u over the same length, so the
    // view ray is cast in the facade's own units whatever their scale.
    const std::vector<FacadeFrameAt> frames = facadeFrames(g);
    std::vector<float> packed;
    packed.reserve(g.positions.size() * 14);
    // Every per-vertex list is indexed by position number without a check, so all must be as long
    // as positions.
    for (size_t v = 0; v < g.positions.size(); ++v) {
        const Ogre::Vector3& p = g.positions[v];
        const Ogre::Vector3& n = g.normals[v];
        const Ogre::Vector2& t = g.textureCoordinates[v];
        const Ogre::Vector2& f = g.facadeCoordinates[v];
        const FacadeFrameAt& frame = frames[v];
        // With 2 u and 6 v per unit this gives 3; a frame without a u scale gets 1 instead of a
        // division by zero.
        const float vPerU = frame.uPerUnit > 0 ? frame.vPerUnit / frame.uPerUnit : 1.0f;
        packed.insert(packed.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, f.x, f.y, frame.tangent.x,
                                     frame.tangent.y, frame.tangent.z, vPerU});
    }
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertices.vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), packed.data(), true);
    vertices.vertexBufferBinding->setBinding(0, vertexBuffer);

    // At 65535 vertices the highest index is 65534, which 16 bits hold.
    const bool wide = g.positions.size() > 65535;
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, g.indices.size(),
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    if (wide) {
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), g.indices.data(), true);
    } else {
        // writeData copies raw bytes, so the 32-bit indices must be converted first.
        const std::vector<std::uint16_t> narrow(g.indices.begin(), g.indices.end());
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexCount = g.indices.size();
    sub->indexData->indexStart = 0;

    // The engine does not derive bounds from hand-filled buffers; left empty, the mesh would be
    // culled.
    mesh->_setBounds(Ogre::AxisAlignedBox(building.boundsMin, building.boundsMax));
    mesh->_setBoundingSphereRadius(0.5f * (building.boundsMax - building.boundsMin).length());
    mesh->load();
    return mesh;
}
