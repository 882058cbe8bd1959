/*
 * Turns one building into a folder that other engines can draw from: the geometry as glTF in
 * metres, the room pictures, every exportable form's shaders, projects or scripts for several
 * engines, and a description.json that ties them together. A building arrives either as a built-in
 * mesh or as an imported one, and both are first brought to the same record with its scale to
 * metres, its way back to the source's coordinates and its orbit. The export then runs in a fixed
 * order, because later steps use what earlier ones return: the map of pictures feeds the shaders,
 * and both feed the description. Everything goes through one folder object, which is committed
 * only after the last file is written.
 */
#include "export/BuildingExport.h"

#include <Ogre.h>
#include <algorithm>
#include <regex>
#include <sstream>
#include <nlohmann/json.hpp>

#include "common/Catalogues.h"
#include "common/ExtendedCatalogue.h"
#include "export/BlenderFiles.h"
#include "export/BuildingGltf.h"
#include "export/ExportFolder.h"
#include "export/ExportPage.h"
#include "export/ExportReadme.h"
#include "export/FacadeTangents.h"
#include "export/FormShaders.h"
#include "export/GodotProject.h"
#include "export/RoomPictures.h"
#include "export/ShaderInputs.h"
#include "export/ThreeExport.h"
#include "model/ImportParts.h"
#include "model/PictureCamera.h"

namespace fs = std::filesystem;

namespace {
// Named here because it comes from neither catalogue that exportedForms reads; it stands first in
// that list.
const char* const fullyTexturedRooms = "VT_DiffuseCube_FullyTexturedRooms";

// As the shaders' headers print them: a float's six significant digits, not its binary tail.
double sixDigits(float value)
{
    // A fresh stream prints six significant digits, and stod reads that shortened text back as a
    // double. Widened directly, 0.1f would appear in the JSON as 0.10000000149011612; this way it
    // is 0.1. Large values are rounded too: 1234567 comes back as 1234570.
    std::ostringstream text;
    text << value;
    return std::stod(text.str());
}

// What a user's engine must match to draw what the program draws.
nlohmann::json conventions()
{
    // The braces become a JSON object only because each element is a pair that starts with a
    // string. An entry of any other shape would make nlohmann::json build an array of the whole
    // list instead.
    return {
        {"pictureRows",
         "the first row of each PNG is v = 0 of the shaders' texture coordinates (OpenGL's t = 0), a cube map's faces "
         "as OpenGL's cube map takes them: upload the rows as stored, unflipped (WebGL: UNPACK_FLIP_Y_WEBGL false; "
         "three.js: texture.flipY = false, or the rooms come out upside down)"},
        {"colourSpace",
         "the pictures hold display values, and the program uses them as plain numbers: no sRGB decoding when it "
         "samples them, no sRGB encoding when it writes its result. Load them as linear RGBA8 (not SRGB8_ALPHA8; "
         "three.js: texture.colorSpace = NoColorSpace) and draw into a target without sRGB encoding (three.js: "
         "renderer.outputColorSpace = LinearSRGBColorSpace). Decoded as sRGB without encoding the output they come "
         "out darker"},
        {"alpha", "straight, not premultiplied"},
        {"space", "metres, y up, right-handed; front faces wind counter-clockwise seen from outside"},
        {"glslMatrices",
         "GLSL, GLSL ES and SPIR-V: column vectors, gl_Position = modelViewProjection * vec4(position, 1.0); "
         "modelViewProjection = projection * view * model, model = world from model space. Upload each mat4 "
         "column-major (glUniformMatrix4fv with transpose false; three.js Matrix4.elements as they are)"},
        {"hlslMatrices",
         "HLSL: the same matrices with the same bytes; the translation multiplies mul(vector, matrix) and the "
         "matrices are declared row_major in the constant buffer Globals, which makes them take OpenGL's "
         "column-major bytes"},
        {"hlslConstantBuffer",
         "the uniforms, plain globals in spirv-cross's translation, are gathered in cbuffer Globals : register(b0) "
         "in the order the translation declares them, with packoffsets by HLSL's packing rules (hlslGlobals per "
         "form: byte offsets as glslang's HLSL front end compiles the buffer)"},
        {"clipSpace",
         "the shaders only multiply by modelViewProjection: give them the projection of your API (z from -w to w "
         "for OpenGL and WebGL, 0 to w for Direct3D, Metal and Vulkan)"},
    };
}

// The camera of the program's own picture of this building (render_building), in metres.
nlohmann::json programCamera(const BuildingToExport& building)
{
    // The orbit and the clip distances are in the building's own units, while building.glb is in
    // metres. Eye, target, near and far are therefore all multiplied by the same factor, which
    // leaves the picture unchanged; the field of view is an angle and stays as it is.
    const float metres = building.metresPerUnit;
    const Ogre::Vector3 target = building.orbitTarget * metres;
    const Ogre::Vector3 eye = pictureEye(building.orbitTarget, building.orbitRadius) * metres;
    return {{"eye", {sixDigits(eye.x), sixDigits(eye.y), sixDigits(eye.z)}},
            {"target", {sixDigits(target.x), sixDigits(target.y), sixDigits(target.z)}},
            {"fieldOfViewYDegrees", pictureFieldOfViewDegrees},
            {"near", sixDigits(pictureNearClip * metres)},
            {"far", sixDigits(pictureFarClip * metres)},
            {"background", {sixDigits(pictureBackground[0]), sixDigits(pictureBackground[1]), sixDigits(pictureBackground[2])}},
            {"orientation",
             "turned by the shortest arc from -z (the camera's forward) to target - eye, so rolled, not upright: "
             "three.js camera.quaternion.setFromUnitVectors(new Vector3(0, 0, -1), direction); an upright y-up "
             "look-at shows the building turned and differs from the program's picture"}};
}

// Gathers what the earlier export steps returned into one JSON tree. The forms and pictures must
// already have been exported, since their file names are taken from those results; the caller adds
// the engines' sections afterwards. The key order in the file does not follow the order of
// assignment here, because nlohmann::json keeps its objects sorted by key.
nlohmann::json describe(const BuildingToExport& building, const std::string& chosenForm, const std::string& roomSet,
                        const std::vector<ExportedForm>& forms,
                        const std::map<std::string, std::vector<std::string>>& pictures)
{
    nlohmann::json description;
    description["building"] = {{"file", "building.glb"},
                               {"from", building.name},
                               {"rooms", building.roomsText},
                               {"triangles", building.geometry.triangleCount()},
                               {"unit", "metre"},
                               {"facadeCoordinates", "TEXCOORD_1"},
                               {"tangents", "TANGENT, w the handedness"},
                               {"facadeScale", "TEXCOORD_2: units of u and of v per metre along TANGENT and the bitangent"},
                               {"fromSource",
                                {{"scale", sixDigits(building.sourceScale)},
                                 {"offset",
                                  {sixDigits(building.sourceOffset.x), sixDigits(building.sourceOffset.y),
                                   sixDigits(building.sourceOffset.z)}},
                                 {"rule",
                                  "exported = source * scale + offset, in metres, where source is a position as its "
                                  "file holds it (node transforms applied); source = (exported - offset) / scale "
                                  "puts it back"}}}};
    description["conventions"] = conventions();
    description["programCamera"] = programCamera(building);
    // The vertex shaders' inputs, each at its location from a glTF attribute, as the rows say.
    nlohmann::json attributes = nlohmann::json::array();
    // The location and the glTF attribute are read out of the rows' prose: a meaning containing
    // "location 3, glTF TEXCOORD_1" gives location 3 and gltf TEXCOORD_1. A row without that
    // wording is silently left out of the attributes, so rephrasing the table changes
    // description.json.
    const std::regex where("location (\\d+), glTF (\\w+)");
    for (const ShaderInputRow& row : vertexAttributeRows()) {
        // The match points into row.meaning, so its groups are copied out while the row is still
        // at hand.
        std::smatch match;
        if (std::regex_search(row.meaning, match, where))
            attributes.push_back({{"name", row.name}, {"type", row.type}, {"location", std::stoi(match[1])},
                                  {"gltf", match[2].str()}});
    }
    description["attributes"] = attributes;
    // The chosen form is only a recommendation to the reader: formNames and forms still hold all
    // of them.
    description["form"] = chosenForm;
    description["formNames"] = exportedForms();
    description["roomSet"] = roomSet;
    description["godot"] = {
        {"project", "godot/project.godot (Godot 3, GLES3), godot/README.md"},
        {"attributes", {{"TEXCOORD_0", "UV"}, {"TEXCOORD_1", "UV2"}, {"TEXCOORD_2", "COLOR.xy (godot/building.glb's COLOR_0)"},
                        {"TANGENT", "TANGENT, the handedness from BINORMAL"}, {"NORMAL", "NORMAL"}}},
        {"meshCompression", "off (meshes/compress=false): it rounds UV2 by up to 4 cm"},
        {"output", "get_viewport().keep_3d_linear = true: GLES3 encodes its 3D output to sRGB otherwise"},
        {"pictures", "no filter flag, lossless, no sRGB, no alpha border fixing, use_nearest_mipmap_filter; cube maps "
                     "from the six faces with their mip levels made (Image.generate_mipmaps)"},
        {"shaders", "godot/shaders/<form>.shader (Godot 3) and godot/godot4/<form>.gdshader, translated from the "
                    "SPIR-V: no #version, no precision, no structs, uint() for unsigned literals"},
        {"camera", "the program's picture: target the bounds' middle, eye target + (0.7, 0.25, 0.65) * 1.1 * 2.2 * "
                   "half the bounds' diagonal, 45 degrees high, turned the shortest way from -z"}};
    // Started as an object, because a default json is null and an empty map would be written as
    // null instead of {}. The other objects and arrays here are started the same way for the same
    // reason.
    nlohmann::json pictureFiles = nlohmann::json::object();
    for (const auto& [texture, files] : pictures)
        pictureFiles[texture] = files;
    description["pictures"] = pictureFiles;
    nlohmann::json formList = nlohmann::json::array();
    for (const ExportedForm& form : forms) {
        nlohmann::json entry;
        entry["name"] = form.material;
        entry["rooms"] = form.followsFacade ? "following the facade" : "object space";
        entry["files"] = form.files;
        nlohmann::json parameters = nlohmann::json::object();
        for (const auto& [name, values] : form.parameters) {
            // The first push_back turns the missing entry into an array, so even a single float is
            // written as a list, such as [0.6]. A parameter with no values gets no entry at all.
            for (float value : values)
                parameters[name].push_back(sixDigits(value));
        }
        entry["parameters"] = parameters;
        nlohmann::json samplers = nlohmann::json::array();
        for (const ExportedForm::Sampler& sampler : form.samplers)
            samplers.push_back({{"name", sampler.name},
                                {"type", sampler.type},
                                {"binding", sampler.binding},
                                {"files", sampler.files},
                                {"filtering",
                                 {{"minifying", sampler.minifying},
                                  {"magnifying", sampler.magnifying},
                                  {"betweenMipLevels", sampler.mip}}},
                                {"mipLevelsBelowPicture", sampler.mipmaps},
                                {"addressing", sampler.addressing}});
        entry["samplers"] = samplers;
        nlohmann::json globals = nlohmann::json::object();
        for (const auto& [stage, constants] : form.hlslGlobals) {
            // Assigned before the loop so that a stage without constants is still listed, with an
            // empty array.
            globals[stage] = nlohmann::json::array();
            for (const ExportedForm::Constant& constant : constants) {
                nlohmann::json row = {{"name", constant.name}, {"type", constant.type}, {"offset", constant.offset}};
                // A constant that is not an array has no arraySize key, so a reader must take the
                // missing key as a plain constant.
                if (constant.arraySize)
                    row["arraySize"] = constant.arraySize;
                globals[stage].push_back(row);
            }
        }
        entry["hlslGlobals"] = globals;
        formList.push_back(entry);
    }
    description["forms"] = formList;
    return description;
}

// Whether a form's rooms follow the facade, by the flag in its row; being listed is not enough. A
// name outside these rows, such as the fully textured form or one of the extended catalogue,
// counts as object space unless a row here has it too.
bool followsFacade(const std::string& form)
{
    for (const MaterialEntry& row : followingFacadeMaterialRows())
        if (row.materialName == form)
            return row.followsFacade;
    return false;
}

// Sums the sizes of the regular files at every depth; directories themselves add nothing. The
// count is added to files, not assigned, so the caller's number must start at zero.
std::uintmax_t folderBytes(const fs::path& folder, int& files)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
            ++files;
        }
    }
    return bytes;
}
}

BuildingToExport builtInBuilding(const std::string& meshName)
{
    // With the group autodetected the mesh is found by its name alone. Ogre's resource groups must
    // be set up before this call.
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().load(meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // The geometry is read back from the loaded mesh. Without facade coordinates there would be
    // nothing to fill TEXCOORD_1 or to derive the tangents and facade scales from, so such a mesh
    // is refused here.
    RawModel raw = readOgreMesh(*mesh);
    if (!raw.hasFacadeCoordinates)
        throw ExportError(meshName + " has no facade coordinates to export");
    // The frequency is the number of rooms along one mesh unit, so a unit is that many room widths
    // long: 3 rooms to the unit at 4 m each would make it 12 m.
    const float metresPerUnit = defaultRoomWidthMetres * defaultRoomFrequencies.x;
    // Orbited as a building of one's own would be, round the middle of its bounds.
    Ogre::AxisAlignedBox bounds;
    // The box starts empty and the first merge makes it that one point, so the origin does not
    // count unless the mesh reaches it.
    for (const Ogre::Vector3& p : raw.geometry.positions)
        bounds.merge(p);
    // Half the diagonal is the radius of the sphere through the box's corners. A box of 2 by 4 by
    // 4 has a diagonal of 6, hence a radius of 3, which orbitPerRadius then scales.
    const float orbitRadius = orbitPerRadius * 0.5f * bounds.getSize().length();
    // The values go in by position, so they must keep the order of BuildingToExport's fields.
    // metresPerUnit stands twice: once to scale the geometry and once as the source scale, since
    // the mesh's own units are the source here and the offset is zero. The geometry is moved out,
    // so raw must not be read after this.
    return {meshName,
            std::move(raw.geometry),
            metresPerUnit,
            "the built-in mesh's facade coordinates",
            metresPerUnit,
            Ogre::Vector3::ZERO,
            bounds.getCenter(),
            orbitRadius};
}

// The geometry is copied, so the imported building stays usable. Both source values take the
// factor to metres: with placedScale 0.5, placedOffset 2 and 10 metres per unit, a file coordinate
// of 4 is placed at 4 and exported at 40, and the combined rule 4 * 5 + 20 gives the same. The
// orbit stays in placed units, which programCamera converts.
BuildingToExport importedBuilding(const ImportedBuilding& building)
{
    // placed = file * placedScale + placedOffset, and the export is the placed geometry in metres.
    return {building.fileName,       building.geometry,
            building.metresPerUnit,  building.roomsText,
            building.placedScale * building.metresPerUnit, building.placedOffset * building.metresPerUnit,
            building.orbitTarget,    building.orbitRadius};
}

// The one list behind the check of the chosen form, the pictures, the shaders and formNames, so a
// row added to either catalogue is exported without a change here. Names are not checked for
// duplicates: one found in both catalogues would be exported twice.
std::vector<std::string> exportedForms()
{
    std::vector<std::string> forms = {fullyTexturedRooms};
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        forms.push_back(row.materialName);
    for (const MaterialEntry& row : followingFacadeMaterialRows())
        forms.push_back(row.materialName);
    return forms;
}

// Writes every form whatever chosenForm is; that name only goes to the parts that single one out,
// such as the description, the Godot project and the readme. Failures leave as exceptions, and the
// summary is returned only after the commit.
ExportSummary exportBuilding(const BuildingToExport& building, const std::string& chosenForm, const fs::path& target,
                             const std::string& roomSet)
{
    const std::vector<std::string> forms = exportedForms();
    // Checked before the folder object exists, so a mistyped form ends the export before anything
    // is written.
    if (std::find(forms.begin(), forms.end(), chosenForm) == forms.end())
        throw ExportError("'" + chosenForm + "' is not a form the export holds");
    ExportFolder folder(target);
    folder.write("building.glb",
                 buildingGlb(building.geometry, facadeTangents(building.geometry),
                             facadeScales(building.geometry, building.metresPerUnit), building.metresPerUnit));
    // Needed before the shaders, whose export takes this map; the description and the three.js
    // files use the same one.
    const std::map<std::string, std::vector<std::string>> pictures = exportRoomPictures(forms, folder);
    std::vector<ExportedForm> shaders;
    for (const std::string& form : forms)
        shaders.push_back(exportFormShaders(form, followsFacade(form), building.metresPerUnit, pictures, folder));
    exportGodotProject(building, chosenForm, shaders, folder);
    nlohmann::json description = describe(building, chosenForm, roomSet, shaders, pictures);
    // The first use of "engines" creates that object. Both sections must be in place before the
    // dump below, and before exportThree receives the description.
    description["engines"]["three.js"] = threeConventions();
    description["engines"]["blender"] = blenderConventions();
    // A file name need not be UTF-8: its stray bytes become U+FFFD.
    folder.write("description.json",
                 description.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    exportThree(folder, description, pictures);
    folder.write("blender/rooms.py", blenderRoomsScript());
    folder.write("README.md", exportReadme(building, chosenForm, shaders));
    folder.write("view.html", exportPage());
    ExportSummary summary;
    // Measured after the last write, so that the totals cover every file above, and before the
    // commit, while the folder object's own path is still the place written to.
    summary.bytes = folderBytes(folder.pathOf(""), summary.files);
    // Kept last: an exception from any step above skips it, and a partial export is never
    // committed.
    folder.commit();
    return summary;
}
