#include "demo/ShaderParameterSet.h"

#include <OgrePass.h>

bool passDeclares(Ogre::Pass* pass, const std::string& name)
{
    if (!pass || !pass->hasFragmentProgram())
        return false;
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    if (!parameters || !parameters->hasNamedParameters())
        return false;
    const Ogre::GpuConstantDefinitionMap& definitions = parameters->getConstantDefinitions().map;
    return definitions.find(name) != definitions.end();
}

void ShaderParameterSet::reset()
{
    currentWallFrequencies = defaultWallFrequencies;
    currentLightThreshold = defaultLightThreshold;
    currentAlphaPlaneDistance = defaultAlphaPlaneDistance;
    currentDisplacement = defaultDisplacement;
}

void ShaderParameterSet::uploadTo(Ogre::Pass* pass) const
{
    if (passDeclares(pass, wallFrequenciesName))
        pass->getFragmentProgramParameters()->setNamedConstant(wallFrequenciesName, currentWallFrequencies);
    if (passDeclares(pass, lightThresholdName))
        pass->getFragmentProgramParameters()->setNamedConstant(lightThresholdName, currentLightThreshold);
    if (passDeclares(pass, alphaPlaneDistanceName))
        pass->getFragmentProgramParameters()->setNamedConstant(alphaPlaneDistanceName, currentAlphaPlaneDistance);
    if (passDeclares(pass, displacementStrengthsName))
        pass->getFragmentProgramParameters()->setNamedConstant(
            displacementStrengthsName, Ogre::Vector3(currentDisplacement, 0, currentDisplacement));
}
