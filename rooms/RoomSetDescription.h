#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What a room set's rooms.json may say: the depth of each pre-projected room, which files
// are the layers, and where the set came from. Every key is checked: an unknown key, a
// value of the wrong type, a depth that is not a finite number above 0 or a file name with
// a path in it throws RoomSetError naming it.
struct RoomSetDescription {
    std::map<std::string, float> depths;
    std::optional<std::string> curtain;
    std::optional<std::string> blind;
    std::optional<std::vector<std::string>> cutouts;
    std::string source;
};

// The file's name in a set's folder.
inline const char* const roomSetDescriptionFile = "rooms.json";

RoomSetDescription parseRoomSetDescription(const std::string& text);
