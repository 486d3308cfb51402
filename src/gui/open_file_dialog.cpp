// Building and running the Browse dialog.
#include "open_file_dialog.h"

#include <QFileDialog>

// A request becomes a configured dialog here; chooseFileInDialog then runs it modally and reduces
// the outcome to one path or an empty QString.
std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* owner, const PathRequest& request) {
  auto dialog = std::make_unique<QFileDialog>(owner, request.title, request.folder);
  dialog->setObjectName(QStringLiteral("openFileDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QString());
  dialog->setNameFilters(request.filters);
  return dialog;
}

QString chooseFileInDialog(QWidget* owner, const PathRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = makeOpenFileDialog(owner, request);
  if (dialog->exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog->selectedFiles();
  // An accepted dialog with no selection gives the same result as Cancel, and first() is never
  // called on an empty list.
  return files.isEmpty() ? QString() : files.first();
}
