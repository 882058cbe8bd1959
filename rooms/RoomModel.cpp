/*
 * Turns a model file and an optional box into a RoomModel ready to bake. The triangles come from a
 * child process, the box is the caller's or is measured from the vertices, and each surface's
 * texture name is resolved to a file in the model's folder. The distinct files are then decoded
 * together in child processes and handed back to the surfaces that use them. A bad model or box
 * ends the import with RoomBakeError, while a bad texture only costs its surface the picture.
 * parseRoomBox reads the caller's box from text.
 */
#include "rooms/RoomModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

#include "files/OneLineText.h"
#include "model/ImportInChild.h"
#include "rooms/RoomPicture.h"

namespace fs = std::filesystem;

namespace {
std::string lowerExtension(const fs::path& path)
{
    // extension() keeps its dot, which is cut off: "Room.GLB" gives "glb", and a name without an
    // extension gives an empty string.
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// A texture is read only from inside the model's folder: a file names its textures, and
// a path out of the folder would read whatever the user can.
std::string textureInFolder(const fs::path& folder, const std::string& written, std::ostream& warnings,
                            const std::string& fileName)
{
    // A surface without a texture is normal, so it gets no warning.
    if (written.empty())
        return {};
    if (written[0] == '*') {
        warnings << "VantorelDemo: " << fileName << ": its embedded texture " << written
                 << " is not read; the surface keeps its base colour" << std::endl;
        return {};
    }
    // Files written on Windows may separate folders with backslashes: "maps\wood.png" is looked up
    // as "maps/wood.png".
    std::string relative = written;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code error;
    // Both paths are resolved through ".." and symbolic links before they are compared, so neither
    // can lead out of the folder unnoticed. The weak form accepts a path whose end does not exist,
    // which leaves a missing file to its own message below. An absolute name replaces the folder
    // in the join and then fails the comparison.
    const fs::path root = fs::weakly_canonical(folder, error);
    const fs::path file = fs::weakly_canonical(folder / relative, error);
    // The closing slash keeps a sibling folder out: without it "/a/room2/x.png" would pass as
    // lying inside "/a/room".
    const std::string rootText = root.string() + "/";
    if (error || file.string().compare(0, rootText.size(), rootText) != 0) {
        warnings << "VantorelDemo: " << oneLineText(fileName) << ": its texture '" << oneLineText(written)
                 << "' lies outside the model's folder and is not read" << std::endl;
        return {};
    }
    if (!fs::is_regular_file(file, error)) {
        warnings << "VantorelDemo: " << oneLineText(fileName) << ": its texture '" << oneLineText(written)
                 << "' is missing; the surface keeps its base colour" << std::endl;
        return {};
    }
    return file.string();
}
}

RoomModel importRoomModel(const std::string& path, const std::optional<RoomBox>& box, std::ostream& warnings)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw RoomBakeError(fs::exists(path, error) ? "it is not a regular file" : "it does not exist");
    const std::string extension = lowerExtension(path);
    if (extension == "mesh")
        throw RoomBakeError("an OGRE .mesh keeps no base colours; give the room as .gltf, .glb, .obj, .fbx or .dae");
    RoomModel room;
    room.path = path;
    room.name = fs::path(path).stem().string();
    try {
        // In a child: a file the library crashes or hangs on is one line, not the program's end.
        room.model = readAssimpFileInChild(path, importLimitsFromEnvironment(warnings));
    } catch (const BuildingImportError& cause) {
        throw RoomBakeError(cause.what());
    }
    const BuildingGeometry& g = room.model.geometry;
    if (g.indices.empty())
        throw RoomBakeError("it holds no triangles");
    // Each starts at the opposite extreme, so the first vertex replaces both.
    Ogre::Vector3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Ogre::Vector3& p : g.positions) {
        // A NaN loses every comparison, so it could pass through the bounds unseen; it is refused
        // here, even when the caller gave the box.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            throw RoomBakeError("a vertex has a position that is not a finite number");
        low.makeFloor(p);
        high.makeCeil(p);
    }
    room.box = box ? *box : RoomBox{low, high};
    const Ogre::Vector3 size = room.box.size();
    // Written as a negated test so that a NaN extent fails too. The length catches boxes too large
    // for float arithmetic: an extent of 1e20 is finite, but its square is not.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.length()))
        throw RoomBakeError("its box has no extent along every axis");
    // A bare "room.glb" has an empty parent path; "." stands for the current folder.
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    const std::string fileName = fs::path(path).filename().string();
    // One entry per surface, empty ones included, so that an index into surfaces also fits
    // textures.
    for (const SurfacePart& surface : room.model.surfaces)
        room.textures.push_back(textureInFolder(folder, surface.texture, warnings, fileName));
    // Each texture file once, decoded where a damaged one cannot take the bake down.
    std::vector<std::string> files;
    for (const std::string& texture : room.textures)
        if (!texture.empty() && std::find(files.begin(), files.end(), texture) == files.end())
            files.push_back(texture);
    const std::vector<PictureRead> reads = readPicturesInChild(files, pictureLimitsFromEnvironment(warnings));
    // Points into reads, which stays unchanged until the function returns.
    std::map<std::string, const PictureRead*> readOf;
    for (size_t f = 0; f < files.size(); ++f) {
        readOf[files[f]] = &reads[f];
        if (!reads[f].image)
            warnings << "VantorelDemo: " << oneLineText(fileName) << ": its texture '"
                     << oneLineText(fs::path(files[f]).filename().string())
                     << "' cannot be used: " << oneLineText(reads[f].refusal) << "; the surface keeps its base colour" << std::endl;
    }
    for (std::string& texture : room.textures) {
        // Every non-empty texture was put into files above, so the lookup finds an entry.
        const PictureRead* read = texture.empty() ? nullptr : readOf[texture];
        // Added for every surface, with or without a picture, to keep textureImages in step with
        // textures.
        room.textureImages.emplace_back();
        if (read && read->image)
            copyPicture(*read, room.textureImages.back());
        else
            texture.clear();
    }
    return room;
}

RoomBox parseRoomBox(const std::string& text)
{
    std::vector<float> numbers;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        // stof stops at the first character it cannot use, and used tells how far it came: "1.5m"
        // gives 3 of 4 characters and is refused. Text that is no number, or one beyond float's
        // range, throws and leaves used at 0; "inf" and "nan" do parse, hence the isfinite test.
        size_t used = 0;
        float value = 0;
        try {
            value = std::stof(item, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != item.size() || !std::isfinite(value))
            throw std::invalid_argument("--room-box takes six numbers x0,y0,z0,x1,y1,z1, not '" + text + "'");
        numbers.push_back(value);
    }
    // The commas are counted as well because getline yields no item after a trailing one:
    // "0,0,0,1,1,1," gives six numbers but has six commas.
    if (numbers.size() != 6 || std::count(text.begin(), text.end(), ',') != 5)
        throw std::invalid_argument("--room-box takes six numbers x0,y0,z0,x1,y1,z1, not '" + text + "'");
    const RoomBox box{Ogre::Vector3(numbers[0], numbers[1], numbers[2]), Ogre::Vector3(numbers[3], numbers[4], numbers[5])};
    if (!(box.high.x > box.low.x && box.high.y > box.low.y && box.high.z > box.low.z))
        throw std::invalid_argument("--room-box needs x1 > x0, y1 > y0 and z1 > z0, not '" + text + "'");
    return box;
}
