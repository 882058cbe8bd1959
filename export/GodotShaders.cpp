/*
 * Turns a form's two SPIR-V modules into one Godot spatial shader, mostly by rewriting text.
 * godotShader sends each stage through flattened, which runs spirv-opt and spirv-cross, and then
 * through split, which parts the declarations from the body of main. The declarations of both
 * stages merge into one list of uniforms and varyings, while the bodies get Godot's names and
 * spelling and become vertex() and fragment(). The patterns rest on spirv-cross's layout, with
 * each declaration on its own line, and a declaration that fits none of them ends in an
 * ExportError. The two stages share the same work files and so must run in turn.
 */
#include "export/GodotShaders.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "export/ExportFolder.h"
#include "export/FormShaders.h"
#include "export/ShaderTools.h"

namespace {
// One name and what stands for it in each Godot version. A replacement may be a whole expression,
// so it must be safe to put wherever the name can stand, hence the outer brackets around the
// products.
struct Renamed {
    const char* exported; // the name in the exported shaders
    const char* godot3;
    const char* godot4;
};
// The vertex inputs and the engine's values, as Godot's spatial shaders reach them. Godot
// 3 keeps the tangent's handedness only in BINORMAL (cross(NORMAL, TANGENT) * w): read back.
const Renamed vertexNames[] = {
    {"vertexPosition", "VERTEX", "VERTEX"},
    {"vertexNormal", "NORMAL", "NORMAL"},
    {"vertexTangent", "vec4(TANGENT, sign(dot(cross(NORMAL, TANGENT), BINORMAL)))",
     "vec4(TANGENT, sign(dot(cross(NORMAL, TANGENT), BINORMAL)))"},
    {"vertexTextureCoordinates", "UV", "UV"},
    {"vertexFacadeCoordinates", "UV2", "UV2"},
    {"vertexFacadeScale", "COLOR.xy", "COLOR.xy"},
    {"modelViewProjection", "(PROJECTION_MATRIX * MODELVIEW_MATRIX)", "(PROJECTION_MATRIX * MODELVIEW_MATRIX)"},
    {"model", "WORLD_MATRIX", "MODEL_MATRIX"},
    {"cameraPositionWorld", "vec4(CAMERA_MATRIX[3].xyz, 1.0)", "vec4(INV_VIEW_MATRIX[3].xyz, 1.0)"},
    {"cameraPositionModel", "(inverse(WORLD_MATRIX) * vec4(CAMERA_MATRIX[3].xyz, 1.0))",
     "(inverse(MODEL_MATRIX) * vec4(INV_VIEW_MATRIX[3].xyz, 1.0))"},
};
// godotShader leaves out uniforms by looking in vertexNames only, so a uniform renamed here must
// be listed there too, or it would still be declared. The two gl_ names are built-ins and have no
// declaration.
const Renamed fragmentNames[] = {
    {"model", "WORLD_MATRIX", "MODEL_MATRIX"},
    {"cameraPositionWorld", "vec4(CAMERA_MATRIX[3].xyz, 1.0)", "vec4(INV_VIEW_MATRIX[3].xyz, 1.0)"},
    {"gl_FragCoord", "FRAGCOORD", "FRAGCOORD"},
    {"gl_FrontFacing", "FRONT_FACING", "FRONT_FACING"},
};

// Inlined, structs split, written back as GLSL ES 3.00.
const char* const flattening[] = {"--merge-return",          "--inline-entry-points-exhaustive",
                                  "--eliminate-dead-functions", "--scalar-replacement=0",
                                  "--ssa-rewrite",           "--simplify-instructions",
                                  "--eliminate-dead-inserts", "--eliminate-dead-code-aggressive"};

// A file that cannot be read gives empty text, which split then rejects for having no main.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes workFile.spv with spirv-opt and workFile.essl with spirv-cross, reads the latter and
// removes both.
std::string flattened(const std::string& spirv, const std::string& workFile)
{
    // spirv-opt runs its passes in the order given. Returns are merged before inlining, so that
    // functions with several returns can be inlined too, and dead functions go only after inlining
    // has removed the calls to them.
    std::vector<std::string> optimise = {"spirv-opt"};
    optimise.insert(optimise.end(), std::begin(flattening), std::end(flattening));
    optimise.insert(optimise.end(), {spirv, "-o", workFile + ".spv"});
    runToolOrThrow(optimise, "flattening " + spirv + " for Godot");
    runToolOrThrow({"spirv-cross", "--es", "--version", "300", "--output", workFile + ".essl", workFile + ".spv"},
                   "translating " + spirv + " for Godot");
    const std::string text = fileText(workFile + ".essl");
    std::filesystem::remove(workFile + ".spv");
    std::filesystem::remove(workFile + ".essl");
    return text;
}

// The word boundaries keep model from matching inside modelViewProjection. The word goes into the
// pattern as it is, so it must be a plain identifier.
std::string replaceWord(const std::string& text, const std::string& word, const std::string& replacement)
{
    return std::regex_replace(text, std::regex("\\b" + word + "\\b"), replacement);
}

// One stage of spirv-cross's GLSL ES: its declarations and the body of main.
struct Stage {
    // Trimmed lines with their layout and precision still on them; godotShader strips those.
    std::vector<std::string> declarations;
    std::vector<std::string> undefined; // values the SPIR-V leaves undefined, declared at file scope
    std::string body;
};

// Takes the body from the first brace after main to the last one in the text, so main must be the
// last function. Everything before main is read line by line.
Stage split(const std::string& text, const std::string& what)
{
    const size_t main = text.find("void main()");
    const size_t open = text.find('{', main);
    const size_t close = text.rfind('}');
    if (main == std::string::npos || open == std::string::npos || close < open)
        throw ExportError(what + " has no main for Godot");
    Stage stage;
    stage.body = text.substr(open + 1, close - open - 1);
    std::istringstream lines(text.substr(0, main));
    std::string structName;
    int depth = 0;
    for (std::string line; std::getline(lines, line);) {
        line = std::regex_replace(line, std::regex("^\\s+|\\s+$"), "");
        std::smatch match;
        if (std::regex_match(line, match, std::regex("struct (\\w+)")))
            structName = match[1];
        // Follows a struct to its end: "struct S" sets the name at depth 0, "{" makes the depth 1,
        // and "};" brings it back to 0 and clears the name. Its lines are dropped, which is right
        // only because the body no longer mentions it.
        depth += int(std::count(line.begin(), line.end(), '{')) - int(std::count(line.begin(), line.end(), '}'));
        if (!structName.empty()) {
            // Godot 3.2 has no structs: one left after the flattening would not compile.
            if (std::regex_search(stage.body, std::regex("\\b" + structName + "\\b")))
                throw ExportError(what + " keeps the struct " + structName + ", which Godot 3 cannot take");
            if (depth == 0 && line == "};")
                structName.clear();
            continue;
        }
        // Godot places the vertex itself (invariant: the program's depth passes).
        if (line.empty() || line.rfind("#version", 0) == 0 || line.rfind("precision ", 0) == 0 ||
            line == "invariant gl_Position;")
            continue;
        // spirv-cross names such values with an underscore and a number. "float _57;" becomes
        // "float _57 = float(0);", which godotShader puts at the start of the stage's function.
        if (std::regex_match(line, match, std::regex("(\\w+) (_\\d+);")))
            stage.undefined.push_back(match[1].str() + " " + match[2].str() + " = " + match[1].str() + "(0);");
        else if (line.find('(') != std::string::npos && line.rfind("layout(", 0) != 0)
            throw ExportError(what + " keeps a function of its own for Godot: " + line);
        else
            stage.declarations.push_back(line);
    }
    return stage;
}

// Godot 3.2 reads no u suffix and keeps an integer literal in 32 signed bits: a uint is made
// from the int of the same bits.
std::string unsignedLiterals(const std::string& text)
{
    const std::regex literal("\\b(\\d+)u\\b");
    std::string out;
    size_t last = 0;
    // Each number has to be computed, so the text between matches is copied by hand instead of
    // using regex_replace. 16u becomes uint(16), and 4294967295u becomes uint(-1), which has the
    // same 32 bits.
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        const std::smatch& m = *it;
        out += text.substr(last, size_t(m.position()) - last);
        out += "uint(" + std::to_string(std::int32_t(std::uint32_t(std::stoul(m[1])))) + ")";
        last = size_t(m.position() + m.length());
    }
    return out + text.substr(last);
}

// What Godot's shading language spells otherwise: no precision on values, no u suffix (a
// uint is made with uint()), no compound bitwise assignment.
std::string godotStatements(std::string text, const Renamed* names, size_t count, GodotVersion version)
{
    // No replacement contains one of the exported names as a word, so a later row does not rename
    // the result of an earlier one.
    for (size_t i = 0; i < count; ++i)
        text = replaceWord(text, names[i].exported, version == GodotVersion::three ? names[i].godot3 : names[i].godot4);
    text = std::regex_replace(text, std::regex("\\b(highp|mediump|lowp) "), "");
    text = unsignedLiterals(text);
    // Runs after the literals, so "h ^= h >> 16u;" arrives as "h ^= h >> uint(16);" and leaves as
    // "h = h ^ (h >> uint(16));". The brackets keep the right side together: without them x &= a |
    // b would become (x & a) | b. The match ends at the semicolon, which leaves the line break for
    // the next statement to match.
    text = std::regex_replace(text, std::regex("(^|\\n)(\\s*)([\\w.]+) (\\^|\\||&|<<|>>)= ([^;]*);"), "$1$2$3 = $3 $4 ($5);");
    return text;
}

// Writes a uniform's default value, with enough digits to read the same float back.
std::string valueText(const std::string& type, const std::vector<float>& values)
{
    std::ostringstream out;
    out.precision(9);
    if (values.size() == 1) {
        out << values[0];
        std::string text = out.str();
        // Godot does not turn an integer literal into a float, so 2 becomes 2.0, while 0.25 and
        // 1e-05 stay as they are.
        return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
    }
    out << type << "(";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? ", " : "") << values[i];
    out << ")";
    return out.str();
}

// Godot cannot hold a texture to the program's mip levels (GL's TEXTURE_MAX_LEVEL): a level
// the shader chooses itself is held there instead.
std::string heldMipLevels(const std::string& text, const ExportedForm& form)
{
    std::string out = text;
    for (const ExportedForm::Sampler& sampler : form.samplers) {
        const std::string call = "textureLod(" + sampler.name + ",";
        // The search goes on just behind this call's own opening, so a textureLod nested in its
        // arguments is found as well.
        for (size_t at = out.find(call); at != std::string::npos; at = out.find(call, at + call.size())) {
            // Walks to the bracket that closes the call. Commas inside inner brackets, as in
            // vec2(a, b), lie at a greater depth and are passed over, so lastComma ends up before
            // the level.
            size_t lastComma = std::string::npos, end = at + call.size();
            for (int depth = 0; end < out.size() && !(depth == 0 && out[end] == ')'); ++end) {
                depth += out[end] == '(' ? 1 : out[end] == ')' ? -1 : 0;
                if (depth == 0 && out[end] == ',')
                    lastComma = end;
            }
            if (lastComma == std::string::npos || end >= out.size())
                throw ExportError("a textureLod of " + form.material + " has no level for Godot");
            // The end is inserted first, because inserting at the comma would shift it. With 4 mip
            // levels, "textureLod(s, uv, lod)" becomes "textureLod(s, uv, min( lod, 4.0))".
            out.insert(end, ", " + std::to_string(sampler.mipmaps) + ".0)");
            out.insert(lastComma + 1, " min(");
        }
    }
    return out;
}

// Godot 4 takes each sampler's filtering and addressing in the shader; Godot 3 from the
// texture's flags (the project's import files and script).
std::string samplerHints(const ExportedForm& form, const std::string& sampler)
{
    for (const ExportedForm::Sampler& s : form.samplers) {
        if (s.name != sampler)
            continue;
        // The minifying filter alone decides, as Godot's hint has one filter for both directions.
        // A point sampler with mip levels that wraps gives " : filter_nearest_mipmap,
        // repeat_enable".
        const std::string filter = s.minifying == "point" ? "filter_nearest" : "filter_linear";
        return " : " + filter + (s.mip == "none" ? "" : "_mipmap") +
               (s.addressing == "wrap" ? ", repeat_enable" : ", repeat_disable");
    }
    // A sampler the form does not list gets no hint, and Godot's defaults apply.
    return "";
}
}

std::string godotShader(const ExportedForm& form, const std::string& vertexSpirv, const std::string& fragmentSpirv,
                        const std::string& workFile, GodotVersion version)
{
    // The first stage is read into memory before the second overwrites the same work files.
    const Stage vertex = split(flattened(vertexSpirv, workFile), vertexSpirv);
    const Stage fragment = split(flattened(fragmentSpirv, workFile), fragmentSpirv);
    std::ostringstream out;
    out << "// " << form.material << " for Godot " << (version == GodotVersion::three ? "3" : "4")
        << ", exported by VantorelDemo --export from its SPIR-V\n"
           "// (spirv-opt: inlined, structs split; spirv-cross: GLSL ES; then Godot's names). Its inputs:\n"
           "// building.glb of this folder (TEXCOORD_0 UV, TEXCOORD_1 UV2, the facade's scale TEXCOORD_2 also\n"
           "// in COLOR_0), imported with mesh compression off; the pictures as this project imports them.\n"
           "shader_type spatial;\nrender_mode unshaded, cull_back;\n\n";
    // Shared by both stages: a uniform used in both is declared once, and a vertex output and the
    // fragment input of the same name become a single varying.
    std::set<std::string> declared;
    for (const std::vector<std::string>* lines : {&vertex.declarations, &fragment.declarations}) {
        for (std::string line : *lines) {
            // "layout(location = 1) out highp vec3 ray;" becomes "out vec3 ray;", the form the
            // patterns below expect.
            line = std::regex_replace(line, std::regex("layout\\([^)]*\\) |\\b(highp|mediump|lowp) "), "");
            std::smatch match;
            if (std::regex_match(line, match, std::regex("uniform (\\w+) (\\w+);"))) {
                const std::string type = match[1], name = match[2];
                // Names that Godot supplies are skipped before the insert, so only names really
                // written out enter the set.
                if (std::any_of(std::begin(vertexNames), std::end(vertexNames),
                                [&](const Renamed& r) { return name == r.exported; }) ||
                    !declared.insert(name).second)
                    continue;
                out << "uniform " << type << " " << name;
                // A uniform without an entry in the parameters is declared without a default. In
                // Godot 4 a sampler gets its hints here instead.
                const auto value = form.parameters.find(name);
                if (type.rfind("sampler", 0) == 0 && version == GodotVersion::four)
                    out << samplerHints(form, name);
                else if (value != form.parameters.end())
                    out << " = " << valueText(type, value->second);
                out << ";\n";
            } else if (std::regex_match(line, match, std::regex("(in|out) (flat )?(\\w+) (\\w+);"))) {
                // Vertex inputs are built-ins in Godot, and fragmentColour becomes a local
                // variable of fragment(), so neither may turn into a varying.
                const std::string name = match[4];
                if (name == "fragmentColour" || std::any_of(std::begin(vertexNames), std::end(vertexNames),
                                                            [&](const Renamed& r) { return name == r.exported; }))
                    continue;
                if (declared.insert(name).second)
                    out << "varying " << match[2].str() << match[3].str() << " " << name << ";\n";
            } else {
                // Reached by uniform blocks and arrays, for example "uniform vec4 tints[4];".
                // Stopping here keeps a shader that lacks one of its inputs out of the project.
                throw ExportError("Godot has no place for '" + line + "' of " + form.material);
            }
        }
    }
    const auto undefined = [](const Stage& stage) {
        std::string text;
        for (const std::string& line : stage.undefined)
            text += "\n    " + line;
        return text;
    };
    // Godot places the vertex itself, by the same matrices.
    std::string vertexBody = std::regex_replace(vertex.body, std::regex("\\n\\s*gl_Position = [^;]*;"), "");
    // The body of main still assigns fragmentColour, so it is declared as a local and its colour
    // handed to ALBEDO at the end; unshaded shows that without lighting. Alpha is not passed on.
    // Only the fragment body has its mip levels held, and that comes before the renaming.
    out << "\nvoid vertex()\n{" << undefined(vertex)
        << godotStatements(vertexBody, vertexNames, std::size(vertexNames), version) << "}\n\n"
        << "void fragment()\n{\n    vec4 fragmentColour;" << undefined(fragment)
        << godotStatements(heldMipLevels(fragment.body, form), fragmentNames, std::size(fragmentNames), version)
        << "    ALBEDO = fragmentColour.rgb;\n}\n";
    return out.str();
}
