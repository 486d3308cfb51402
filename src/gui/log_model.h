// The log's entries for the message list, newest first, each line with the sign of its severity.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <cstddef>
#include <vector>

#include "foundation/log.h"

// The sink of the window's log. Entries are kept in the order they arrive
// and row r shows the r-th newest, so that a new line on top costs the same
// with 10 or 100,000 lines above it (a list widget's insertion at row 0
// moves every row after it). A row's text is the entry's line in the
// window's language (messageLine), made when the row is shown; its tooltip is
// the whole line, for lines wider than the list; its decoration marks a
// warning or an error (an information line gets a blank of the same size,
// so that the texts line up), and its accessible text names the severity.
class LogModel : public QAbstractListModel, public LogSink {
  Q_OBJECT

 public:
  explicit LogModel(QObject* parent = nullptr);

  // The lines in French; in English until told.
  void setFrench(bool french) { french_ = french; }

  // The entry becomes row 0.
  void add(const LogEntry& entry) override;
  void clear() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The text of row r, or the empty text when there is no such row.
  QString line(int row) const;
  Severity severity(int row) const;
  // The entry of row r, which must exist.
  const LogEntry& entry(int row) const;
  // The row of the line with the most characters (the newest of equals), or
  // -1 when there are no lines.
  int longestRow() const;

 private:
  const LogEntry* at(int row) const;

  std::vector<LogEntry> entries_;  // oldest first
  size_t longest_ = 0;             // index in entries_ of the longest line
  qsizetype longestLength_ = 0;
  QIcon warning_;
  QIcon error_;
  QIcon blank_;
  bool french_ = false;
};
