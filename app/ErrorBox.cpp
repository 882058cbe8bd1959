#include "app/ErrorBox.h"

#include <SDL.h>
#include <cstdio>

const char* const errorBoxTitle = "An exception has occured!";

void showErrorBox(const std::string& text)
{
    std::fprintf(stderr, "%s\n%s\n", errorBoxTitle, text.c_str());
    std::fflush(stderr);
    // SDL's simple message box needs no initialised video subsystem and runs its own
    // modal loop; it fails cleanly when no display can show it.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, errorBoxTitle, text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "(no error box could be shown: %s)\n", SDL_GetError());
}
