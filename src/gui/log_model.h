// The lines of the message list, newest first, for a QListView, each with the sign of its severity.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <cstddef>
#include <vector>

#include "foundation/messages.h"

// Lines are kept in the order they arrive and row r shows the r-th newest, so
// that a new line on top costs the same with 10 or 100,000 lines above it
// (a list widget's insertion at row 0 moves every row after it). A row's
// tooltip is its whole line, for lines wider than the list; its decoration
// marks a warning or an error (an information line gets a blank of the same
// size, so that the texts line up), and its accessible text names the
// severity.
class LogModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit LogModel(QObject* parent = nullptr);

  // line becomes row 0.
  void insertAtTop(const QString& line, Severity severity);
  // line is NUL-terminated Windows-1252 text, an information.
  void insertLineAtTop(const char* line);
  void clearLines();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The text of row r, or the empty text when there is no such row.
  QString line(int row) const;
  Severity severity(int row) const;
  // The row of the line with the most characters (the newest of equals), or
  // -1 when there are no lines.
  int longestRow() const;

 private:
  struct Line {
    QString text;
    Severity severity;
  };
  const Line* at(int row) const;

  std::vector<Line> lines_;  // oldest first
  size_t longest_ = 0;       // index in lines_ of the longest line
  QIcon warning_;
  QIcon error_;
  QIcon blank_;
};
