#pragma once

#include <string>

// The README written into an export folder: how to draw building.glb with the chosen
// form's shaders in another engine.
std::string exportReadme(const std::string& chosenForm);
