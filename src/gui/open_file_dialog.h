// The file dialog behind the two Browse buttons.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

// What one Browse button asks of the dialog: its title, its name filters
// (the first is selected) and the folder it opens in.
struct PathRequest {
  QString title;
  QStringList filters;
  QString folder;
};

// An open dialog with no initial name and no default extension, in which a
// file that does not exist yet may be named, so that Browse also picks a new
// output file. Qt's dialog has no read-only box to hide; the overwrite prompt
// is left on, though in open mode it never shows.
std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* owner, const PathRequest& request);

// Runs that dialog modally: the chosen file's full path after OK, the empty
// text after Cancel.
QString chooseFileInDialog(QWidget* owner, const PathRequest& request);
