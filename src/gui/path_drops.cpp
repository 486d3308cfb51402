// Where a dropped file goes: the field it was dropped on, or the field of its kind.
#include "path_drops.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "app/path_field.h"
#include "gui/qt_text.h"

namespace {

// The first local file among the dropped data's URLs, or the empty text.
QString droppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return QDir::toNativeSeparators(url.toLocalFile());
  }
  return QString();
}

}  // namespace

PathDrops::PathDrops(QWidget* window, QLineEdit* pdbField, QLineEdit* csvField)
    : QObject(window), window_(window), pdbField_(pdbField), csvField_(csvField) {
  window_->setAcceptDrops(true);
  for (QObject* watched : {static_cast<QObject*>(window_), static_cast<QObject*>(pdbField_),
                           static_cast<QObject*>(csvField_)}) {
    watched->installEventFilter(this);
  }
}

bool PathDrops::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool drag = type == QEvent::DragEnter || type == QEvent::DragMove;
  if (!drag && type != QEvent::Drop) return false;
  auto* dropping = static_cast<QDropEvent*>(event);
  const QString path = droppedPath(dropping->mimeData());
  if (path.isEmpty()) return false;
  QLineEdit* field = qobject_cast<QLineEdit*>(watched);
  if (field == nullptr) {
    if (watched != window_) return false;
    // Dragging over the window only asks whether it takes files; the drop reads the file's start.
    field = drag || fieldForFile(pathToText(path)) == PathField::Csv ? csvField_ : pdbField_;
  }
  if (!drag) field->setText(path);
  dropping->acceptProposedAction();
  return true;
}
