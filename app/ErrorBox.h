#pragma once

#include <string>

// The title every escaping exception is reported under (the typo is the program's own).
extern const char* const errorBoxTitle;

// Shows a modal error box with no parent window and blocks until it is dismissed.
// The title and text also go to stderr; without a display stderr is all there is.
// The box runs in a process group of its own, which ends with the program (see
// ShutdownSignals.h), so no part of it outlives the program.
void showErrorBox(const std::string& text);
