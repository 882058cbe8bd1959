#include "textures/Textures.h"

// Placeholder so the media tool links until the texture generator lands.
void generateTextures(const std::string&) {}
