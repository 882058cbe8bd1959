/*
 * Decides from a mesh's vertex declarations alone whether rooms can follow its facade, and words
 * the notice for when they cannot. No vertex values are read.
 */
#include "common/FacadeFrame.h"

#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include "phases/PhaseTable.h"

namespace {
bool carriesFrame(const Ogre::VertexData* data)
{
    if (!data)
        return false;
    const Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
    return declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 1) &&
           declaration->findElementBySemantic(Ogre::VES_TANGENT);
}
}

bool hasFacadeFrame(const Ogre::Mesh& mesh)
{
    // With no parts the loop below would find nothing missing and accept the mesh.
    if (mesh.getNumSubMeshes() == 0)
        return false;
    for (const Ogre::SubMesh* part : mesh.getSubMeshes()) {
        // A part that uses shared vertices is judged by the mesh's shared declaration, not by its
        // own.
        if (!carriesFrame(part->useSharedVertices ? mesh.sharedVertexData : part->vertexData))
            return false;
    }
    return true;
}

std::string facadeFrameFallbackNotice(const std::string& meshFile)
{
    return meshFile + " has no facade coordinates and tangents: its rooms follow the object's axes";
}
