#pragma once

#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

class ExportFolder;

// One stage's GLSL ES text as three.js's RawShaderMaterial takes it (glslVersion GLSL3):
// without the #version line, which three.js writes itself ahead of its defines; the vertex
// attributes declared by three.js's names for glTF's attributes and the matrices and the
// camera taken from three.js's own uniforms, each kept under the exported shader's name by
// an assignment at the start of main, so the body is as exported. attributes are
// description.json's (name and glTF attribute). Throws ExportError when a name three.js
// gives is already declared in the text.
std::string threeShader(const std::string& essl, bool vertex, const nlohmann::json& attributes);

// What three.js needs beyond the general conventions, for description.json.
nlohmann::json threeConventions();

// Writes three/: rooms.js, an ES module that makes a RawShaderMaterial per form from the
// forms' GLSL ES shaders (as written into the folder), their parameters and their pictures;
// mips/, the mip levels the program keeps below each picture, read back from the engine;
// and example.html, which draws building.glb with it. description is description.json's
// content; pictures maps each texture to its exported files. The engine must run.
void exportThree(const ExportFolder& folder, const nlohmann::json& description,
                 const std::map<std::string, std::vector<std::string>>& pictures);
