// The message boxes, titled after the program file.
#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// Builds each box on the stack and runs it with exec(), so a call blocks until the user has
// answered. The titles come from applicationTitle(), which drops only the last suffix of the
// running program's file name: tool.v2.exe gives tool.v2.
QString applicationTitle() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

namespace {

void showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}

}  // namespace

void showMessageBox(QWidget* owner, const QString& text) { showBox(owner, QMessageBox::NoIcon, text); }

void showWarningBox(QWidget* owner, const QString& text) { showBox(owner, QMessageBox::Warning, text); }

bool askToReplace(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Warning, applicationTitle(), question, QMessageBox::NoButton, owner);
  box.setObjectName(QStringLiteral("replaceQuestion"));
  QPushButton* replace =
      box.addButton(QCoreApplication::translate("MessageBox", "Replace"), QMessageBox::AcceptRole);
  replace->setObjectName(QStringLiteral("replaceButton"));
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // Escape and the close box count as a click on the escape button, Cancel, so any way out other
  // than Replace gives false.
  return box.clickedButton() == replace;
}
