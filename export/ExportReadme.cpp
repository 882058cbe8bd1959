#include "export/ExportReadme.h"

std::string exportReadme(const std::string& form)
{
    return "# Rooms for your engine: " + form + "\n\n"
           "Exported by `VantorelDemo --export`. To draw these rooms on `building.glb`:\n\n"
           "1. Load `building.glb` (metres) and keep its attributes POSITION, NORMAL, TANGENT, TEXCOORD_0,\n"
           "   TEXCOORD_1 and TEXCOORD_2 at locations 0, 1, 2, 3, 4 and 5 (the vertex shader's `vertexPosition` ...\n"
           "   `vertexFacadeScale`; TEXCOORD_2 is no picture's coordinates but the facade's scale).\n"
           "2. Pick the shader pair of your language in `shaders/`: `" + form + ".vert.glsl` and `.frag.glsl` (OpenGL 4.2),\n"
           "   `.hlsl` (Direct3D, shader model 5, entry point `main`), `.metal` (entry point `main0`), `.spv` (OpenGL SPIR-V).\n"
           "3. Set the uniforms each shader's first lines list: `modelViewProjection`, `model` and the camera\n"
           "   position in model and world space every frame; the room parameters once, from `description.json`.\n"
           "4. Bind the pictures the header names to the samplers' bindings: PNG files in `textures/`, a cube map\n"
           "   as its six faces `_posx` ... `_negz`; load them with mipmaps, repeat the facade map.\n"
           "5. Draw the building opaque with depth test and back faces culled.\n\n"
           "`rooms/` holds each room on its own (six cube faces per room, each pre-projected picture) for engines\n"
           "that shade one room per cube map. The HLSL and Metal files were translated from SPIR-V by spirv-cross;\n"
           "the HLSL was compiled here by glslang's HLSL front end, the Metal was not compiled (Linux has no Metal\n"
           "compiler).\n";
}
