// The lines of the message list, newest first, for a QListView.
#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <vector>

// Lines are kept in the order they arrive and row r shows the r-th newest, so
// that a new line on top costs the same with 10 or 100,000 lines above it
// (a list widget's insertion at row 0 moves every row after it). Lines are
// Windows-1252 bytes, decoded only when a row is shown. A row's tooltip is
// its whole line, for lines wider than the list.
class LogModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit LogModel(QObject* parent = nullptr);

  // line is NUL-terminated; it becomes row 0.
  void insertLineAtTop(const char* line);
  void clearLines();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The text of row r, or the empty text when there is no such row.
  QString line(int row) const;
  // The row of the line with the most characters (the newest of equals), or
  // -1 when there are no lines.
  int longestRow() const;

 private:
  std::string bytes_;           // all lines, back to back, oldest first
  std::vector<size_t> starts_;  // where each line begins in bytes_
  size_t longest_ = 0;          // index in starts_ of the longest line
  size_t longestLength_ = 0;
};
