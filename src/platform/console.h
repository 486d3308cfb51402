// Lines of text on the terminal or console, in characters it shows right.
#pragma once

#include <cstdio>

// The stream shows UTF-8 as characters: on POSIX when the user's locale
// uses UTF-8, whatever the stream; on Windows when it is a console, which
// writeLine then feeds UTF-16. Anything else gets the caller's bytes.
bool showsUtf8(std::FILE* stream);
// text and a line end; UTF-8 when showsUtf8(stream), else bytes as they are.
void writeLine(std::FILE* stream, const char* text);
