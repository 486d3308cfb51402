// The program's arguments as UTF-8, whatever the system's code page.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they are read again
// as UTF-16 from the system, since argv holds them in the ANSI code page,
// where a name such as "łódź" may arrive as "lodz".
std::vector<std::string> programArguments(int argc, char** argv);
