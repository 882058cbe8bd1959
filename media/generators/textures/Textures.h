#pragma once

#include <string>

// Writes every texture the materials use, as PNG files, into directory.
void generateTextures(const std::string& directory);
