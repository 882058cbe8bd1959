/*
 * Composes the export's README as one Markdown string; nothing is written to disk here. Most of it
 * is fixed prose put into a single stream in reading order, with the building's placing, its
 * camera and the chosen form's name spliced in. The two helpers turn the forms' records into
 * tables: samplingTable goes over all the forms, globalsTable over the chosen one alone. Because
 * the sections simply follow each other, each piece has to leave the line breaks that the next
 * one's Markdown relies on.
 */
#include "export/ExportReadme.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "export/BuildingExport.h"
#include "export/FormShaders.h"
#include "model/PictureCamera.h"

namespace {
// Lists one form's HLSL constants as a table per shader stage, with the offsets as the form's
// record holds them; nothing is computed or sorted here. A form without recorded constants gives
// an empty string.
std::string globalsTable(const ExportedForm& form)
{
    std::ostringstream out;
    // The keys are looked up in this order, so the vertex table comes first however hlslGlobals
    // orders them. The same words serve as the tables' captions, so they must stay the keys that
    // hlslGlobals is filled with.
    for (const char* stage : {"vertex", "fragment"}) {
        const auto constants = form.hlslGlobals.find(stage);
        // A stage with no entry gets no caption and no empty table.
        if (constants == form.hlslGlobals.end())
            continue;
        // The leading line break closes what stands before: the paragraph that ends in a colon for
        // the first stage, the previous table for the second. Without it the caption would be
        // taken for one more row of that table.
        out << "\n" << stage << " shader:\n\n| offset | type | name |\n| --- | --- | --- |\n";
        // An arraySize of 0 marks a constant that is no array: a float4 with arraySize 3 is listed
        // as float4[3], one with 0 as plain float4.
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
    // Shared by all the forms, not made anew for each, so a picture that several forms sample is
    // listed once, with the settings of the first form that has it.
    std::set<std::string> listed;
    for (const ExportedForm& form : forms) {
        for (const ExportedForm::Sampler& sampler : form.samplers) {
            // A picture is known by its first file, so each sampler must name at least one:
            // front() on an empty list is undefined. insert() reports false in second when the
            // name was there already, so one call both tests and records it.
            if (!listed.insert(sampler.files.front()).second)
                continue;
            // More than one file means a cube map. Its faces share one sampler and so one row,
            // named after the first face; the other faces are only mentioned.
            out << "| `" << sampler.files.front() << "`" << (sampler.files.size() > 1 ? " (and its other faces)" : "")
                << " | " << sampler.mipmaps << " | " << sampler.minifying << ", " << sampler.magnifying << ", "
                << sampler.mip << " | " << sampler.addressing << " |\n";
        }
    }
    return out.str();
}
}

// form is just a name here: it is printed into the title and the shader file names as it stands,
// and compared with the forms' material names only when the HLSL table is due. forms has to be the
// full set that was exported, since the text tells the reader that every form is there.
std::string exportReadme(const BuildingToExport& building, const std::string& form,
                         const std::vector<ExportedForm>& forms)
{
    // pictureEye works in the building's units, as orbitTarget and orbitRadius do, and its result
    // is then brought to metres. Eye and target need the same factor that buildingGlb gives the
    // positions, or the printed camera would not fit the exported mesh: with 3 metres per unit, a
    // target 2 units up is printed as 6.
    const Ogre::Vector3 eye = pictureEye(building.orbitTarget, building.orbitRadius) * building.metresPerUnit;
    const Ogre::Vector3 target = building.orbitTarget * building.metresPerUnit;
    // Numbers go out in the stream's default format, six significant digits: 12.345678 is printed
    // as 12.3457.
    std::ostringstream out;
    // One statement runs from the title to the end of the HLSL section. Neighbouring literals are
    // joined as they stand, so each line of text needs its own line break. Folder names, attribute
    // locations and uniform names are fixed words here: a change to them elsewhere must be
    // repeated in this text. The placing is spliced in as numbers: with sourceScale 0.01 and
    // sourceOffset (0, 1.5, 0), the source's (100, 200, 0) is exported as (1, 3.5, 0), and (3.5 -
    // 1.5) / 0.01 gives back 200. The last words, ending in a colon, lead into the table that
    // follows.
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
    // The name must equal a form's material exactly. The table has to be added right here, between
    // the sentence that announces it and the camera's section.
    const auto chosen = std::find_if(forms.begin(), forms.end(), [&](const ExportedForm& f) { return f.material == form; });
    // With an unknown name find_if returns end(), which must not be dereferenced; the README is
    // then made without the table.
    if (chosen != forms.end())
        out << globalsTable(*chosen);
    // Eye and target are the metres worked out above, while the 45 degrees and the background are
    // fixed text that has to follow the program's camera by hand. The table of attributes rests on
    // how buildingGlb stores them. A facade v of 0.25 is stored as 0.75, and Blender's importer
    // turns it back to 0.25. The facade's scale is stored unturned, so the same importer makes 0.8
    // of a scale.y of 0.2, and 1 - scale.y is needed to undo that. In three.js the values arrive
    // as stored.
    out << "\n## The camera of the program's pictures\n\n"
           "To hold your engine to the program, draw the building from the camera of the program's own picture of it\n"
           "(`programCamera` in `description.json`, metres): eye at ("
        << eye[0] << ", " << eye[1] << ", " << eye[2] << "), looking at (" << target[0] << ", " << target[1] << ", "
        << target[2] << "), 45 degrees\n"
           "from top to bottom, near and far as stated, background (0.16, 0.17, 0.19) as plain numbers. The program\n"
           "turns its camera by the shortest arc from -z to the view direction, so it is rolled: an engine's upright\n"
           "look-at shows the building turned (three.js: `camera.quaternion.setFromUnitVectors(new THREE.Vector3(0, 0,\n"
           "-1), direction)`, as `programCamera()` in `three/rooms.js` does).\n\n"
           "## Engines: what each needs\n\n"
           "| | the shaders' input | three.js (GLTFLoader) | Blender (glTF importer) |\n"
           "| --- | --- | --- | --- |\n"
           "| POSITION | `vertexPosition` | `position` | the mesh |\n"
           "| NORMAL | `vertexNormal` | `normal` | the mesh (split normals) |\n"
           "| TANGENT | `vertexTangent` | `tangent` | not kept: rebuilt by MikkTSpace, up to 45 degrees off at corners |\n"
           "| TEXCOORD_0 | `vertexTextureCoordinates` | `uv` | `UVMap`, v turned |\n"
           "| TEXCOORD_1 | `vertexFacadeCoordinates` | `uv1` | `UVMap.001`, v turned |\n"
           "| TEXCOORD_2 | `vertexFacadeScale` | `uv2` | `UVMap.002`, v turned: (scale.x, 1 - scale.y) |\n\n"
           "- **three.js** (npm `three`): `three/rooms.js` is an ES module that imports `three` by its bare name and\n"
           "  makes a `RawShaderMaterial` per form, `await makeRoomMaterial(name)` or the function named after the\n"
           "  form; `three/example.html` loads `building.glb` with `GLTFLoader` and draws it from the program's camera.\n"
           "  Run `npm install three` in this folder (the page's import map points at `../node_modules/three`), serve\n"
           "  the folder and open `http://localhost:8000/three/example.html`. What three.js needs, and the module\n"
           "  does: the `.essl` text without its `#version 300 es` line (three.js writes that itself, ahead of its\n"
           "  own defines) and `glslVersion: THREE.GLSL3`; attributes by GLTFLoader's names (three.js binds by name,\n"
           "  not by location); the matrices and camera from three.js's own `projectionMatrix`, `modelViewMatrix`,\n"
           "  `modelMatrix` and `cameraPosition`; textures with `flipY = false` and `colorSpace = NoColorSpace`\n"
           "  (`renderer.outputColorSpace` changes nothing a raw shader writes: set it to `LinearSRGBColorSpace` for\n"
           "  the background only); and the program's mip levels: three.js makes a full chain and has no setting for\n"
           "  the last level, so the module gives it the program's own levels (`three/mips/`) as `texture.mipmaps`\n"
           "  with `generateMipmaps = false`. Every parameter in `description.json` is an array, one value too.\n"
           "- **Blender** (Debian's 3.4.1): `blender -b --factory-startup --python-exit-code 1 -P blender/rooms.py --\n"
           "  --render DIR` (or Run Script in Blender's text editor) imports `building.glb`, makes a node material for\n"
           "  the fully textured rooms, the cube-map rooms and the night rooms following the facade, and sets the\n"
           "  program's camera and background; `--render` draws each into `DIR/<form>.png`, `--engine BLENDER_EEVEE`\n"
           "  with EEVEE. The other forms are not carried. What Blender needs, and the script does: `numpy.bool =\n"
           "  bool` before Debian's glTF importer runs; `--python-exit-code 1`, or Blender exits 0 after an error;\n"
           "  the facade's frame from `UVMap.001` on each face (Blender drops the file's tangents and builds its own,\n"
           "  up to 45 degrees off at corners) and the scale from `UVMap.002` (v turned: 1 - scale.y); pictures as\n"
           "  Non-Color, rows as GL reads them; emission only and the view transform Raw for plain numbers; each\n"
           "  texel from the program's level in `three/mips/`, chosen from the program's camera's pixels (Cycles\n"
           "  has no mip levels, EEVEE its own full chain).\n";
    // Nothing of the building is spliced in here, so this section reads the same in every export.
    // The COLOR_0 it speaks of is what buildingGlb adds when scaleAsColour is set: scale.x and
    // scale.y in the first two components, hence `COLOR.xy`, then 0 and 1. The camera is given as
    // a formula, where the section before prints the finished numbers; both describe the same
    // camera, so a change to pictureEye has to be carried into this text.
    out << "\n## Godot\n\n"
           "`godot/` is a Godot 3 project (tested with 3.2.3, GLES3) that opens this building with every form:\n"
           "`godot3 --path godot --editor`, see `godot/README.md`. What Godot needs, which it does there:\n\n"
           "- Godot 3 keeps two texture-coordinate sets (UV, UV2) and drops TEXCOORD_2: `godot/building.glb`\n"
           "  also carries the facade's scale as COLOR_0 (floats), which the shaders read as `COLOR.xy`;\n"
           "  TANGENT's handedness is read back from BINORMAL.\n"
           "- The import's mesh compression must be off (`meshes/compress=false`): it rounds UV2 to half floats,\n"
           "  up to 4 cm on the facade.\n"
           "- GLES3 encodes its 3D output to sRGB: `get_viewport().keep_3d_linear = true`.\n"
           "- The pictures imported without the filter flag, lossless, without sRGB and alpha-border fixing,\n"
           "  with `rendering/quality/filters/use_nearest_mipmap_filter`; cube maps made in GDScript from the six\n"
           "  faces, each given its mip levels (`Image.generate_mipmaps`), as Godot makes none for a cube map.\n"
           "- Godot's shading language has no `#version`, no precision, no structs (3.2), no `u` suffix and no\n"
           "  `^=`: the shaders are translated from the SPIR-V (inlined, structs split) at export; a level the\n"
           "  shader picks is held to the program's mip levels, as Godot has no TEXTURE_MAX_LEVEL.\n"
           "- The program's own pictures are taken from `target + (0.7, 0.25, 0.65) * 1.1 * 2.2 * half the\n"
           "  bounds' diagonal`, 45 degrees high, the camera turned the shortest way from -z onto the target\n"
           "  (OGRE's lookAt, no fixed yaw axis): the scene's camera.\n"
           "- `godot/godot4/` holds the same shaders for Godot 4 (`.gdshader`, samplers' filtering as hints),\n"
           "  compiled here by Godot 4.6's WebAssembly build, not drawn.\n";
    // The text ends in an empty line so that the items added next start a list of their own.
    out << "\n## The forms\n\n"
           "Every form is here (`--export-form` only picks the one this README and the page lead with):\n\n";
    // The items keep the order of forms and do not mark the chosen one. The wording goes by the
    // followsFacade flag, not by the ending of the form's name.
    for (const ExportedForm& f : forms)
        out << "- `" << f.material << "`: rooms " << (f.followsFacade ? "following the facade" : "in object space")
            << "\n";
    // The leading line break ends the list: without an empty line Markdown would draw this
    // paragraph into the last item.
    out << "\n`rooms/` holds each room on its own (six cube faces per room, each pre-projected picture) for engines\n"
           "that shade one room per cube map. The HLSL, Metal and GLSL ES files were translated from SPIR-V by\n"
           "spirv-cross (the GLSL ES with its default precision raised to highp); the HLSL and GLSL ES were compiled\n"
           "here by glslang, the Metal was not compiled (Linux has no Metal compiler).\n";
    return out.str();
}
