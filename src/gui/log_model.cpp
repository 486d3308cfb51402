// Storage of the log lines in arrival order, shown newest first with the signs of their severity.
#include "log_model.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <cstring>

#include "gui/qt_text.h"

LogModel::LogModel(QObject* parent) : QAbstractListModel(parent) {
  const QStyle* style = QApplication::style();
  warning_ = style->standardIcon(QStyle::SP_MessageBoxWarning);
  error_ = style->standardIcon(QStyle::SP_MessageBoxCritical);
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  blank_ = QIcon(blank);
}

void LogModel::insertAtTop(const QString& line, Severity severity) {
  beginInsertRows(QModelIndex(), 0, 0);
  if (lines_.empty() || line.size() >= lines_[longest_].text.size()) longest_ = lines_.size();
  lines_.push_back({line, severity});
  endInsertRows();
}

void LogModel::insertLineAtTop(const char* line) {
  insertAtTop(fromWindows1252(line, std::strlen(line)), Severity::Information);
}

void LogModel::clearLines() {
  beginResetModel();
  lines_.clear();
  longest_ = 0;
  endResetModel();
}

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

const LogModel::Line* LogModel::at(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= lines_.size()) return nullptr;
  return &lines_[lines_.size() - 1 - static_cast<size_t>(row)];
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  const Line* line = index.isValid() ? at(index.row()) : nullptr;
  if (line == nullptr) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return line->text;
    case Qt::DecorationRole:
      return line->severity == Severity::Error     ? error_
             : line->severity == Severity::Warning ? warning_
                                                   : blank_;
    case Qt::AccessibleTextRole:
      return line->severity == Severity::Error     ? tr("Error: %1").arg(line->text)
             : line->severity == Severity::Warning ? tr("Warning: %1").arg(line->text)
                                                   : line->text;
    default:
      return QVariant();
  }
}

int LogModel::longestRow() const {
  return lines_.empty() ? -1 : static_cast<int>(lines_.size() - 1 - longest_);
}

QString LogModel::line(int row) const {
  const Line* found = at(row);
  return found == nullptr ? QString() : found->text;
}

Severity LogModel::severity(int row) const {
  const Line* found = at(row);
  return found == nullptr ? Severity::Information : found->severity;
}
