// Storage of the log lines in arrival order, shown newest first.
#include "log_model.h"

#include <cstring>

#include "gui/qt_text.h"

// Keeps the lines' bytes in one growing string with a start offset for each, and turns view rows
// into storage indexes by counting back from the end. An insertion appends to both and may move
// the longest-line mark, which longestRow later converts.
LogModel::LogModel(QObject* parent) : QAbstractListModel(parent) {}

void LogModel::insertLineAtTop(const char* line) {
  const size_t length = std::strlen(line);
  beginInsertRows(QModelIndex(), 0, 0);
  if (starts_.empty() || length >= longestLength_) {
    // Read before push_back, so it is the index the new line is about to get.
    longest_ = starts_.size();
    longestLength_ = length;
  }
  starts_.push_back(bytes_.size());
  bytes_.append(line, length);
  endInsertRows();
}

void LogModel::clearLines() {
  beginResetModel();
  bytes_.clear();
  starts_.clear();
  longest_ = 0;
  longestLength_ = 0;
  endResetModel();
}

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()) return QVariant();
  return line(index.row());
}

int LogModel::longestRow() const {
  return starts_.empty() ? -1 : static_cast<int>(starts_.size() - 1 - longest_);
}

QString LogModel::line(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= starts_.size()) return QString();
  // With three lines stored, row 0 is index 2 and row 2 is index 0.
  const size_t i = starts_.size() - 1 - static_cast<size_t>(row);
  const size_t begin = starts_[i];
  const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
  return fromWindows1252(bytes_.data() + begin, end - begin);
}
