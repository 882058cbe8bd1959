#include "export/GodotProject.h"

#include <Ogre.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "export/BuildingGltf.h"
#include "export/ExportFolder.h"
#include "export/FacadeTangents.h"
#include "export/FormShaders.h"
#include "export/GodotShaders.h"

namespace {
// The program's own picture of a building (render_building): from the front right, a little
// above its middle, 45 degrees high, its clip planes in program units.
const Ogre::Vector3 pictureEyeDirection(0.7f, 0.25f, 0.65f);
// pictureEyeDirection is not of unit length (about 0.987), so the eye stands about 0.987 * 1.1 =
// 1.086 orbit radii from the target. Normalising the direction would move the camera.
const float pictureEyeDistance = 1.1f; // of the orbit's radius
// cameraNode multiplies both by metresPerUnit, as the project is in metres: at 10 metres per unit
// they become 0.1 and 2000.
const float pictureNear = 0.01f, pictureFar = 200.0f;
// The program's background, as the picture renderer clears it.
const Ogre::ColourValue pictureBackground(0.16f, 0.17f, 0.19f);

// Binary mode keeps a picture's bytes unchanged on every platform. A file that cannot be opened
// gives an empty string, not an exception.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
// whole. "textures/wall.png" gives "wall.png". Only the forward slash separates.
std::string baseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// Nine significant digits are enough to read the same float back. The default stream format drops
// trailing zeros, so 1.0 is written as 1 and 0.1f as 0.100000001.
std::string number(double value)
{
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

// How the program samples a picture, as Godot 3's texture flags hold it: without the filter
// flag the pictures are read nearest (and, with use_nearest_mipmap_filter, from the nearest
// mip level), as the program's point minification reads them.
struct PictureUse {
    // Set for a picture that is a face of a cube map. The three flags below then stay false, as
    // the flags of the finished cube are set in rooms.gd.
    bool cube = false;
    bool filter = false;
    bool mipmaps = false;
    bool repeat = false;
};

// Returns the .import file that belongs beside one picture. Godot reads its parameters when it
// first imports the picture, so they have to be there before the project is opened.
std::string textureImport(const PictureUse& use)
{
    // Lossless, no sRGB, no alpha border fixing: the shaders take the numbers as stored.
    std::ostringstream out;
    // detect_3d is off because Godot would otherwise import the picture again with filtering,
    // mipmaps and repeat once it sees it used in 3D, undoing the flags above it.
    out << "[remap]\n\nimporter=\"texture\"\ntype=\"StreamTexture\"\n\n[params]\n\n"
        << "compress/mode=0\n"
        << "flags/repeat=" << (use.repeat ? 1 : 0) << "\n"
        << "flags/filter=" << (use.filter ? "true" : "false") << "\n"
        << "flags/mipmaps=" << (use.mipmaps ? "true" : "false") << "\n"
        << "flags/anisotropic=false\nflags/srgb=0\nprocess/fix_alpha_border=false\nprocess/premult_alpha=false\n"
        << "process/invert_color=false\nstream=false\nsize_limit=0\ndetect_3d=false\n";
    return out.str();
}

// Compression is off because it would round the texture coordinates from which the shaders work
// out the rooms. Tangents are ensured since the vertex stage reads TANGENT and BINORMAL.
const char* const glbImport = "[remap]\n\nimporter=\"scene\"\ntype=\"PackedScene\"\n\n[params]\n\n"
                              "nodes/root_type=\"Spatial\"\nnodes/root_name=\"Building\"\nnodes/root_scale=1.0\n"
                              "materials/location=1\nmaterials/storage=1\n"
                              "meshes/compress=false\nmeshes/ensure_tangents=true\nmeshes/storage=0\n"
                              "meshes/light_baking=0\nanimation/import=false\n";

// The main scene's path must match the file that exportGodotProject writes. The nearest mipmap
// filter is a setting of the whole project, and it completes the pictures' missing filter flag.
// The background's red of 0.16 is written as about 0.437, its sRGB encoding.
std::string projectFile(const std::string& name)
{
    std::ostringstream out;
    // keep_3d_linear (rooms.gd) makes the clear colour linear: given encoded, it comes out as the program's.
    const auto encoded = [](float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; };
    out << "; Godot 3 project, exported by VantorelDemo --export.\n\nconfig_version=4\n\n"
        << "[application]\n\nconfig/name=\"" << name << " with Vantorel rooms\"\n"
        << "run/main_scene=\"res://building.tscn\"\n\n"
        << "[display]\n\nwindow/size/width=800\nwindow/size/height=600\n\n"
        << "[rendering]\n\nquality/driver/driver_name=\"GLES3\"\n"
        << "quality/filters/use_nearest_mipmap_filter=true\n"
        << "environment/default_clear_color=Color( " << number(encoded(pictureBackground.r)) << ", "
        << number(encoded(pictureBackground.g)) << ", " << number(encoded(pictureBackground.b)) << ", 1 )\n";
    return out.str();
}

// The camera as the program's picture has it: OGRE's lookAt without a fixed yaw axis, the
// shortest turn from -z onto the view.
std::string cameraNode(const BuildingToExport& building)
{
    // The box starts empty and takes its first point as its extent, so the building needs at least
    // one position. Scaling the points here puts the centre, radius and eye in metres.
    Ogre::AxisAlignedBox bounds;
    for (const Ogre::Vector3& p : building.geometry.positions)
        bounds.merge(p * building.metresPerUnit);
    const Ogre::Vector3 target = bounds.getCenter();
    // The radius is half the box's diagonal times orbitPerRadius. A box of 6 by 8 by 24 metres has
    // a diagonal of 26 and gives 13 * orbitPerRadius.
    const float radius = orbitPerRadius * 0.5f * bounds.getSize().length();
    const Ogre::Vector3 eye = target + pictureEyeDirection * radius * pictureEyeDistance;
    Ogre::Matrix3 basis;
    // A Godot camera looks along its own -z, as OGRE's does, so the same rotation serves both.
    // getRotationTo expects directions, hence the normalised view vector.
    Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo((target - eye).normalisedCopy()).ToRotationMatrix(basis);
    std::ostringstream out;
    // A Transform in a scene file is the basis row by row, nine numbers, and then the origin.
    // Writing the columns first would give the inverse rotation.
    out << "[node name=\"Camera\" type=\"Camera\" parent=\".\"]\ntransform = Transform( ";
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out << number(basis[row][column]) << ", ";
    out << number(eye.x) << ", " << number(eye.y) << ", " << number(eye.z) << " )\n"
        << "current = true\nfov = 45.0\nnear = " << number(pictureNear * building.metresPerUnit)
        << "\nfar = " << number(pictureFar * building.metresPerUnit) << "\n";
    return out.str();
}

std::string materialResource(const ExportedForm& form)
{
    std::vector<std::pair<std::string, std::string>> textures; // sampler, file
    // Only the first file of a flat sampler is used, so its list must not be empty.
    for (const ExportedForm::Sampler& sampler : form.samplers)
        if (sampler.type == "sampler2D")
            textures.emplace_back(sampler.name, baseName(sampler.files.front()));
    std::ostringstream out;
    // load_steps counts the external resources and the material itself: the pictures, plus one
    // shader, plus one. Two pictures give 4.
    out << "[gd_resource type=\"ShaderMaterial\" load_steps=" << textures.size() + 2 << " format=2]\n\n"
        << "[ext_resource path=\"res://shaders/" << form.material << ".shader\" type=\"Shader\" id=1]\n";
    // The shader has id 1, so picture i gets i + 2. The loop below uses the same sum, and both
    // must change together.
    for (size_t i = 0; i < textures.size(); ++i)
        out << "[ext_resource path=\"res://textures/" << textures[i].second << "\" type=\"Texture\" id=" << i + 2
            << "]\n";
    out << "\n[resource]\n\nshader = ExtResource( 1 )\n";
    for (size_t i = 0; i < textures.size(); ++i)
        out << "shader_param/" << textures[i].first << " = ExtResource( " << i + 2 << " )\n";
    return out.str();
}

// Names a and b give "a", "b" with the quotes, and an empty list gives an empty string. Quotes
// inside a name are not escaped.
std::string quotedList(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// The script on the scene's root: the form shown, and the cube maps, which Godot 3 cannot
// import from six pictures.
std::string roomsScript(const std::vector<ExportedForm>& forms)
{
    // The list fills the inspector's choice, and its first name is the script's default, so at
    // least one form is needed. The scene file overrides that default with the chosen form.
    std::vector<std::string> names;
    for (const ExportedForm& form : forms)
        names.push_back(form.material);
    std::ostringstream out;
    out << "tool\nextends Spatial\n"
           "# Shows the building with one form of rooms (exported by VantorelDemo --export). The\n"
           "# cube maps are made here from their six faces, as Godot 3 imports no cube map.\n\n"
           "export(String, " << quotedList(names) << ") var form = \"" << names.front() << "\" setget show_form\n\n"
           "# Each form's cube-map samplers: the six faces (+x -x +y -y +z -z) and whether they are filtered.\n"
           "const CUBE_MAPS = {\n";
    for (const ExportedForm& form : forms) {
        // A form without cube maps still gets an entry, an empty dictionary, because show_form
        // looks up CUBE_MAPS[name] for whichever form is chosen.
        out << "\t\"" << form.material << "\": {";
        bool first = true;
        for (const ExportedForm::Sampler& sampler : form.samplers) {
            if (sampler.type != "samplerCube")
                continue;
            // The faces keep the sampler's order, +x first. The script pairs them by index with
            // SIDES, so sorting them would turn the rooms' walls around.
            std::vector<std::string> files;
            for (const std::string& file : sampler.files)
                files.push_back("res://textures/" + baseName(file));
            // Each entry is a pair: the list of six faces, then the filter flag. cube_map in the
            // script takes them as its two arguments.
            out << (first ? "" : ", ") << "\"" << sampler.name << "\": [[" << quotedList(files) << "], "
                << (sampler.minifying == "linear" ? "true" : "false") << "]";
            first = false;
        }
        out << "},\n";
    }
    // The setter can run while the scene is still loading, so show_form only stores the name until
    // the node is in the tree, and _ready calls it again. Inside the script, form = name does not
    // call the setter, so it does not recurse. cube_map keeps each finished cube under its faces
    // and filter flag, so forms with the same cube share it and switching back builds nothing
    // anew.
    out << "}\n"
           "# Godot's cube sides as OpenGL's faces +x -x +y -y +z -z.\n"
           "const SIDES = [CubeMap.SIDE_RIGHT, CubeMap.SIDE_LEFT, CubeMap.SIDE_TOP, CubeMap.SIDE_BOTTOM, "
           "CubeMap.SIDE_BACK, CubeMap.SIDE_FRONT]\n"
           "var cubes = {}\n\n"
           "func _ready():\n"
           "\tif not Engine.editor_hint:\n"
           "\t\t# GLES3 encodes its 3D output to sRGB; the rooms' numbers are display values already.\n"
           "\t\tget_viewport().keep_3d_linear = true\n"
           "\tshow_form(form)\n\n"
           "func cube_map(faces, filtered):\n"
           "\tvar key = str(faces) + str(filtered)\n"
           "\tif not cubes.has(key):\n"
           "\t\tvar cube = CubeMap.new()\n"
           "\t\tcube.flags = CubeMap.FLAG_MIPMAPS | (CubeMap.FLAG_FILTER if filtered else 0)\n"
           "\t\tfor i in range(6):\n"
           "\t\t\t# Godot 3 makes no mip levels for a cube map given one level: made here.\n"
           "\t\t\tvar face = load(faces[i]).get_data()\n"
           "\t\t\tface.generate_mipmaps()\n"
           "\t\t\tcube.set_side(SIDES[i], face)\n"
           "\t\tcubes[key] = cube\n"
           "\treturn cubes[key]\n\n"
           "func show_form(name):\n"
           "\tform = name\n"
           "\tif not is_inside_tree():\n"
           "\t\treturn\n"
           "\tvar material = load(\"res://materials/%s.tres\" % name)\n"
           "\tfor sampler in CUBE_MAPS[name]:\n"
           "\t\tvar cube = CUBE_MAPS[name][sampler]\n"
           "\t\tmaterial.set_shader_param(sampler, cube_map(cube[0], cube[1]))\n"
           "\tfor mesh in meshes_under($Building):\n"
           "\t\tmesh.material_override = material\n\n"
           "func meshes_under(node):\n"
           "\tvar found = [node] if node is MeshInstance else []\n"
           "\tfor child in node.get_children():\n"
           "\t\tfound += meshes_under(child)\n"
           "\treturn found\n";
    return out.str();
}

// load_steps is the two external resources plus the scene. The instance must be called Building
// and sit directly under the root, because the script reaches it as $Building.
std::string sceneFile(const BuildingToExport& building, const std::string& form)
{
    std::ostringstream out;
    out << "[gd_scene load_steps=3 format=2]\n\n"
        << "[ext_resource path=\"res://rooms.gd\" type=\"Script\" id=1]\n"
        << "[ext_resource path=\"res://building.glb\" type=\"PackedScene\" id=2]\n\n"
        << "[node name=\"Rooms\" type=\"Spatial\"]\nscript = ExtResource( 1 )\nform = \"" << form << "\"\n\n"
        << "[node name=\"Building\" parent=\".\" instance=ExtResource( 2 )]\n\n"
        << cameraNode(building);
    return out.str();
}

// Apart from the name and the number of forms the text is fixed. It describes settings made in the
// other functions, such as import flags, keep_3d_linear and file places, so a change there needs
// one here.
std::string readme(const BuildingToExport& building, const std::vector<ExportedForm>& forms)
{
    std::ostringstream out;
    out << "# " << building.name << " with its rooms, in Godot\n\n"
        << "A Godot 3 project (made and tested with Godot 3.2.3, GLES3). Open it with `godot3 --path .\n"
           "--editor` (or Godot's project list: Import, this folder's `project.godot`), let it import, and\n"
           "run it (F5): it shows the building from where the program takes its own picture. Pick the form in\n"
           "the inspector of the root node `Rooms` (`form`), or in `building.tscn`.\n\n"
           "- `shaders/<form>.shader`: one spatial shader per form, `render_mode unshaded`, translated at export\n"
           "  from the same SPIR-V as the other languages; its parameters are the uniforms' defaults.\n"
           "- `materials/<form>.tres`: its ShaderMaterial with the flat pictures; `rooms.gd` adds the cube maps.\n"
           "- `building.glb`: the export's building with the facade's scale (TEXCOORD_2) also in COLOR_0, as\n"
           "  Godot 3 keeps only two texture-coordinate sets; `building.glb.import` turns mesh compression off\n"
           "  (it would round the facade coordinates by up to 4 cm).\n"
           "- `textures/`: the pictures, imported lossless, without sRGB, without the filter flag (with\n"
           "  `use_nearest_mipmap_filter` the program's nearest sampling) and with mipmaps where the program\n"
           "  has them.\n"
           "- `rooms.gd` sets `keep_3d_linear`: GLES3 would encode the output to sRGB, and the rooms' numbers\n"
           "  are display values already.\n"
           "- `godot4/<form>.gdshader`: the same shaders for Godot 4, with the samplers' filtering and repeat\n"
           "  as hints; they read the facade's scale from COLOR too, so use this `building.glb` there as well.\n"
           "  The program's tests compile them with Godot 4.6 (its WebAssembly build); they do not draw them.\n\n"
           "All " << forms.size() << " forms are here; Godot 3 carries every one of them.\n";
    return out.str();
}
}

void exportGodotProject(const BuildingToExport& building, const std::string& chosenForm,
                        const std::vector<ExportedForm>& forms, const ExportFolder& folder)
{
    // This building is written separately from the export's own, as the shaders read the facade's
    // scale from COLOR.xy.
    folder.write("godot/building.glb",
                 buildingGlb(building.geometry, facadeTangents(building.geometry),
                             facadeScales(building.geometry, building.metresPerUnit), building.metresPerUnit, true));
    folder.write("godot/building.glb.import", glbImport);

    // Keyed by the file's path, so a picture shared by several samplers or forms is copied once.
    // Each visit sets all of its fields again, and the last sampler visited decides the import
    // flags.
    std::map<std::string, PictureUse> uses;
    for (const ExportedForm& form : forms) {
        for (const ExportedForm::Sampler& sampler : form.samplers) {
            for (const std::string& file : sampler.files) {
                PictureUse& use = uses[file];
                // Must be set first, since the three flags below depend on it.
                use.cube = sampler.type == "samplerCube";
                // A cube map's faces are read as images; its flags are rooms.gd's.
                use.filter = !use.cube && sampler.minifying == "linear";
                use.mipmaps = !use.cube && sampler.mip != "none";
                use.repeat = !use.cube && sampler.addressing == "wrap";
            }
        }
    }
    // Folders are dropped, so all pictures land side by side and their base names must differ.
    // Each import file must carry its picture's full name plus .import for Godot to find it.
    for (const auto& [file, use] : uses) {
        folder.write("godot/textures/" + baseName(file), fileText(folder.pathOf(file).string()));
        folder.write("godot/textures/" + baseName(file) + ".import", textureImport(use));
    }

    // The tools put their work files here before the first shader is written, so the folder must
    // exist by now.
    std::filesystem::create_directories(folder.pathOf("godot/shaders"));
    // One work path serves every form and stage, which holds only because they are translated one
    // after another.
    const std::string work = folder.pathOf("godot/shaders/translating").string();
    for (const ExportedForm& form : forms) {
        // at() throws std::out_of_range when the form has no such module.
        const std::string vertex = folder.pathOf(form.files.at("vertex spirv")).string();
        const std::string fragment = folder.pathOf(form.files.at("fragment spirv")).string();
        folder.write("godot/shaders/" + form.material + ".shader",
                     godotShader(form, vertex, fragment, work, GodotVersion::three));
        folder.write("godot/godot4/" + form.material + ".gdshader",
                     godotShader(form, vertex, fragment, work, GodotVersion::four));
        folder.write("godot/materials/" + form.material + ".tres", materialResource(form));
    }
    folder.write("godot/rooms.gd", roomsScript(forms));
    // chosenForm must be the material name of one of the forms, as the script uses it as a key of
    // CUBE_MAPS and as the name of a .tres file.
    folder.write("godot/building.tscn", sceneFile(building, chosenForm));
    folder.write("godot/project.godot", projectFile(building.name));
    folder.write("godot/README.md", readme(building, forms));
}
