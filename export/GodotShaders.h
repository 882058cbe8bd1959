#pragma once

#include <string>

struct ExportedForm;

// A form's shaders in Godot's shading language, made from its exported SPIR-V: every
// function inlined and every struct split into its members (spirv-opt; Godot 3.2 has no
// structs), written back as GLSL ES by spirv-cross, then its inputs renamed to Godot's
// built-ins (TEXCOORD_0 UV, TEXCOORD_1 UV2, the facade's scale COLOR, as Godot 3 keeps two
// coordinate sets), the two stages put into one spatial shader with render_mode unshaded,
// and the parameters written as the uniforms' defaults. Godot transforms the vertex
// itself, as modelViewProjection would.
enum class GodotVersion { three, four };
// vertexSpirv and fragmentSpirv are the form's exported modules; workFile a path the
// tools may write beside them and that is removed again. Throws ExportError.
std::string godotShader(const ExportedForm& form, const std::string& vertexSpirv, const std::string& fragmentSpirv,
                        const std::string& workFile, GodotVersion version);
