#pragma once

#include <string>
#include <vector>

// What an exported shader's header tells about each input, one row per name: the vertex
// attributes (with their glTF attribute), the uniforms and the samplers.
struct ShaderInputRow {
    std::string name;
    std::string type;
    std::string meaning; // with the unit and the range where it has one
    // An object-space form's value is in the program's units, the export in metres: it is
    // multiplied by metres per unit to this power (-1: per unit of length, 1: a length).
    int powerOfLength = 0;
};

const std::vector<ShaderInputRow>& vertexAttributeRows();
const std::vector<ShaderInputRow>& uniformRows();
// What a sampler holds; for roomMap it depends on the form (its sampler type says which).
std::string samplerMeaning(const std::string& sampler, const std::string& type, const std::string& form);

// The engine's names for the matrices and the camera, and the plain ones the exported
// shaders take instead.
struct RenamedUniform {
    const char* engineName;
    const char* exportedName;
};
const std::vector<RenamedUniform>& renamedUniforms();
