// The message list: the log's lines, newest first, of which several can be selected, copied and saved.
#pragma once

#include <QListView>
#include <QString>
#include <functional>

class QAction;

// A view of any list model whose display texts are the lines. Ctrl+A selects
// every line, Ctrl+C copies the selected ones, and the context menu holds
// Copy, "Copy all" and "Save messages as…". Copies keep the list's order,
// newest first; a saved file reads oldest first, as the command line prints
// them. Each line ends with a line feed.
class MessageList : public QListView {
  Q_OBJECT

 public:
  // Asks where to save the messages; the empty text after Cancel.
  using SaveChooser = std::function<QString(QWidget* owner)>;
  // Shows text modally, owned by owner; returns once the user has closed it.
  using FailurePresenter = std::function<void(QWidget* owner, const QString& text)>;

  explicit MessageList(QWidget* parent = nullptr);

  QString selectedText() const;
  QString allText() const;
  void copySelection() const;
  void copyAll() const;
  // Asks for a file and writes the messages into it whole, or not at all;
  // false when it was not written (Cancel, or a failure that it shows).
  bool saveAs();

  // The real save dialog and message box by default; tests put their own.
  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
  void setFailurePresenter(FailurePresenter presenter) { failurePresenter_ = std::move(presenter); }

 protected:
  // The view's own Ctrl+C copies the current line only.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QAction* copyAction_ = nullptr;
  QAction* copyAllAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  SaveChooser saveChooser_;
  FailurePresenter failurePresenter_;
};
