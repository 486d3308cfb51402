// Which of the window's two path fields a file given to it belongs in: dropped, or named on its command line.
#pragma once

#include <string>

enum class PathField { Pdb, Csv };

// By content, as the conversions tell it: the handheld's database goes to
// the PDB field whatever its name, CSV text and spreadsheet files to the CSV
// field. A file whose content tells neither (missing, a folder, empty,
// another or a damaged database) goes by its name: ".pdb" in any case to
// the PDB field, anything else to the CSV field.
PathField fieldForFile(const std::string& path);
