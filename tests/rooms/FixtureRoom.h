#pragma once

#include <string>

// The room the bake is checked with, written as OBJ and MTL: a box 4 wide (x), 3 high (y)
// and 5 deep (z), its window wall at +z, each of its six surfaces in a flat colour of its
// own with dark and light marks on it, placed differently on every surface and unlike
// their own mirror image or turn, so a face swapped, turned or mirrored moves edges.
// Returns the OBJ file's path in folder.
std::string writeFixtureRoom(const std::string& folder);

// The fixture with a table and a cupboard standing in it: what every form flattens onto the walls.
std::string writeFurnishedFixtureRoom(const std::string& folder);
