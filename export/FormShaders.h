#pragma once

#include <map>
#include <string>
#include <vector>

class ExportFolder;

// A form's exported shaders and what they take.
struct ExportedForm {
    std::string material;
    bool followsFacade = false;
    // "vertex glsl", "fragment hlsl" ... to the file's name in the export.
    std::map<std::string, std::string> files;
    // Uniform to its value in use with building.glb, as the shader's header states it.
    std::map<std::string, std::vector<float>> parameters;
    // Each sampler, its binding and the exported pictures it reads.
    struct Sampler {
        std::string name;
        std::string type;
        int binding;
        std::vector<std::string> files; // a cube map's six faces, +x first
        // As the program samples it: "point" or "linear" for minifying, magnifying and
        // between mip levels ("none": no mipmaps), the mip levels below the picture it keeps,
        // and "wrap" or "clamp".
        std::string minifying, magnifying, mip;
        int mipmaps = 0;
        std::string addressing;
    };
    std::vector<Sampler> samplers;
    // HLSL: the constant buffer Globals of each stage ("vertex", "fragment"), the uniforms in
    // the order the translation declares them, with byte offsets from the compiled HLSL.
    struct Constant {
        std::string name;
        std::string type; // float, float3, float4x4 ...
        int offset = 0;
        int arraySize = 0; // 0: not an array
    };
    std::map<std::string, std::vector<Constant>> hlslGlobals;
};

// Writes the material's programs as one self-contained vertex and fragment shader each:
// defines resolved and includes inlined (glslangValidator -E), GLSL 4.20 with plain names,
// then SPIR-V for OpenGL (glslangValidator -G), HLSL (shader model 5), Metal and GLSL ES
// 3.00 (spirv-cross), into shaders/. followsFacade: its rooms are counted in the facade
// coordinates (common/ExtendedCatalogue.h). metresPerUnit converts the object-space wall frequencies
// to rooms per metre of the exported building, and their cut-out distance to metres. The engine must run with the material's
// scripts parsed. Throws ExportError.
ExportedForm exportFormShaders(const std::string& materialName, bool followsFacade, float metresPerUnit,
                               const std::map<std::string, std::vector<std::string>>& textureFiles,
                               const ExportFolder& folder);

// The self-contained GLSL of one stage from the engine's program source (with
// #include lines resolved by readInclude) and its defines; varyingOrder gives the
// locations of the varyings (the vertex stage's order), samplerUnits the binding of a
// sampler the source does not bind itself. Throws ExportError.
struct GlslStage {
    bool vertex;
    std::string source;
    std::string defines; // comma separated, as a .program states them
};
std::string selfContainedGlsl(const GlslStage& stage, const std::map<std::string, std::string>& includes,
                              const std::vector<std::string>& varyingOrder,
                              const std::map<std::string, int>& samplerUnits, const std::string& workDirectory);

// The varyings a stage's self-contained GLSL declares, in order.
std::vector<std::string> declaredVaryings(const std::string& glsl);
