#pragma once

#include <iosfwd>
#include <string>

// The user's own room set (--rooms DIR). Copies each extended form as its
// generatedRoomsSuffix row, keeping the program's own rooms, then reads the set and puts it
// in place of the program's room pictures everywhere else. A set that cannot be used is named
// with its cause on `errors` and the program's own rooms stay. Returns what the information
// page says of it: the set's name and its rooms, or why it is not shown. The engine must run.
std::string useUserRooms(const std::string& folder, std::ostream& errors);
