// Storage of the log's entries in arrival order, shown newest first with the signs of their severity.
#include "log_model.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include "app/message_text.h"

namespace {

QString lineText(const LogEntry& entry, bool french) { return QString::fromStdString(messageLine(entry, french)); }

}  // namespace

LogModel::LogModel(QObject* parent) : QAbstractListModel(parent) {
  const QStyle* style = QApplication::style();
  warning_ = style->standardIcon(QStyle::SP_MessageBoxWarning);
  error_ = style->standardIcon(QStyle::SP_MessageBoxCritical);
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  blank_ = QIcon(blank);
}

void LogModel::add(const LogEntry& entry) {
  // Every line's time takes the same room.
  const qsizetype length = QString::fromStdString(messageText(entry, french_)).size();
  beginInsertRows(QModelIndex(), 0, 0);
  if (entries_.empty() || length >= longestLength_) {
    longest_ = entries_.size();
    longestLength_ = length;
  }
  entries_.push_back(entry);
  endInsertRows();
}

void LogModel::clear() {
  beginResetModel();
  entries_.clear();
  longest_ = 0;
  longestLength_ = 0;
  endResetModel();
}

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

const LogEntry* LogModel::at(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return nullptr;
  return &entries_[entries_.size() - 1 - static_cast<size_t>(row)];
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  const LogEntry* entry = index.isValid() ? at(index.row()) : nullptr;
  if (entry == nullptr) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return lineText(*entry, french_);
    case Qt::DecorationRole:
      return entry->severity == Severity::Error     ? error_
             : entry->severity == Severity::Warning ? warning_
                                                    : blank_;
    case Qt::AccessibleTextRole: {
      const QString text = lineText(*entry, french_);
      return entry->severity == Severity::Error     ? tr("Error: %1").arg(text)
             : entry->severity == Severity::Warning ? tr("Warning: %1").arg(text)
                                                    : text;
    }
    default:
      return QVariant();
  }
}

int LogModel::longestRow() const {
  return entries_.empty() ? -1 : static_cast<int>(entries_.size() - 1 - longest_);
}

const LogEntry& LogModel::entry(int row) const { return *at(row); }

QString LogModel::line(int row) const {
  const LogEntry* found = at(row);
  return found == nullptr ? QString() : lineText(*found, french_);
}

Severity LogModel::severity(int row) const {
  const LogEntry* found = at(row);
  return found == nullptr ? Severity::Information : found->severity;
}
