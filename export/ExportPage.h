#pragma once

#include <string>

// view.html: a page that draws building.glb with the exported GLSL ES shaders in WebGL 2,
// served from the export's folder; its text is export/view.html, built in.
std::string exportPage();
