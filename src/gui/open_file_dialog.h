// The file dialog behind the two Browse buttons.
#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// An open dialog with no filter, no initial name and no default extension,
// in which a file that does not exist yet may be named, so that Browse also
// picks a new output file. Qt's dialog has no read-only box to hide; the
// overwrite prompt is left on, though in open mode it never shows.
std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* owner);

// Runs that dialog modally: the chosen file's full path after OK, the empty
// text after Cancel.
QString chooseFileInDialog(QWidget* owner);
