#pragma once

#include <string>

// Text from outside the program (a file's or a folder's name, words from a file or a
// library) as a message shows it: on one line, in UTF-8, each byte that a terminal would
// take for a control or could not show written as an escape. A newline, a carriage return
// and a tab are \n, \r and \t; a backslash is \\; other control characters and bytes that
// are not UTF-8 are \xHH; C1 control characters (U+0080 to U+009F) are \u0080 to \u009f.
// Anything else, letters beyond ASCII included, stays as it is.
std::string oneLineText(const std::string& text);
