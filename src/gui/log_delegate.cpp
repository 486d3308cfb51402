// The row size of the message list.
#include "log_delegate.h"

#include "gui/log_model.h"

// Answers for the model's longest line whatever row is asked about; an empty log or another model
// gets the default size.
QSize LogDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* log = qobject_cast<const LogModel*>(index.model());
  if (log == nullptr || log->longestRow() < 0) {
    return QStyledItemDelegate::sizeHint(option, index);
  }
  return QStyledItemDelegate::sizeHint(option, log->index(log->longestRow()));
}
