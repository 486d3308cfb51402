// The message box with its title taken from the program file.
#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString applicationTitle() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void showMessageBox(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}
