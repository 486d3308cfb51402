// Selecting, copying and saving the message list's lines.
#include "message_list.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "gui/message_box.h"

namespace {

// Turns the rows of the list's model into text and sends it to the clipboard or to a file. The
// context menu's actions and the key handler end in the same copy and save methods, which read the
// model afresh at each call. Saving goes through two replaceable callbacks, one that asks for the
// path and one that shows a failure.
QString askWhereToSave(QWidget* owner) {
  return QFileDialog::getSaveFileName(
      owner, MessageList::tr("Save messages as"),
      QDir(QDir::homePath()).filePath(MessageList::tr("messages.txt")),
      MessageList::tr("Text files (*.txt);;All files (*)"));
}

}  // namespace

MessageList::MessageList(QWidget* parent)
    : QListView(parent), saveChooser_(askWhereToSave), failurePresenter_(showMessageBox) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy the menu is built from the widget's own actions, so the addAction() calls
  // below are what fill it.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  copyAction_ = new QAction(tr("&Copy"), this);
  copyAction_->setObjectName(QStringLiteral("copyMessagesAction"));
  copyAction_->setShortcut(QKeySequence::Copy);
  connect(copyAction_, &QAction::triggered, this, &MessageList::copySelection);
  copyAllAction_ = new QAction(tr("Copy &all"), this);
  copyAllAction_->setObjectName(QStringLiteral("copyAllMessagesAction"));
  connect(copyAllAction_, &QAction::triggered, this, &MessageList::copyAll);
  saveAction_ = new QAction(tr("&Save messages as…"), this);
  saveAction_->setObjectName(QStringLiteral("saveMessagesAction"));
  connect(saveAction_, &QAction::triggered, this, &MessageList::saveAs);
  for (QAction* action : {copyAction_, copyAllAction_, saveAction_}) {
    // Only while the list has the focus: Ctrl+C in a path field copies its text.
    action->setShortcutContext(Qt::WidgetShortcut);
    addAction(action);
  }
}

QString MessageList::selectedText() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  // The selection's indexes come in no promised order. Sorted, rows picked as 4, 1, 2 are copied
  // as 1, 2, 4, the way the list shows them.
  std::sort(rows.begin(), rows.end());
  QString text;
  for (int row : rows) {
    text += model()->index(row, 0).data().toString();
    text += QLatin1Char('\n');
  }
  return text;
}

QString MessageList::allText() const {
  QString text;
  const int rows = model() == nullptr ? 0 : model()->rowCount();
  for (int row = 0; row < rows; ++row) {
    text += model()->index(row, 0).data().toString();
    text += QLatin1Char('\n');
  }
  return text;
}

void MessageList::copySelection() const {
  QApplication::clipboard()->setText(selectedText());
}

void MessageList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void MessageList::copyAll() const { QApplication::clipboard()->setText(allText()); }

bool MessageList::saveAs() {
  const QString path = saveChooser_(window());
  if (path.isEmpty()) return false;
  QString text;
  // The test compares before it decrements, so three rows are visited as 2, 1, 0. Without a model
  // the count is 0 and the text stays empty.
  for (int row = model() == nullptr ? 0 : model()->rowCount(); row-- > 0;) {
    text += model()->index(row, 0).data().toString();
    text += QLatin1Char('\n');
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(); leaving before
  // that keeps an existing file as it was. The Text flag makes each line feed a CR LF on Windows.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 ||
      !file.commit()) {
    failurePresenter_(window(), tr("The messages could not be saved in %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
  }
  return true;
}
