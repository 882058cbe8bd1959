#include "export/ThreeExport.h"

#include <Ogre.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "export/ExportFolder.h"
#include "export/ShaderInputs.h"
#include "export/ThreeFiles.h"

namespace {
// glTF's attributes by the names three.js's GLTFLoader gives them.
const std::map<std::string, std::string> threeAttributes = {
    {"POSITION", "position"}, {"NORMAL", "normal"}, {"TANGENT", "tangent"},
    {"TEXCOORD_0", "uv"},     {"TEXCOORD_1", "uv1"}, {"TEXCOORD_2", "uv2"},
};

// The exported shaders' matrices and camera, from the uniforms three.js sets for every object.
struct ThreeUniform {
    const char* exportedName;
    const char* type;
    std::vector<const char*> declarations;
    const char* value;
};
const std::vector<ThreeUniform>& threeUniforms()
{
    static const std::vector<ThreeUniform> rows = {
        {"modelViewProjection", "mat4", {"uniform mat4 projectionMatrix;", "uniform mat4 modelViewMatrix;"},
         "projectionMatrix * modelViewMatrix"},
        {"model", "mat4", {"uniform mat4 modelMatrix;"}, "modelMatrix"},
        {"cameraPositionWorld", "vec4", {"uniform vec3 cameraPosition;"}, "vec4(cameraPosition, 1.0)"},
        {"cameraPositionModel", "vec4", {"uniform mat4 modelMatrix;", "uniform vec3 cameraPosition;"},
         "inverse(modelMatrix) * vec4(cameraPosition, 1.0)"},
    };
    return rows;
}

const ThreeUniform& threeUniform(const std::string& exportedName)
{
    for (const ThreeUniform& row : threeUniforms())
        if (exportedName == row.exportedName)
            return row;
    throw ExportError("three.js has no uniform for the shaders' " + exportedName);
}

// A name declared outside any function: a global, an input, an output or a uniform.
bool declaredGlobally(const std::string& text, const std::string& name)
{
    return std::regex_search(text, std::regex("(^|\\n)(layout\\([^)]*\\) )?((uniform|in|out|const|flat|highp|mediump|lowp) )*\\w+ " +
                                              name + "\\s*[;\\[=]"));
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file)
        throw ExportError("cannot read " + path.string());
    return text.str();
}

std::string stemOf(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    return base.substr(0, base.find_last_of('.'));
}

// The levels below each picture of a texture as the engine holds them: files[level - 1][face].
std::vector<std::vector<std::string>> writeMipLevels(const ExportFolder& folder, const std::string& texture,
                                                     const std::vector<std::string>& faceFiles)
{
    Ogre::TexturePtr held = Ogre::TextureManager::getSingleton().getByName(
        texture, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (!held)
        throw ExportError("the picture " + texture + " is not loaded");
    held->load();
    Ogre::Image image;
    held->convertToImage(image, true);
    std::vector<std::vector<std::string>> levels;
    for (uint32_t level = 1; level <= image.getNumMipmaps(); ++level) {
        std::vector<std::string>& files = levels.emplace_back();
        for (size_t face = 0; face < faceFiles.size(); ++face) {
            const Ogre::PixelBox box = image.getPixelBox(face, level);
            Ogre::Image part(Ogre::PF_BYTE_RGBA, box.getWidth(), box.getHeight());
            Ogre::PixelUtil::bulkPixelConversion(box, part.getPixelBox());
            const std::string file = "three/mips/" + stemOf(faceFiles[face]) + "_" + std::to_string(level) + ".png";
            folder.write(file, part.encode("png")->getAsString());
            files.push_back(file);
        }
    }
    return levels;
}

std::string filterName(const std::string& filtering)
{
    return filtering == "linear" ? "Linear" : "Nearest";
}

// three.js's filter constants for a sampler of description.json.
std::pair<std::string, std::string> threeFilters(const nlohmann::json& sampler)
{
    const nlohmann::json& f = sampler["filtering"];
    const std::string minifying = filterName(f["minifying"]);
    const std::string mip = f["betweenMipLevels"];
    const std::string min = mip == "none" || sampler["mipLevelsBelowPicture"] == 0
                                ? minifying + "Filter"
                                : minifying + "Mipmap" + filterName(mip) + "Filter";
    return {min, filterName(f["magnifying"]) + "Filter"};
}

std::string replaceMarker(std::string text, const std::string& marker, const std::string& replacement)
{
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        throw ExportError("the three.js module has no place for " + marker);
    return text.replace(at, marker.size(), replacement);
}
}

std::string threeShader(const std::string& essl, bool vertex, const nlohmann::json& attributes)
{
    std::string text = std::regex_replace(essl, std::regex("^#version[^\\n]*\\n"), "");
    std::string aliases;
    std::set<std::string> declared;
    const auto declareOnce = [&](const std::string& declaration, const std::string& name) {
        if (declared.count(declaration))
            return std::string();
        if (declaredGlobally(text, name))
            throw ExportError("the shaders already declare '" + name + "', which three.js gives");
        declared.insert(declaration);
        return declaration + "\n";
    };
    if (vertex) {
        for (const nlohmann::json& attribute : attributes) {
            const std::string name = attribute["name"];
            const std::regex declaration("layout\\(location = \\d+\\) in (\\w+) " + name + ";\\n");
            std::smatch match;
            if (!std::regex_search(text, match, declaration))
                continue;
            const auto three = threeAttributes.find(attribute["gltf"].get<std::string>());
            if (three == threeAttributes.end())
                throw ExportError("three.js has no attribute for glTF's " + attribute["gltf"].get<std::string>());
            const std::string type = match[1];
            text = match.prefix().str() + declareOnce("in " + type + " " + three->second + ";", three->second) + type + " " +
                   name + ";\n" + match.suffix().str();
            aliases += "    " + name + " = " + three->second + ";\n";
        }
    }
    for (const RenamedUniform& renamed : renamedUniforms()) {
        const std::string name = renamed.exportedName;
        const std::regex declaration("uniform (\\w+) " + name + ";\\n");
        std::smatch match;
        if (!std::regex_search(text, match, declaration))
            continue;
        const ThreeUniform& three = threeUniform(name);
        std::string declarations;
        for (const char* line : three.declarations) {
            const std::string threeName = std::regex_replace(line, std::regex(".* (\\w+);"), "$1");
            declarations += declareOnce(line, threeName);
        }
        text = match.prefix().str() + declarations + three.type + " " + name + ";\n" + match.suffix().str();
        aliases += "    " + name + " = " + three.value + ";\n";
    }
    const std::regex mainStart("void main\\(\\)\\n\\{\\n");
    std::smatch match;
    if (!std::regex_search(text, match, mainStart))
        throw ExportError("the shader has no main to take three.js's inputs in");
    return match.prefix().str() + match.str() + aliases + match.suffix().str();
}

nlohmann::json threeConventions()
{
    nlohmann::json attributes = nlohmann::json::object();
    for (const auto& [gltf, three] : threeAttributes)
        attributes[gltf] = three;
    nlohmann::json uniforms = nlohmann::json::object();
    for (const ThreeUniform& row : threeUniforms())
        uniforms[row.exportedName] = row.value;
    return {
        {"module", "three/rooms.js: makeRoomMaterial(form) and one function per form; three/example.html uses it"},
        {"material", "RawShaderMaterial with glslVersion THREE.GLSL3"},
        {"versionLine",
         "three.js writes #version 300 es itself and its defines after it: a shader given to it must not begin "
         "with its own #version line (\"#version directive must occur before anything else\")"},
        {"attributes", attributes},
        {"attributeBinding", "by name, not by layout(location): GLTFLoader's names, as in attributes"},
        {"uniformsFromThree", uniforms},
        {"textures",
         "flipY = false, colorSpace = NoColorSpace, premultiplyAlpha = false; renderer.outputColorSpace changes "
         "nothing a RawShaderMaterial writes, the textures' colour space is what matters"},
        {"mipLevels",
         "three.js makes the full chain when it makes mipmaps and has no setting for the last level: the module "
         "gives each texture the program's own levels (three/mips/) as texture.mipmaps with generateMipmaps = "
         "false, and three.js allocates exactly those"},
        {"parameters", "description.json's parameters are arrays, scalars too: the module passes a number for one value"},
    };
}

void exportThree(const ExportFolder& folder, const nlohmann::json& description,
                 const std::map<std::string, std::vector<std::string>>& pictures)
{
    // The levels of each texture, once: the forms share their pictures.
    std::map<std::string, std::vector<std::vector<std::string>>> levelsOfFirstFile;
    const auto levelsOf = [&](const std::vector<std::string>& files) {
        const auto known = levelsOfFirstFile.find(files.front());
        if (known != levelsOfFirstFile.end())
            return known->second;
        for (const auto& [texture, written] : pictures)
            if (written == files)
                return levelsOfFirstFile[files.front()] = writeMipLevels(folder, texture, files);
        throw ExportError("no texture was exported as " + files.front());
    };

    nlohmann::json forms = nlohmann::json::object();
    for (const nlohmann::json& form : description["forms"]) {
        nlohmann::json entry;
        for (const bool vertex : {true, false}) {
            const std::string file = form["files"][vertex ? "vertex glsl es" : "fragment glsl es"];
            entry[vertex ? "vertexShader" : "fragmentShader"] =
                threeShader(fileText(folder.pathOf(file)), vertex, description["attributes"]);
        }
        entry["parameters"] = form["parameters"];
        entry["samplers"] = nlohmann::json::array();
        for (const nlohmann::json& sampler : form["samplers"]) {
            const std::vector<std::string> files = sampler["files"];
            const auto [minFilter, magFilter] = threeFilters(sampler);
            std::vector<std::vector<std::string>> levels = levelsOf(files);
            // The program keeps the levels it states; a picture read back with more keeps those.
            levels.resize(std::min(levels.size(), size_t(sampler["mipLevelsBelowPicture"].get<int>())));
            entry["samplers"].push_back({{"name", sampler["name"]},
                                         {"cube", sampler["type"] == "samplerCube"},
                                         {"files", files},
                                         {"levelsBelow", levels},
                                         {"minFilter", minFilter},
                                         {"magFilter", magFilter},
                                         {"wrap", sampler["addressing"] == "wrap" ? "RepeatWrapping" : "ClampToEdgeWrapping"}});
        }
        forms[form["name"].get<std::string>()] = entry;
    }
    const nlohmann::json exported = {
        {"defaultForm", description["form"]},
        {"formNames", description["formNames"]},
        {"camera", description["programCamera"]},
        {"forms", forms}};
    std::string module = replaceMarker(threeRoomsModule(), "/* the forms, written by the export */ null",
                                       exported.dump(1));
    module += "\n// One function per form, each makeRoomMaterial of its name.\n";
    for (const auto& [name, form] : forms.items())
        module += "export const " + name + " = (options) => makeRoomMaterial('" + name + "', options);\n";
    folder.write("three/rooms.js", module);
    folder.write("three/example.html", threeExamplePage());
}
