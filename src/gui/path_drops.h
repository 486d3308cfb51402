// Files dropped onto the window's two path fields, or onto the window itself.
#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// A file dropped onto a path field, or onto the window (a .pdb file to the
// PDB field, any other to the CSV field), replaces that field's text with
// its local path, as typing would. Other drops (dragged text) a field
// handles as usual. Owned by the window; the fields are the window's.
class PathDrops : public QObject {
  Q_OBJECT

 public:
  PathDrops(QWidget* window, QLineEdit* pdbField, QLineEdit* csvField);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QLineEdit* pdbField_;
  QLineEdit* csvField_;
};
