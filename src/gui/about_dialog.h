// The About box: the program's picture, name and version, what it is for and its licence.
#pragma once

#include <QDialog>

// Closed by its "OK" button, Escape or its close box.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};
