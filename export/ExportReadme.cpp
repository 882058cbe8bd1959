#include "export/ExportReadme.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "export/BuildingExport.h"
#include "export/FormShaders.h"

namespace {
std::string globalsTable(const ExportedForm& form)
{
    std::ostringstream out;
    for (const char* stage : {"vertex", "fragment"}) {
        const auto constants = form.hlslGlobals.find(stage);
        if (constants == form.hlslGlobals.end())
            continue;
        out << "\n" << stage << " shader:\n\n| offset | type | name |\n| --- | --- | --- |\n";
        for (const ExportedForm::Constant& constant : constants->second)
            out << "| " << constant.offset << " | " << constant.type
                << (constant.arraySize ? "[" + std::to_string(constant.arraySize) + "]" : "") << " | `"
                << constant.name << "` |\n";
    }
    return out.str();
}

// Each picture once, as the forms' samplers give it: the facts description.json holds per sampler.
std::string samplingTable(const std::vector<ExportedForm>& forms)
{
    std::ostringstream out;
    out << "| picture | mip levels below it | filtering: minifying, magnifying, between levels | addressing |\n"
           "| --- | --- | --- | --- |\n";
    std::set<std::string> listed;
    for (const ExportedForm& form : forms) {
        for (const ExportedForm::Sampler& sampler : form.samplers) {
            if (!listed.insert(sampler.files.front()).second)
                continue;
            out << "| `" << sampler.files.front() << "`" << (sampler.files.size() > 1 ? " (and its other faces)" : "")
                << " | " << sampler.mipmaps << " | " << sampler.minifying << ", " << sampler.magnifying << ", "
                << sampler.mip << " | " << sampler.addressing << " |\n";
        }
    }
    return out.str();
}
}

std::string exportReadme(const BuildingToExport& building, const std::string& form,
                         const std::vector<ExportedForm>& forms)
{
    std::ostringstream out;
    out << "# Rooms for your engine: " << form << "\n\n"
        << "Exported by `VantorelDemo --export` from " << building.name << ". `description.json` holds every fact\n"
           "below in a form a program can read.\n\n"
           "## See it first\n\n"
           "Serve this folder with any local web server and open the page: `python3 -m http.server` here, then\n"
           "http://localhost:8000/view.html. It draws `building.glb` with the GLSL ES shaders of the form you pick,\n"
           "in WebGL 2, with nothing from the network; drag to turn the camera, wheel to come closer. Its source is\n"
           "a short example of everything below.\n\n"
           "## Wiring a form into an engine that draws glTF\n\n"
           "1. Load `building.glb` (metres, y up) and keep its attributes POSITION, NORMAL, TANGENT, TEXCOORD_0,\n"
           "   TEXCOORD_1 and TEXCOORD_2 at locations 0, 1, 2, 3, 4 and 5 (the vertex shader's `vertexPosition` ...\n"
           "   `vertexFacadeScale`; TEXCOORD_2 is no picture's coordinates but the facade's scale).\n"
           "2. Pick the shader pair of your language in `shaders/`: `" << form << ".vert.glsl` and `.frag.glsl`\n"
           "   (OpenGL 4.2), `.essl` (GLSL ES 3.00: WebGL 2, OpenGL ES 3), `.hlsl` (Direct3D, shader model 5, entry\n"
           "   point `main`), `.metal` (entry point `main0`), `.spv` (OpenGL SPIR-V).\n"
           "3. Set the uniforms each shader's first lines list: `modelViewProjection`, `model` and the camera\n"
           "   position in model and world space every frame; the room parameters once, from `description.json`.\n"
           "4. Bind the pictures the header names to the samplers' bindings (GLSL ES has no bindings: set each\n"
           "   sampler uniform to its binding's texture unit): PNG files in `textures/`, a cube map as its six\n"
           "   faces `_posx` ... `_negz`. Filter, repeat and mipmap them as `description.json` says per sampler\n"
           "   (the table under \"Pictures\" below).\n"
           "5. Draw the building opaque with depth test and back faces culled (front faces wind counter-clockwise).\n\n"
           "## Pictures: which way up, which colour space, which mip levels\n\n"
           "- **Rows:** the first row of each PNG is v = 0 of the shaders' texture coordinates (OpenGL's t = 0);\n"
           "  a cube map's faces are as OpenGL's cube map takes them. Upload the rows as stored, unflipped:\n"
           "  WebGL `UNPACK_FLIP_Y_WEBGL` false, three.js `texture.flipY = false`. Flipped, the rooms come out\n"
           "  upside down.\n"
           "- **Colour space:** the pictures hold display values and the program uses them as plain numbers: it\n"
           "  neither decodes them from sRGB when it samples them nor encodes its result to sRGB. Load them as\n"
           "  linear RGBA8, not SRGB8_ALPHA8 (three.js `texture.colorSpace = THREE.NoColorSpace`), and draw into a\n"
           "  target without sRGB encoding (three.js `renderer.outputColorSpace = THREE.LinearSRGBColorSpace`).\n"
           "  Decoded as sRGB and written without encoding, they come out darker. Alpha is straight.\n"
           "- **Mip levels:** the program keeps the levels below each picture that the table gives (each sampler's\n"
           "  `mipLevelsBelowPicture` in `description.json`), and filters as it says: minifying, magnifying,\n"
           "  between levels. The shaders read the facade and the pre-projected pictures with steps of their\n"
           "  own, the cube maps and layers at a level of their own, never past the program's last level: a\n"
           "  longer chain, the full one included, draws them the same. The room atlas is read with steps that\n"
           "  do not jump where a room's planes meet: a full chain differs only on planes seen at a grazing\n"
           "  angle.\n\n"
        << samplingTable(forms) << "\n"
           "## Where the building went\n\n"
           "`building.glb` holds the building in metres, placed as the program places it, not where its source\n"
           "had it. A position of the source (its file's coordinates, node transforms applied) maps to the export by\n\n"
           "    exported = source * " << building.sourceScale << " + (" << building.sourceOffset.x << ", "
        << building.sourceOffset.y << ", " << building.sourceOffset.z << ")\n\n"
           "(`building.fromSource` in `description.json`); `source = (exported - offset) / scale` puts it back.\n\n"
           "## Matrices\n\n"
           "- GLSL, GLSL ES and SPIR-V take column vectors: `gl_Position = modelViewProjection * vec4(position, 1.0)`,\n"
           "  with `modelViewProjection = projection * view * model` and `model` from model to world space. Upload\n"
           "  each `mat4` column-major, as OpenGL keeps it (`glUniformMatrix4fv` with transpose false; three.js's\n"
           "  `Matrix4.elements` as they are).\n"
           "- The HLSL takes the same bytes: the translation multiplies `mul(vector, matrix)` and the matrices\n"
           "  are declared `row_major` in its constant buffer, which makes them read OpenGL's column-major bytes\n"
           "  as the right matrix. (A DirectXMath `world * view * projection` in row-vector form has those bytes\n"
           "  too: upload it as it is, not transposed.)\n"
           "- The shaders only multiply: give them your API's projection (z from -w to w for OpenGL and WebGL, 0 to\n"
           "  w for Direct3D, Metal and Vulkan).\n\n"
           "## HLSL: the constant buffer\n\n"
           "spirv-cross translates the uniforms to plain globals, which Direct3D's compilers gather in `$Globals`\n"
           "by HLSL's packing and glslang like a GLSL block. So the export gathers them itself, in the order the\n"
           "translation declares them (not the order of the header's list), in `cbuffer Globals : register(b0)`,\n"
           "each with its `packoffset`: every compiler lays it out alike. The offsets are those glslang's HLSL\n"
           "front end gives the buffer, read back from its SPIR-V by spirv-cross; every form's are in its\n"
           "`.hlsl` header and in `description.json` (`hlslGlobals`). For " << form << ":\n";
    const auto chosen = std::find_if(forms.begin(), forms.end(), [&](const ExportedForm& f) { return f.material == form; });
    if (chosen != forms.end())
        out << globalsTable(*chosen);
    out << "\n## The forms\n\n"
           "Every form is here (`--export-form` only picks the one this README and the page lead with):\n\n";
    for (const ExportedForm& f : forms)
        out << "- `" << f.material << "`: rooms " << (f.followsFacade ? "following the facade" : "in object space")
            << "\n";
    out << "\n`rooms/` holds each room on its own (six cube faces per room, each pre-projected picture) for engines\n"
           "that shade one room per cube map. The HLSL, Metal and GLSL ES files were translated from SPIR-V by\n"
           "spirv-cross (the GLSL ES with its default precision raised to highp); the HLSL and GLSL ES were compiled\n"
           "here by glslang, the Metal was not compiled (Linux has no Metal compiler).\n";
    return out.str();
}
