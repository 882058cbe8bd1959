/*
 * Looks up a material's last pass by name, testing each count before indexing; the pass returned
 * stays owned by its technique.
 */
#include "common/ParameterPass.h"

#include <OgreMaterialManager.h>
#include <OgreTechnique.h>

Ogre::Pass* findParameterPass(const std::string& materialName)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName);
    if (!material || material->getNumTechniques() == 0)
        return nullptr;
    Ogre::Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() == 0)
        return nullptr;
    return technique->getPass(technique->getNumPasses() - 1);
}
