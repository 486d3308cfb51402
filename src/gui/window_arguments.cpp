// Sorting the files of the command line into the two path fields by their first bytes.
#include "window_arguments.h"

#include <QFile>
#include <QFileInfo>

#include "app/path_field.h"
#include "app/version.h"
#include "gui/qt_text.h"

namespace {

// Walks the arguments once, in order, taking each as the end-of-options mark, an option or a file,
// and lets fieldForFile() choose a file's field. The help and version texts are only built here,
// for the caller to print.
bool belongsInPdbField(const QString& path) {
  return fieldForFile(pathToText(path)) == PathField::Pdb;
}

}  // namespace

WindowArguments readWindowArguments(const QStringList& arguments) {
  WindowArguments result;
  bool optionsDone = false;
  for (const QString& argument : arguments) {
    if (!optionsDone && argument == QStringLiteral("--")) {
      optionsDone = true;
      continue;
    }
    // A lone "-" has size 1 and so counts as a file. Of several options only the first is
    // reported, and none stops the walk.
    if (!optionsDone && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
      if (result.unknownOption.isEmpty()) result.unknownOption = argument;
      continue;
    }
    const QString path = QFileInfo(argument).absoluteFilePath();
    QString& field = belongsInPdbField(path) ? result.pdbPath : result.csvPath;
    // An empty field means it is still free: a.csv b.csv c.pdb, none of them existing yet, gives
    // csvPath a.csv, pdbPath c.pdb and b.csv in unused.
    if (field.isEmpty()) {
      field = path;
    } else {
      result.unused << path;
    }
  }
  return result;
}

QString windowHelp() {
  return QStringLiteral(
      "Usage: csv2vinorel [FILE...]\n"
      "\n"
      "Opens the window that converts a Palm handheld's wine cellar between its PDB file\n"
      "and a CSV or spreadsheet file. Each FILE goes into the path field of its kind, told\n"
      "by its content: the handheld's database into the PDB field, a CSV, .ods or .xlsx\n"
      "file into the CSV field (a file that does not exist yet by its extension).\n"
      "  --help      show this text\n"
      "  --version   show the version and the licence\n"
      "csv2vinorel-cli runs the same conversions for scripts.\n");
}

QString windowVersion() {
  return QStringLiteral("Csv2Vinorel Version %1\n").arg(QString::fromLatin1(kVersion)) +
         QString::fromLatin1(kLicence);
}
