#pragma once

#include <string>

// The fixed parts of three/: the module's code (its forms are written in by exportThree) and
// the example page; their text is export/three/rooms.js and export/three/example.html, built in.
std::string threeRoomsModule();
std::string threeExamplePage();
