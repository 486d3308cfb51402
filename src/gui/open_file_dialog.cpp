// Building and running the Browse dialog.
#include "open_file_dialog.h"

#include <QFileDialog>
#include <QStringList>

std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* owner) {
  auto dialog = std::make_unique<QFileDialog>(owner);
  dialog->setObjectName(QStringLiteral("openFileDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QString());
  dialog->setNameFilters(QStringList());
  return dialog;
}

QString chooseFileInDialog(QWidget* owner) {
  const std::unique_ptr<QFileDialog> dialog = makeOpenFileDialog(owner);
  if (dialog->exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}
