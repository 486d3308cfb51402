// How the message list sizes its rows: every row as wide as the longest line, so that the
// horizontal scroll bar reaches the end of each one.
#pragma once

#include <QStyledItemDelegate>

// For a view of a LogModel with uniform item sizes, which asks the size of
// one row only: the answer is the size of the model's longest line (the one
// with the most characters stands for the widest), so a long log costs one
// measure per layout, not one per line.
class LogDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
