// The message boxes, titled after the program file.
#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString applicationTitle() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void showMessageBox(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}

bool askToReplace(QWidget* owner, const QString& path) {
  QMessageBox box(QMessageBox::Warning, applicationTitle(),
                  QCoreApplication::translate("MessageBox", "%1 already exists. Replace it?")
                      .arg(QFileInfo(path).fileName()),
                  QMessageBox::NoButton, owner);
  box.setObjectName(QStringLiteral("replaceQuestion"));
  QPushButton* replace =
      box.addButton(QCoreApplication::translate("MessageBox", "Replace"), QMessageBox::AcceptRole);
  replace->setObjectName(QStringLiteral("replaceButton"));
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == replace;
}
