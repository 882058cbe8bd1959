/*
 * Maps a path's extension to an import format through one table, which both the lookup and the
 * extension list in its refusal message walk, so a new row reaches both.
 */
#include "model/ModelFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "model/BuildingModel.h"

namespace {
const ModelFormatRow rows[] = {
    {"mesh", ModelFormat::ogreMesh}, {"gltf", ModelFormat::gltf}, {"glb", ModelFormat::binaryGltf},
    {"obj", ModelFormat::obj},       {"fbx", ModelFormat::fbx},   {"dae", ModelFormat::collada},
};
}

std::string readExtensionsText()
{
    std::string text;
    for (const ModelFormatRow& row : rows)
        text += (text.empty() ? "." : ", .") + std::string(row.extension);
    return text;
}

ModelFormat modelFormatOf(const std::string& path)
{
    // Only the last extension counts: "a/House.old.GLB" gives ".GLB", then "GLB", then "glb",
    // which matches its row; "house" gives an empty string, which matches none and is refused.
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const auto row = std::find_if(std::begin(rows), std::end(rows),
                                  [&](const ModelFormatRow& r) { return extension == r.extension; });
    if (row == std::end(rows))
        throw BuildingImportError((extension.empty() ? std::string("it has no extension to tell its format by")
                                                     : "'." + extension + "' is not a format it reads") +
                                  " (" + readExtensionsText() + ")");
    return row->format;
}
