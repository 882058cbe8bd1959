/*
 * Keeps one vector per row of the live parameter table and hands the values to a material's
 * fragment program. A row's position in the table is also its index in current, so access by name
 * goes through rowOf() and the loops walk both side by side. Held keys change the stored values
 * only; upload() then sends those that the pass's program declares. The pass is null until
 * usePass() sets it, and a null pass declares nothing.
 */
#include "demo/ShaderParameterSet.h"

#include <OgrePass.h>
#include <cmath>
#include <stdexcept>

namespace {
size_t rowOf(const std::string& uniform)
{
    const std::vector<LiveParameter>& rows = liveParameterRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].uniform == uniform)
            return i;
    }
    throw std::invalid_argument("no live parameter '" + uniform + "'");
}

// Upper bound first, then lower; a value that is not a number ends at the lower bound.
float limited(float value, const ValueLimits& limits)
{
    // The comparisons are negated so that NaN is caught too: it fails the first one and becomes
    // highest, which the second leaves alone as long as highest is above lowest.
    if (!(value < limits.highest))
        value = limits.highest;
    if (!(value > limits.lowest))
        value = limits.lowest;
    return value;
}
}

bool passDeclares(Ogre::Pass* pass, const std::string& name)
{
    // Each check guards the next, as the constants are reached through the program's parameters.
    if (!pass || !pass->hasFragmentProgram())
        return false;
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    if (!parameters || !parameters->hasNamedParameters())
        return false;
    const Ogre::GpuConstantDefinitionMap& definitions = parameters->getConstantDefinitions().map;
    return definitions.find(name) != definitions.end();
}

ShaderParameterSet::ShaderParameterSet()
{
    reset();
}

const Ogre::Vector3& ShaderParameterSet::vector(const std::string& uniform) const
{
    return current[rowOf(uniform)];
}

Ogre::Vector3& ShaderParameterSet::at(const std::string& uniform)
{
    return current[rowOf(uniform)];
}

void ShaderParameterSet::setVector(const std::string& uniform, const Ogre::Vector3& value)
{
    at(uniform) = value;
}

void ShaderParameterSet::setScalar(const std::string& uniform, float value)
{
    at(uniform).x = value;
}

void ShaderParameterSet::reset()
{
    // Rebuilt from the table, so size and order match it again; references handed out by vector()
    // end here.
    current.clear();
    for (const LiveParameter& row : liveParameterRows())
        current.push_back(row.defaultValue);
}

bool ShaderParameterSet::declaresParameter(const std::string& uniform) const
{
    return passDeclares(pass, uniform);
}

std::vector<bool> ShaderParameterSet::declaredRows() const
{
    std::vector<bool> declared;
    for (const LiveParameter& row : liveParameterRows())
        declared.push_back(declaresParameter(row.uniform));
    return declared;
}

void ShaderParameterSet::processHeldKeys(const std::function<bool(OIS::KeyCode)>& isKeyDown, float dt)
{
    const std::vector<LiveParameter>& rows = liveParameterRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const LiveParameter& row = rows[i];
        for (size_t c = 0; c < row.keys.size(); ++c) {
            // c picks both the key pair and the vector's component, so a row can have three pairs
            // at most.
            float& value = current[i][c];
            // Rates are per second whatever the frame rate.
            if (row.change == HeldKeyChange::multiply) {
                // The power makes frames add up: at rate 2, two frames of 0.5 s give 1.41 * 1.41,
                // the same doubling as one of 1 s. With both keys held the factors cancel out.
                if (isKeyDown(row.keys[c].raise))
                    value *= std::pow(row.rate, dt);
                if (isKeyDown(row.keys[c].lower))
                    value *= std::pow(1.0f / row.rate, dt);
            } else {
                if (isKeyDown(row.keys[c].raise))
                    value += row.rate * dt;
                if (isKeyDown(row.keys[c].lower))
                    value -= row.rate * dt;
            }
            // Applied in every frame, held key or not.
            if (row.limits)
                value = limited(value, *row.limits);
        }
    }
}

void ShaderParameterSet::upload() const
{
    const std::vector<LiveParameter>& rows = liveParameterRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const LiveParameter& row = rows[i];
        if (!passDeclares(pass, row.uniform))
            continue;
        const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
        if (row.components == 3)
            parameters->setNamedConstant(row.uniform, current[i]);
        else if (row.sentAsVector != Ogre::Vector3::ZERO)
            parameters->setNamedConstant(row.uniform, current[i].x * row.sentAsVector);
        else
            parameters->setNamedConstant(row.uniform, current[i].x);
    }
}
