// The program's version, from the build's project version, and its licence as --version prints it.
#pragma once

inline constexpr char kVersion[] = CSV2VINOREL_VERSION;

inline constexpr char kLicence[] =
    "Copyright (c) 2027 The Csv2Vinorel developers.\n"
    "Free software under the MIT licence: you may use, copy, change and share it;\n"
    "it comes without any warranty. See the file LICENSE that comes with it.\n";
