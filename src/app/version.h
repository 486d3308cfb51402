// The program's version, from the build's project version.
#pragma once

inline constexpr char kVersion[] = CSV2VINOREL_VERSION;
