// The window program's command line: --help, --version, and files put in the path field of their kind.
#pragma once

#include <QString>
#include <QStringList>

// What the window starts with. A file goes into the field of its kind, told
// by its content: the handheld's database into the PDB field, a CSV or
// spreadsheet file into the CSV field; a file that is neither, or does not
// exist yet (an output to be), by its extension (.pdb to the PDB field).
// The first file of each kind is taken.
struct WindowArguments {
  QString pdbPath;
  QString csvPath;
  // The later files of a kind whose field was taken.
  QStringList unused;
  // An option the program does not know, or empty.
  QString unknownOption;
};

// arguments: the program's arguments without its name, Qt's own options
// taken out. After "--" every argument is a file.
WindowArguments readWindowArguments(const QStringList& arguments);

// The texts --help and --version print.
QString windowHelp();
QString windowVersion();
