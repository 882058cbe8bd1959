/*
 * Turns a folder of pictures into a RoomSet. File names decide what each picture is, and
 * rooms.json can override the layers and give depths. The pictures needed are then listed and
 * decoded in one batch, and SetReader hands them out to cube-map rooms, pre-projected rooms and
 * layers in turn. The list and the later requests must agree, because SetReader counts the uses of
 * each file to know when it may give its only copy away. A picture that fails costs its own room
 * or layer; a folder or description that fails, or a set left empty, ends in RoomSetError.
 */
#include "rooms/RoomSet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <tuple>

#include "files/UntrustedFile.h"
#include "rooms/CubeFaces.h"
#include "rooms/RoomPicture.h"
#include "rooms/RoomSetDescription.h"
#include "files/OneLineText.h"

namespace {
namespace fs = std::filesystem;

// 1 << 20 is 1,048,576 bytes, the size limit handed to readUntrustedFile for rooms.json.
const size_t largestDescriptionBytes = size_t(1) << 20;

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values, which a plain char of a non-ASCII name can
    // hold, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isPictureFile(const std::string& name)
{
    const std::string extension = lower(fs::path(name).extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The text must be longer than the ending, so a file called just "_cross.png" does not become
    // a room with an empty name.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The folder's picture files by what their names make them.
struct FolderFiles {
    std::map<std::string, std::map<int, std::string>> cubeFaces; // room -> face -> file
    std::map<std::string, std::string> crosses;
    std::map<std::string, std::string> projected;
    std::optional<std::string> curtain;
    std::optional<std::string> blind;
    std::vector<std::string> cutouts;
};

// Sorts the folder's pictures by name alone; nothing is opened here. Suffixes are matched on the
// lowered stem, but room names are cut from the stem as written, so "Den_CROSS.png" gives room
// "Den" while "den_cross.png" gives another room, "den".
FolderFiles filesOf(const fs::path& folder)
{
    FolderFiles files;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (isPictureFile(name))
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable. Where two files
    // claim one place the later name wins: "den_cross.png" replaces "den_cross.jpg".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string stem = fs::path(name).stem().string();
        const std::string key = lower(stem);
        if (key == "curtain")
            files.curtain = name;
        else if (key == "blind")
            files.blind = name;
        else if (key.rfind("cutout_", 0) == 0)
            files.cutouts.push_back(name);
        else if (endsWith(key, "_cross"))
            files.crosses[stem.substr(0, stem.size() - 6)] = name;
        else if (endsWith(key, "_projected"))
            files.projected[stem.substr(0, stem.size() - 10)] = name;
        for (int face = 0; face < 6; ++face) {
            // The face's index in kCubeFaceNames is the key, and later the index into
            // CubeMapRoom::faces, so the two orders must stay the same.
            const std::string suffix = std::string("_") + kCubeFaceNames[face];
            if (endsWith(key, suffix))
                files.cubeFaces[stem.substr(0, stem.size() - suffix.size())][face] = name;
        }
    }
    return files;
}

// Holds the decoded pictures while the set is put together. decode() comes first and once, with a
// file listed as many times as picture() will be asked for it; crossRoom() and facesRoom() get
// their pictures through picture(). Whatever returns false has already reported the cause, so
// callers only drop the unfinished entry.
class SetReader {
public:
    SetReader(const fs::path& folder, std::ostream& errors, const std::string& folderText)
        : folder(folder), errors(errors), folderText(folderText)
    {
    }

    void leaveOut(const std::string& what, const std::string& cause)
    {
        // Folder, room and file names come from the user, so each passes through oneLineText
        // before it joins the message.
        errors << "VantorelDemo: --rooms '" << oneLineText(folderText) << "': " << oneLineText(what)
               << " left out: " << oneLineText(cause) << std::endl;
    }

    // Every picture the set will use, decoded at once in a child held to limits.
    void decode(const std::vector<std::string>& files, const PictureLimits& limits)
    {
        std::vector<std::string> names, paths;
        for (const std::string& file : files) {
            // Counts every use but queues a file only at its first, so a picture serving as both
            // curtain and cut-out is decoded once with a count of 2.
            if (uses[file]++ == 0) {
                names.push_back(file);
                paths.push_back((folder / file).string());
            }
        }
        // Results are matched to names by index, which relies on one read per path, in the order
        // of the paths.
        reads = readPicturesInChild(paths, limits);
        for (size_t i = 0; i < names.size(); ++i)
            decoded[names[i]] = &reads[i];
    }

    // `into` becomes the picture, taken from the decoded ones at its last use: the set holds
    // one copy of each picture, not two.
    bool picture(const std::string& file, const std::string& what, Ogre::Image& into)
    {
        // A file that was never given to decode() is reported here, not read late.
        const auto read = decoded.find(file);
        if (read == decoded.end()) {
            leaveOut(what, "'" + file + "' was not read");
            return false;
        }
        if (!read->second->image) {
            leaveOut(what, "'" + file + "' " + read->second->refusal);
            return false;
        }
        const Ogre::uint32 width = read->second->image->getWidth(), height = read->second->image->getHeight();
        if (int(width) < shortestPictureSide || int(height) < shortestPictureSide) {
            leaveOut(what, "'" + file + "' it is " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels, under the 16 x 16 a room picture needs");
            return false;
        }
        // The count drops with each successful request. With two uses, the first leaves 1 and
        // copies; the second leaves 0 and takes the decoded picture itself.
        if (--uses[file] <= 0)
            takePicture(*read->second, into);
        else
            copyPicture(*read->second, into);
        return true;
    }

    // Cuts one cross picture into six faces. The cross is a local image, so its memory goes when
    // the method returns and only the faces stay.
    bool crossRoom(const std::string& room, const std::string& file, CubeMapRoom& cube)
    {
        Ogre::Image cross;
        if (!picture(file, "room '" + room + "'", cross))
            return false;
        const int width = int(cross.getWidth());
        const int height = int(cross.getHeight());
        // The remainder is tested first because the division rounds down. 1024 x 768 passes: 1024
        // / 4 * 3 is 768, with faces of 256. 1026 x 768 would pass the second test alone.
        if (width % 4 != 0 || width / 4 * 3 != height) {
            leaveOut("room '" + room + "'", "'" + file + "' is " + std::to_string(width) + " x " +
                                                std::to_string(height) +
                                                ", not a horizontal cross of 4 x 3 square faces");
            return false;
        }
        const int side = width / 4;
        // Column and row of each face in GL's order: +x -x +y -y +z -z.
        const int cell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
        for (int face = 0; face < 6; ++face) {
            // Cell numbers times the side give pixel bounds: with a side of 256, +x at {2, 1}
            // covers 512 to 768 across and 256 to 512 down.
            const Ogre::PixelBox box = cross.getPixelBox().getSubVolume(
                Ogre::Box(cell[face][0] * side, cell[face][1] * side, (cell[face][0] + 1) * side,
                          (cell[face][1] + 1) * side));
            cube.faces[face].create(Ogre::PF_BYTE_RGBA, side, side);
            // The box is a view into the cross, so its pixels are copied out, row by row, and
            // converted to RGBA whatever format the cross has.
            Ogre::PixelUtil::bulkPixelConversion(box, cube.faces[face].getPixelBox());
        }
        return true;
    }

    bool facesRoom(const std::string& room, const std::map<int, std::string>& faces, CubeMapRoom& cube)
    {
        // All six are checked before any picture is asked for: faces.at() below would throw on a
        // gap, and the files of an incomplete room were never given to decode().
        for (int face = 0; face < 6; ++face) {
            if (!faces.count(face)) {
                leaveOut("room '" + room + "'", std::string("its face ") + kCubeFaceNames[face] + " is missing (" +
                                                    room + "_" + kCubeFaceNames[face] + ".png)");
                return false;
            }
        }
        for (int face = 0; face < 6; ++face) {
            Ogre::Image& image = cube.faces[face];
            // Pictures go straight into the room, so a refusal at a later face leaves earlier ones
            // filled in; the caller then removes the whole room.
            if (!picture(faces.at(face), "room '" + room + "'", image))
                return false;
            const std::string size = std::to_string(image.getWidth()) + " x " + std::to_string(image.getHeight());
            if (image.getWidth() != image.getHeight()) {
                leaveOut("room '" + room + "'", "its face '" + faces.at(face) + "' is " + size + ", not square");
                return false;
            }
            // Every face is known to be square by now, so comparing widths with face 0 is enough.
            if (face > 0 && image.getWidth() != cube.faces[0].getWidth()) {
                leaveOut("room '" + room + "'", "its face '" + faces.at(face) + "' is " + size + ", its face '" +
                                                    faces.at(0) + "' " + std::to_string(cube.faces[0].getWidth()) +
                                                    " x " + std::to_string(cube.faces[0].getHeight()) +
                                                    ": a room's faces are of one size");
                return false;
            }
        }
        return true;
    }

private:
    fs::path folder;
    std::ostream& errors;
    std::string folderText;
    std::vector<PictureRead> reads;
    // Points into `reads`, so that vector must not be resized or replaced while these are in use.
    std::map<std::string, PictureRead*> decoded;
    // Uses of each file still to come.
    std::map<std::string, int> uses;
};

// Rooms arrive sorted by name, so the first sixteen names stay. Those beyond are reported before
// resize() destroys their names: of 18 rooms, indexes 16 and 17 are named and dropped.
template <typename Room>
void keepSixteen(std::vector<Room>& rooms, SetReader& reader, const char* kind)
{
    for (size_t r = largestRoomSet; r < rooms.size(); ++r)
        reader.leaveOut(std::string(kind) + " '" + rooms[r].name + "'",
                        "a set holds at most " + std::to_string(largestRoomSet) + " of them");
    if (rooms.size() > size_t(largestRoomSet))
        rooms.resize(largestRoomSet);
}
}

RoomSet readRoomSet(const std::string& folderText, std::ostream& errors)
{
    std::error_code error;
    // The canonical path has no links, dots or trailing slash left, so filename() below gives the
    // real folder's name even for "--rooms .".
    const fs::path folder = fs::canonical(folderText, error);
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        throw RoomSetError("it cannot be found");
    if (error == std::errc::too_many_symbolic_link_levels)
        throw RoomSetError("its links lead round in a loop");
    if (error)
        throw RoomSetError("it cannot be opened (" + error.message() + ")");
    if (!fs::is_directory(folder))
        throw RoomSetError("it is not a folder");
    RoomSetDescription description;
    // A description that cannot even be looked at (a link loop) is read, to say why.
    std::error_code looked;
    // Without a rooms.json the description keeps its defaults: no depths, and layers found by file
    // name.
    if (fs::exists(folder / roomSetDescriptionFile, looked) || looked) {
        try {
            description = parseRoomSetDescription(readUntrustedFile((folder / roomSetDescriptionFile).string(),
                                                                    largestDescriptionBytes, "room set description"));
        } catch (const UntrustedFileError& cause) {
            throw RoomSetError(std::string("its ") + roomSetDescriptionFile + ": " + cause.what());
        }
    }
    FolderFiles files;
    try {
        files = filesOf(folder);
    } catch (const fs::filesystem_error& cause) {
        throw RoomSetError(std::string("its files cannot be listed (") + cause.code().message() + ")");
    }

    RoomSet set;
    set.folder = folder.string();
    set.name = folder.filename().string();
    set.source = description.source;
    SetReader reader(folder, errors, folderText);

    std::set<std::string> roomNames;
    for (const auto& [room, file] : files.crosses)
        roomNames.insert(room);
    for (const auto& [room, faces] : files.cubeFaces)
        roomNames.insert(room);
    // Each layer named in the description replaces the one found by file name. A cut-out list
    // replaces all the found ones, even when it is empty.
    const std::optional<std::string> curtain = description.curtain ? description.curtain : files.curtain;
    const std::optional<std::string> blind = description.blind ? description.blind : files.blind;
    const std::vector<std::string> cutouts = description.cutouts ? *description.cutouts : files.cutouts;
    std::vector<std::string> used;
    // This list must follow the choices made further down. A cross wins over faces of the same
    // room, and a room short of a face adds nothing, since facesRoom() refuses it before asking
    // for a picture.
    for (const std::string& room : roomNames) {
        if (files.crosses.count(room))
            used.push_back(files.crosses.at(room));
        else if (files.cubeFaces.at(room).size() == 6)
            for (const auto& [face, file] : files.cubeFaces.at(room))
                used.push_back(file);
    }
    for (const auto& [room, file] : files.projected)
        used.push_back(file);
    for (const std::optional<std::string>& layer : {curtain, blind})
        if (layer)
            used.push_back(*layer);
    for (const std::string& cutout : cutouts)
        used.push_back(cutout);
    reader.decode(used, pictureLimitsFromEnvironment(errors));
    // Every picture is decoded by now: a vector that grew would copy its rooms (an engine
    // image has no move) on top of them.
    set.cubeMapRooms.reserve(roomNames.size());
    set.projectedRooms.reserve(files.projected.size());
    for (const std::string& room : roomNames) {
        // Each room made in its place: an engine image has no move, a room pushed would be copied.
        set.cubeMapRooms.push_back({room, {}});
        const bool made = files.crosses.count(room)
                              ? reader.crossRoom(room, files.crosses.at(room), set.cubeMapRooms.back())
                              : reader.facesRoom(room, files.cubeFaces.at(room), set.cubeMapRooms.back());
        // Removes the room, along with any faces already filled in.
        if (!made)
            set.cubeMapRooms.pop_back();
    }
    for (const auto& [room, file] : files.projected) {
        const auto depth = description.depths.find(room);
        // Without a depth of its own a room gets 1.0, which by the formula in RoomSet.h shows the
        // back wall at 1 / (1 + 1), half size.
        set.projectedRooms.push_back({room, Ogre::Image(), depth == description.depths.end() ? 1.0f : depth->second});
        if (!reader.picture(file, "pre-projected room '" + room + "'", set.projectedRooms.back().picture))
            set.projectedRooms.pop_back();
    }
    for (const auto& [room, depth] : description.depths) {
        // Checked against the files found, not the rooms made, so a room whose picture was refused
        // is not reported a second time for its depth.
        if (!files.projected.count(room))
            reader.leaveOut("the depth of room '" + room + "'",
                            "the folder holds no pre-projected picture " + room + "_projected.png");
    }
    // Trimmed only now, so refused rooms take up no places: of 20 found with 5 refused, all 15
    // stay.
    keepSixteen(set.cubeMapRooms, reader, "cube-map room");
    keepSixteen(set.projectedRooms, reader, "pre-projected room");

    for (auto [file, layer, what] : {std::tuple{curtain, &set.layers.curtain, "the curtain"},
                                     std::tuple{blind, &set.layers.blind, "the blind"}}) {
        if (!file)
            continue;
        // The picture needs an image to go into, so the layer is made first and reset on failure;
        // otherwise layers.empty() would count a blank layer.
        layer->emplace();
        if (!reader.picture(*file, what, **layer))
            layer->reset();
    }
    // Room for all four up front, so adding one never copies the images before it.
    set.layers.cutouts.reserve(4);
    for (const std::string& file : cutouts) {
        // Only usable cut-outs count towards the four, so a refused one leaves its place to the
        // next. The loop goes on past the limit so that each surplus file is named.
        if (set.layers.cutouts.size() == 4) {
            reader.leaveOut("cut-out '" + file + "'", "a set holds at most 4 cut-outs");
            continue;
        }
        set.layers.cutouts.emplace_back();
        if (!reader.picture(file, "cut-out '" + file + "'", set.layers.cutouts.back()))
            set.layers.cutouts.pop_back();
    }
    // By now the cause of each left-out room or layer is already on `errors`; this adds only that
    // nothing remains.
    if (set.cubeMapRooms.empty() && set.projectedRooms.empty() && set.layers.empty())
        throw RoomSetError("it holds no room that can be used (<room>_posx.png ... <room>_negz.png, "
                           "<room>_cross.png, <room>_projected.png, curtain.png, blind.png, cutout_<name>.png)");
    return set;
}
