/*
 * Turns the programs of one engine material into shader files that stand alone, in GLSL, GLSL ES,
 * SPIR-V, HLSL and Metal. The pass first gives up its parameter values and sampler units. Each
 * stage's source then has its includes inlined and its defines resolved by glslangValidator, and
 * is rewritten from the engine's old built-in names to core GLSL. The vertex stage goes first,
 * because the order of its varyings fixes the locations the fragment stage must use. The finished
 * GLSL is compiled to SPIR-V, from which spirv-cross makes the other languages, and the HLSL is
 * compiled once more to read back its constant offsets.
 */
#include "export/FormShaders.h"

#include <Ogre.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/ParameterPass.h"
#include "export/ExportFolder.h"
#include "export/ShaderInputs.h"
#include "export/ShaderTools.h"

namespace fs = std::filesystem;

namespace {
// In 4.20 layout(binding = N) is part of the core language, which is why rewriteStage can drop the
// 420pack extension line and still write bindings.
const char* const glslVersion = "#version 420 core";

// One row per engine built-in that becomes a declared vertex input. The replacement is a whole
// expression and not just a name: gl_Vertex is a vec4, so the three stored components are widened
// with 1.0. Locations 2 and 5 are absent from the table because rewriteStage declares them itself
// when a program uses the tangent.
struct Attribute {
    const char* builtIn; // as the engine's programs read it
    const char* replacement;
    const char* name;
    const char* type;
    int location;
};
// Locations as vertexAttributeRows() states them.
const Attribute attributes[] = {
    {"gl_Vertex", "vec4(vertexPosition, 1.0)", "vertexPosition", "vec3", 0},
    {"gl_Normal", "vertexNormal", "vertexNormal", "vec3", 1},
    // glTF stores v as 1 - v (buildingGlb): turned back, so v runs up the facade again.
    {"gl_MultiTexCoord0", "vec4(vertexTextureCoordinates.x, 1.0 - vertexTextureCoordinates.y, 0.0, 1.0)",
     "vertexTextureCoordinates", "vec2", 3},
    {"gl_MultiTexCoord1", "vec4(vertexFacadeCoordinates.x, 1.0 - vertexFacadeCoordinates.y, 0.0, 1.0)",
     "vertexFacadeCoordinates", "vec2", 4},
};

// Replaces whole words only, so renaming tangent leaves vertexTangent alone. The word goes into a
// regular expression and the replacement into a format string, so neither may hold characters that
// are special there, such as a dollar sign in the replacement.
std::string replaceWord(const std::string& text, const std::string& word, const std::string& replacement)
{
    return std::regex_replace(text, std::regex("\\b" + word + "\\b"), replacement);
}

// Puts each included text where its #include line stood. The map must hold the name exactly as the
// line writes it, which is how includesOf keys it. Inserted text is copied as it is and not
// searched for further includes.
std::string inlineIncludes(const std::string& source, const std::map<std::string, std::string>& includes)
{
    std::istringstream lines(source);
    std::ostringstream out;
    const std::regex include("^\\s*#include\\s+\"([^\"]+)\".*$");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, include)) {
            const auto found = includes.find(match[1]);
            if (found == includes.end())
                throw ExportError("the program includes " + match[1].str() + ", which was not found");
            out << found->second << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

// The preprocessor leaves tokens spaced ("c . x") and blank lines where comments and
// directives were: tightened for reading.
std::string tidy(const std::string& text)
{
    // Turns "colour . rgb" into "colour.rgb". The character before the dot must be a word
    // character or a closing bracket, and the one after it a letter or underscore, so numbers are
    // not joined.
    std::string out = std::regex_replace(text, std::regex("([\\w)]) \\. ([A-Za-z_])"), "$1.$2");
    // A run of blank lines shrinks to one. The match ends at the last newline of the run, so the
    // next line keeps its indentation.
    out = std::regex_replace(out, std::regex("\\n(\\s*\\n)+"), "\n\n");
    return out;
}

// Works on preprocessed text, in an order that matters: names are replaced first, then varyings
// get locations, then samplers get bindings, and tidy comes last. The patterns therefore allow for
// the space the preprocessor may leave before a semicolon. For the vertex stage varyingOrder is
// ignored and its own declarations set the order.
std::string rewriteStage(std::string text, bool vertex, const std::vector<std::string>& varyingOrder,
                         const std::map<std::string, int>& samplerUnits)
{
    // The old version line has to go because a new one is put in front at the end, and GLSL
    // accepts it only before everything else.
    text = std::regex_replace(text, std::regex("#version[^\\n]*\\n"), "");
    text = std::regex_replace(text, std::regex("#extension GL_ARB_shading_language_420pack[^\\n]*\\n"), "");
    for (const RenamedUniform& rename : renamedUniforms())
        text = replaceWord(text, rename.engineName, rename.exportedName);
    std::string declarations;
    if (vertex) {
        // glTF's tangent is unit length with its handedness in w; the facade's scale comes in
        // TEXCOORD_2. The program's tangent carries in w the units of v per unit of u along
        // the bitangent, with the handedness: the same, rebuilt from the two.
        if (std::regex_search(text, std::regex("\\btangent\\b"))) {
            // The declaration is removed before the word is replaced; otherwise it would survive
            // as an attribute named facadeTangent beside the local variable of that name.
            text = std::regex_replace(text, std::regex("attribute vec4 tangent;\\n"), "");
            text = replaceWord(text, "tangent", "facadeTangent");
            // Rebuilds the engine's tangent at the top of main, which must open with its brace at
            // the end of a line for the pattern to match. With a handedness of -1 and a scale of
            // (0.5, 0.25), w becomes -1 * 0.25 / 0.5 = -0.5. The max keeps the division defined
            // where the scale is 0 because the coordinates give no direction.
            text = std::regex_replace(text, std::regex("void main\\(\\)\\s*\\{\\n"),
                                      "void main()\n{\n    vec4 facadeTangent = vec4(vertexTangent.xyz, vertexTangent.w * "
                                      "vertexFacadeScale.y / max(vertexFacadeScale.x, 1.0e-20));\n");
            declarations += "layout(location = 2) in vec4 vertexTangent;\n";
            declarations += "layout(location = 5) in vec2 vertexFacadeScale;\n";
        }
        // Inputs are declared only when the program mentions them, so the mesh need not supply
        // attributes the shader does not read. header() later finds them by the form these
        // declarations have.
        for (const Attribute& attribute : attributes) {
            if (text.find(attribute.builtIn) == std::string::npos)
                continue;
            text = replaceWord(text, attribute.builtIn, attribute.replacement);
            declarations += "layout(location = " + std::to_string(attribute.location) + ") in " + attribute.type + " " +
                            attribute.name + ";\n";
        }
    } else {
        // Core GLSL has no gl_FragColor, texture2D or textureCube. The output becomes a declared
        // variable, and the overloaded texture() picks the kind of lookup from the sampler's type.
        text = replaceWord(text, "gl_FragColor", "fragmentColour");
        declarations += "layout(location = 0) out vec4 fragmentColour;\n";
        text = replaceWord(text, "texture2D", "texture");
        text = replaceWord(text, "textureCube", "texture");
    }
    // Varyings at the vertex stage's locations.
    const std::vector<std::string> order = vertex ? declaredVaryings(text) : varyingOrder;
    // Two alternatives cover a declaration with and without a space before the semicolon. The type
    // and name land in groups 1 and 2 or in groups 3 and 4, so the loop has to ask which pair
    // matched.
    const std::regex varying("varying (\\w+) (\\w+) ;|varying (\\w+) (\\w+);");
    std::string rewritten;
    std::sregex_iterator end;
    size_t last = 0;
    // The iterator points into text, so the result is built in a second string and text is
    // replaced only after the loop. last marks the end of what has been copied so far.
    for (std::sregex_iterator it(text.begin(), text.end(), varying); it != end; ++it) {
        const std::smatch& m = *it;
        const std::string type = m[1].matched ? m[1].str() : m[3].str();
        const std::string name = m[2].matched ? m[2].str() : m[4].str();
        const auto at = std::find(order.begin(), order.end(), name);
        if (at == order.end())
            throw ExportError("the fragment program reads '" + name + "', which the vertex program does not write");
        rewritten += text.substr(last, size_t(m.position()) - last);
        // The location is the varying's place in the vertex stage's order. If that order is
        // position, normal, uv, a fragment program that declares only uv still gets location 2,
        // and the two stages meet even though one declares fewer.
        rewritten += "layout(location = " + std::to_string(at - order.begin()) + ") " +
                     (vertex ? "out " : "in ") + type + " " + name + ";";
        last = size_t(m.position() + m.length());
    }
    rewritten += text.substr(last);
    text = rewritten;
    // Samplers the source leaves to the engine get the unit the material gives them.
    for (const auto& [sampler, unit] : samplerUnits)
        text = std::regex_replace(text, std::regex("(^|\\n)uniform (sampler\\w+) " + sampler + " ?;"),
                                  "$1layout(binding = " + std::to_string(unit) + ") uniform $2 " + sampler + ";");
    // The declarations follow the version line directly, ahead of the program's text, since GLSL
    // needs a name declared before it is used.
    return std::string(glslVersion) + "\n" + declarations + tidy(text);
}
}

// Lists varying names in the order of their declaration; rewriteStage uses the index in this list
// as the location. Only scalar, vector or matrix declarations of a single name match, not arrays
// or lists of names.
std::vector<std::string> declaredVaryings(const std::string& glsl)
{
    std::vector<std::string> names;
    const std::regex varying("varying \\w+ (\\w+) ?;");
    for (std::sregex_iterator it(glsl.begin(), glsl.end(), varying), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// Returns one stage as GLSL with no include or define left. The work directory must exist already,
// and the scratch file has the same name on every call for a stage, so calls sharing a directory
// must not overlap.
std::string selfContainedGlsl(const GlslStage& stage, const std::map<std::string, std::string>& includes,
                              const std::vector<std::string>& varyingOrder,
                              const std::map<std::string, int>& samplerUnits, const std::string& workDirectory)
{
    // glslangValidator takes the stage from the file's extension, hence .vert and .frag.
    const fs::path input = fs::path(workDirectory) / (stage.vertex ? "stage.vert" : "stage.frag");
    {
        std::ofstream file(input, std::ios::binary);
        file << inlineIncludes(stage.source, includes);
        if (!file)
            throw ExportError("cannot write " + input.string());
    }
    // With -E the tool only preprocesses and prints the result, so the branches the defines rule
    // out disappear from the exported source.
    std::vector<std::string> arguments = {"glslangValidator", "-E"};
    std::istringstream defines(stage.defines);
    for (std::string define; std::getline(defines, define, ',');) {
        // Trims blanks around each define, so "A=1, B" gives -DA=1 and -DB. For an entry of blanks
        // alone both searches return npos: the first erase empties the string, the second erases
        // from 0, and the empty entry is then skipped.
        define.erase(0, define.find_first_not_of(" \t"));
        define.erase(define.find_last_not_of(" \t") + 1);
        if (!define.empty())
            arguments.push_back("-D" + define);
    }
    arguments.push_back(input.string());
    const ToolRun run = runTool(arguments);
    // Removed before the status is checked, so a failed run does not leave the scratch file in the
    // export. Only the first line of the tool's output goes into the error, which keeps the
    // message to one line.
    fs::remove(input);
    if (run.status != 0)
        throw ExportError("resolving the program's defines failed: " + run.output.substr(0, run.output.find('\n')));
    return rewriteStage(run.output, stage.vertex, varyingOrder, samplerUnits);
}

namespace {
// A null program and one that is not high-level both make the cast give null, and both are refused
// here. The returned pointer owns nothing; the pass keeps the program alive.
Ogre::HighLevelGpuProgram* highLevel(const Ogre::GpuProgramPtr& program, const std::string& material)
{
    auto* glsl = dynamic_cast<Ogre::HighLevelGpuProgram*>(program.get());
    if (!glsl)
        throw ExportError("the material " + material + " has no GLSL program to export");
    return glsl;
}

std::string resourceText(const std::string& name, const std::string& group)
{
    return Ogre::ResourceGroupManager::getSingleton().openResource(name, group)->getAsString();
}

// Collects every text inlineIncludes may ask for. The pattern here is looser, as it also matches
// an #include that does not begin its line, so the map can hold more than is used but covers each
// line the other pattern accepts.
std::map<std::string, std::string> includesOf(const std::string& source, const std::string& group)
{
    std::map<std::string, std::string> includes;
    const std::regex include("#include\\s+\"([^\"]+)\"");
    for (std::sregex_iterator it(source.begin(), source.end(), include), end; it != end; ++it)
        includes[(*it)[1]] = resourceText((*it)[1], group);
    return includes;
}

// The header block: where it came from and every input it takes.
std::string header(const ExportedForm& form, bool vertex, const std::string& glsl)
{
    std::ostringstream out;
    out << "// " << form.material << ", " << (vertex ? "vertex" : "fragment")
        << " shader, exported by VantorelDemo --export.\n"
        << "// Rooms " << (form.followsFacade ? "counted along the facade (TEXCOORD_1 and TANGENT)"
                                               : "counted along the model's own axes")
        << ". Inputs:\n";
    if (vertex) {
        for (const ShaderInputRow& row : vertexAttributeRows())
            if (glsl.find(" " + row.name + ";") != std::string::npos)
                out << "//   in " << row.type << " " << row.name << ": " << row.meaning << "\n";
    }
    // uniformRows describes more than one program, so a row is printed only if this stage's text
    // declares the uniform, as a plain value or an array. The default comes from form.parameters,
    // which exportFormShaders fills from the fragment program's constants.
    for (const ShaderInputRow& row : uniformRows()) {
        if (!std::regex_search(glsl, std::regex("uniform \\w+ " + row.name + " ?(\\[\\d+\\])? ?;")))
            continue;
        out << "//   uniform " << row.type << " " << row.name << ": " << row.meaning;
        const auto value = form.parameters.find(row.name);
        if (value != form.parameters.end()) {
            out << "; default with building.glb:";
            for (float v : value->second)
                out << " " << v;
        }
        out << "\n";
    }
    // Needs the sampler's type and a non-empty file list, so both must be set before header() is
    // called. A picture of several files is shown by its first and last name.
    for (const ExportedForm::Sampler& sampler : form.samplers) {
        if (glsl.find(" " + sampler.name + ";") == std::string::npos)
            continue;
        out << "//   uniform " << sampler.type << " " << sampler.name << " (binding " << sampler.binding
            << "): " << samplerMeaning(sampler.name, sampler.type, form.material) << "; "
            << (sampler.files.size() == 1 ? "file " + sampler.files.front()
                                          : "files " + sampler.files.front() + " ... " + sampler.files.back())
            << "\n";
    }
    out << "// No define, include or engine name is left: the same source runs as it is.\n";
    return out.str();
}

const char* const hlslNote =
    "// HLSL, shader model 5.0, translated by spirv-cross; entry point main. A vertex input at location N\n"
    "// is semantic TEXCOORDN, a sampler at binding N is texture register tN with sampler sN. The uniforms,\n"
    "// plain globals in the translation, are gathered in the constant buffer Globals (register b0) in the\n"
    "// order the translation declares them, at the offsets HLSL's packing gives them (packoffset). The\n"
    "// matrices are row_major there, multiplied mul(vector, matrix): they take the bytes OpenGL takes.\n";
const char* const metalNote =
    "// Metal 2.1, translated by spirv-cross and not compiled here (Linux has no Metal compiler); entry\n"
    "// point main0. A vertex input at location N is [[attribute(N)]], a sampler at binding N is texture\n"
    "// and sampler N; the uniforms are the entry point's buffer arguments.\n";

// Reads the whole file as bytes. A file that cannot be opened gives an empty string and no error,
// so callers rely on the tool run before it having thrown on failure.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const char* const esslNote =
    "// GLSL ES 3.00 (WebGL 2), translated by spirv-cross --es --version 300 with float and int precision\n"
    "// raised from its default mediump to highp (the rooms are ray-cast). ES 3.00 has no bindings: set each\n"
    "// sampler uniform to its binding's texture unit. Vertex inputs keep their locations; the stages' varyings\n"
    "// meet by name.\n";

// The translation's plain global uniforms gathered in one constant buffer where the first
// stood, so that every HLSL compiler packs them alike (fxc packs $Globals by HLSL's rules,
// glslang like a GLSL block): by HLSL's rules, in the declared order. The matrices are
// row_major: with mul(vector, matrix) they then take OpenGL's bytes. offsets, when given,
// become packoffsets.
std::string gatherGlobals(const std::string& hlsl, const std::vector<ExportedForm::Constant>* offsets)
{
    // Matches only a whole line holding a plain uniform. Textures and sampler states are declared
    // in another form and so stay outside the buffer, where HLSL needs them.
    const std::regex global("^uniform (\\w+) (\\w+)(\\[\\d+\\])?;$");
    std::istringstream lines(hlsl);
    std::ostringstream before, members, after;
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, global)) {
            (found ? after : before) << line << "\n";
            continue;
        }
        found = true;
        const std::string type = match[1];
        // Matrix types are told apart by the x in their name: float4x4 gets row_major, float4 does
        // not.
        members << "    " << (type.find('x') != std::string::npos ? "row_major " : "") << type << " " << match[2]
                << match[3];
        for (const ExportedForm::Constant& constant : offsets ? *offsets : std::vector<ExportedForm::Constant>()) {
            if (constant.name != match[2].str())
                continue;
            // HLSL counts constants in registers of 16 bytes with four components each. An offset
            // of 20 is register 20 / 16 = 1, with 4 bytes over, and 4 / 4 = 1 picks y, giving
            // packoffset(c1.y). An offset of 32 is simply c2.
            members << " : packoffset(c" << constant.offset / 16;
            if (constant.offset % 16)
                members << "." << "xyzw"[(constant.offset % 16) / 4];
            members << ")";
        }
        members << ";\n";
    }
    // A stage without plain uniforms comes back unchanged, which avoids an empty constant buffer.
    if (!found)
        return hlsl;
    return before.str() + "cbuffer Globals : register(b0)\n{\n" + members.str() + "};\n" + after.str();
}

// HLSL's name for a type as spirv-cross reflects it (vec3, mat4 ...).
std::string hlslType(const std::string& reflected)
{
    std::smatch match;
    if (std::regex_match(reflected, match, std::regex("vec(\\d)")))
        return "float" + match[1].str();
    if (std::regex_match(reflected, match, std::regex("mat(\\d)")))
        return "float" + match[1].str() + "x" + match[1].str();
    return reflected;
}

// The constant buffer as the HLSL front end lays it out, read back from the SPIR-V it
// compiles to; a matrix that would not take OpenGL's bytes is refused.
std::vector<ExportedForm::Constant> reflectedGlobals(const std::string& hlslPath, const std::string& stage)
{
    const std::string compiled = hlslPath + ".reflected.spv";
    runToolOrThrow({"glslangValidator", "-D", "-V", "-e", "main", "-S", stage, "--hlsl-offsets", "-o", compiled, hlslPath},
                   "compiling " + hlslPath);
    const std::string reflected = hlslPath + ".reflected.json";
    runToolOrThrow({"spirv-cross", compiled, "--reflect", "json", "--output", reflected}, "reflecting " + hlslPath);
    const std::string text = fileText(reflected);
    // The text is already in memory, so both scratch files can go before parsing, and a parsing
    // error does not leave them in the export.
    std::filesystem::remove(compiled);
    std::filesystem::remove(reflected);
    std::vector<ExportedForm::Constant> constants;
    // The last argument turns off the parser's exceptions; bad input gives a discarded value,
    // which is reported as an ExportError naming the file.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw ExportError("reflecting " + hlslPath + " gave no JSON");
    // A stage with no uniforms has no buffer to reflect, so an empty list is a normal result.
    if (!json.contains("ubos"))
        return constants;
    for (const nlohmann::json& block : json["ubos"]) {
        const nlohmann::json& type = json["types"][block["type"].get<std::string>()];
        for (const nlohmann::json& member : type["members"]) {
            // An arraySize of 0 means the constant is not an array; globalsText prints brackets
            // only for other values.
            ExportedForm::Constant constant{member["name"], hlslType(member["type"]), member["offset"].get<int>(), 0};
            if (member.contains("array"))
                constant.arraySize = member["array"][0].get<int>();
            // SPIR-V's row-major matrix here would be HLSL's column_major: OpenGL's bytes transposed.
            if (member.value("row_major", false))
                throw ExportError("the HLSL's " + constant.name + " would not take OpenGL's matrix bytes");
            constants.push_back(constant);
        }
    }
    return constants;
}

std::string globalsText(const std::vector<ExportedForm::Constant>& constants)
{
    std::ostringstream out;
    out << "// Constant buffer Globals (register b0), byte offsets as compiled:\n";
    for (const ExportedForm::Constant& constant : constants)
        out << "//   offset " << constant.offset << ": " << constant.type << " " << constant.name
            << (constant.arraySize ? "[" + std::to_string(constant.arraySize) + "]" : "") << "\n";
    return out.str();
}

// How an object-space value changes with the unit of length (ShaderInputRow).
int powerOfLength(const std::string& uniform)
{
    // A uniform with no row counts as power 0. Its factor is then metresPerUnit to the power 0,
    // which is 1, so the value passes through unscaled.
    for (const ShaderInputRow& row : uniformRows())
        if (row.name == uniform)
            return row.powerOfLength;
    return 0;
}

// Reads the type from the finished GLSL, where the name is followed by an optional space and a
// semicolon. A sampler the text does not declare is taken as sampler2D.
std::string samplerType(const std::string& glsl, const std::string& sampler)
{
    std::smatch match;
    if (std::regex_search(glsl, match, std::regex("uniform (sampler\\w+) " + sampler + " ?;")))
        return match[1];
    return "sampler2D";
}
}

// Exports one material and returns what was written. The material's pictures must be exported
// first, since textureFiles has to name the files of each texture it samples. Parameters and
// samplers are gathered before any shader is written, because the fragment stage needs the units
// and both headers print the values.
ExportedForm exportFormShaders(const std::string& materialName, bool followsFacade, float metresPerUnit,
                               const std::map<std::string, std::vector<std::string>>& textureFiles,
                               const ExportFolder& folder)
{
    Ogre::Pass* pass = findParameterPass(materialName);
    if (!pass || !pass->hasVertexProgram() || !pass->hasFragmentProgram())
        throw ExportError("the material " + materialName + " has no programs to export");
    Ogre::HighLevelGpuProgram* vertexProgram = highLevel(pass->getVertexProgram(), materialName);
    Ogre::HighLevelGpuProgram* fragmentProgram = highLevel(pass->getFragmentProgram(), materialName);

    ExportedForm form;
    form.material = materialName;
    form.followsFacade = followsFacade;

    // The values in use: the pass's (the program's defaults, or a room set's), the
    // object-space ones in metres: frequencies per metre, the cut-out's distance in metres
    // (the facade-following forms count in facade units, which keep their scale).
    const Ogre::GpuNamedConstants& constants = fragmentProgram->getConstantDefinitions();
    const Ogre::GpuProgramParametersSharedPtr inUse = pass->getFragmentProgramParameters();
    for (const auto& [name, definition] : constants.map) {
        // Names with an index are skipped because the array's plain name already brings all its
        // elements in one copy.
        if (definition.isSampler() || !definition.isFloat() || name.find("[") != std::string::npos)
            continue;
        const Ogre::GpuConstantDefinition* given = inUse->_findNamedConstantDefinition(name);
        if (!given)
            continue;
        const float* values = inUse->getFloatPointer(given->physicalIndex);
        // Copies elementSize * arraySize floats, so a form's values do not depend on the pass
        // afterwards.
        std::vector<float> value(values, values + given->elementSize * given->arraySize);
        // With metresPerUnit at 0.5, a value of 3 whose power is 1 becomes 1.5, and a value of 2
        // whose power is -1 becomes 4, as twice as many repeats fit in a metre as in a unit.
        if (!form.followsFacade)
            for (float& v : value)
                v *= std::pow(metresPerUnit, float(powerOfLength(name)));
        form.parameters[name] = value;
    }

    // Samplers: the unit the material gives each, and the texture on that unit.
    std::map<std::string, int> samplerUnits;
    const Ogre::GpuProgramParametersSharedPtr defaults = fragmentProgram->getDefaultParameters();
    for (const auto& [name, definition] : constants.map) {
        if (!definition.isSampler())
            continue;
        // Stays -1 when the program's defaults do not know the sampler. The range check below then
        // refuses it before the unit is used as an index into the pass.
        int unit = -1;
        if (defaults->_findNamedConstantDefinition(name))
            unit = *defaults->getIntPointer(definition.physicalIndex);
        if (unit < 0 || unit >= int(pass->getNumTextureUnitStates()))
            throw ExportError("the material " + materialName + " gives " + name + " no texture unit");
        samplerUnits[name] = unit;
        const std::string texture = pass->getTextureUnitState(unit)->getTextureName();
        const auto files = textureFiles.find(texture);
        if (files == textureFiles.end())
            throw ExportError("the picture " + texture + " of " + materialName + " was not exported");
        const Ogre::TextureUnitState* state = pass->getTextureUnitState(unit);
        // Narrows the engine's filter options to three words; whatever is neither none nor point,
        // anisotropic included, is told as linear.
        const auto filter = [&](Ogre::FilterType type) {
            const Ogre::FilterOptions option = state->getTextureFiltering(type);
            return option == Ogre::FO_NONE ? "none" : option == Ogre::FO_POINT ? "point" : "linear";
        };
        const Ogre::TexturePtr picture = state->_getTexturePtr();
        const int mipmaps = picture ? int(picture->getNumMipmaps()) : 0;
        // The empty second field is the sampler's type, filled in once the fragment GLSL exists. A
        // picture without mipmaps reports its mip filter as none, whatever the material asks for.
        // The addressing mode is read from the u direction.
        form.samplers.push_back({name, "", unit, files->second, filter(Ogre::FT_MIN), filter(Ogre::FT_MAG),
                                 mipmaps > 0 ? filter(Ogre::FT_MIP) : "none", mipmaps,
                                 state->getTextureAddressingMode().u == Ogre::TextureUnitState::TAM_WRAP ? "wrap" : "clamp"});
    }

    const fs::path work = folder.pathOf("shaders");
    fs::create_directories(work);
    const std::string vertexSource = resourceText(vertexProgram->getSourceFile(), vertexProgram->getGroup());
    const std::string fragmentSource = resourceText(fragmentProgram->getSourceFile(), fragmentProgram->getGroup());
    const GlslStage vertexStage{true, vertexSource, vertexProgram->getParameter("preprocessor_defines")};
    const GlslStage fragmentStage{false, fragmentSource, fragmentProgram->getParameter("preprocessor_defines")};
    // The varyings' locations follow the vertex stage's declarations.
    const std::string vertexGlsl =
        selfContainedGlsl(vertexStage, includesOf(vertexSource, vertexProgram->getGroup()), {}, {}, work.string());
    std::vector<std::string> varyings;
    {
        // Reads the order back from the vertex text. rewriteStage numbered the outputs from 0 in
        // the order they stand, so an entry's index here equals its location, which the fragment
        // stage depends on.
        const std::regex out("layout\\(location = (\\d+)\\) out \\w+ (\\w+);");
        for (std::sregex_iterator it(vertexGlsl.begin(), vertexGlsl.end(), out), end; it != end; ++it)
            varyings.push_back((*it)[2]);
    }
    const std::string fragmentGlsl = selfContainedGlsl(fragmentStage, includesOf(fragmentSource, fragmentProgram->getGroup()),
                                                       varyings, samplerUnits, work.string());
    // Must come before the loop below, as header() prints each sampler's type.
    for (ExportedForm::Sampler& sampler : form.samplers)
        sampler.type = samplerType(fragmentGlsl, sampler.name);

    for (const bool vertex : {true, false}) {
        const std::string stage = vertex ? "vert" : "frag";
        const std::string stem = "shaders/" + materialName + "." + stage;
        const std::string glsl = vertex ? vertexGlsl : fragmentGlsl;
        const std::string head = header(form, vertex, glsl);
        // The header goes after #version, which must come first.
        const size_t firstLineEnd = glsl.find('\n') + 1;
        folder.write(stem + ".glsl", glsl.substr(0, firstLineEnd) + head + glsl.substr(firstLineEnd));
        const std::string glslPath = folder.pathOf(stem + ".glsl").string();
        const std::string spirvPath = folder.pathOf(stem + ".spv").string();
        // -G compiles for OpenGL, whose SPIR-V needs a location on each plain uniform;
        // --auto-map-locations assigns those the source leaves out.
        runToolOrThrow({"glslangValidator", "-G", "--auto-map-locations", "-S", stage, "-o", spirvPath, glslPath},
                       "compiling " + stem + ".glsl");
        const std::string hlslPath = folder.pathOf(stem + ".hlsl").string();
        const std::string metalPath = folder.pathOf(stem + ".metal").string();
        runToolOrThrow({"spirv-cross", "--hlsl", "--shader-model", "50", "--output", hlslPath, spirvPath},
                       "translating " + stem + " to HLSL");
        runToolOrThrow({"spirv-cross", "--msl", "--msl-version", "20100", "--msl-decoration-binding", "--output",
                        metalPath, spirvPath},
                       "translating " + stem + " to Metal");
        const std::string esslPath = folder.pathOf(stem + ".essl").string();
        runToolOrThrow({"spirv-cross", "--es", "--version", "300", "--output", esslPath, spirvPath},
                       "translating " + stem + " to GLSL ES");
        std::string essl = fileText(esslPath);
        // Done in the text after translation. A raised precision must be in place before the file
        // is written, as this is the copy that stays in the export.
        essl = std::regex_replace(essl, std::regex("precision mediump (float|int);"), "precision highp $1;");
        const size_t esslFirstLineEnd = essl.find('\n') + 1;
        // The translations begin with the same header, and how their inputs are reached.
        folder.write(stem + ".essl", essl.substr(0, esslFirstLineEnd) + head + esslNote + essl.substr(esslFirstLineEnd));
        const std::string kind = vertex ? "vertex" : "fragment";
        // Kept in memory because the file at hlslPath is about to be overwritten. Both calls of
        // gatherGlobals start from this text; the gathered version has no plain uniforms left to
        // find.
        const std::string translated = fileText(hlslPath);
        // The HLSL is written twice. This first version has the constant buffer but no
        // packoffsets, so the compiler lays it out by HLSL's rules; reflectedGlobals reads those
        // offsets back, and the final version states them explicitly.
        folder.write(stem + ".hlsl", gatherGlobals(translated, nullptr));
        form.hlslGlobals[kind] = reflectedGlobals(hlslPath, stage);
        folder.write(stem + ".hlsl", head + hlslNote + globalsText(form.hlslGlobals[kind]) +
                                         gatherGlobals(translated, &form.hlslGlobals[kind]));
        folder.write(stem + ".metal", head + metalNote + fileText(metalPath));
        // Keys join the stage and the language, such as "vertex glsl". The paths are relative to
        // the export folder.
        form.files[kind + " glsl"] = stem + ".glsl";
        form.files[kind + " glsl es"] = stem + ".essl";
        form.files[kind + " spirv"] = stem + ".spv";
        form.files[kind + " hlsl"] = stem + ".hlsl";
        form.files[kind + " metal"] = stem + ".metal";
    }
    return form;
}
