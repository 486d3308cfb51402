// The main window's sizes and layout, in the dialog units its template was drawn in.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "gui/dialog_units.h"
#include "gui/log_delegate.h"
#include "gui/log_model.h"
#include "gui/main_dialog.h"
#include "gui/message_list.h"

namespace {

// At least the size the layout gives it, more if the style needs it to show
// its text.
void sizeIn(const DialogUnits& units, QWidget* widget, int width, int height) {
  widget->setFixedSize(units.size(width, height).expandedTo(widget->sizeHint()));
}

}  // namespace

void MainDialog::setUpMessageList() {
  messageList_->setModel(messages_);
  // One size for every row keeps the layout of a long log linear; the
  // delegate makes it the longest line's, for the horizontal scroll bar.
  messageList_->setItemDelegate(new LogDelegate(messageList_));
  messageList_->setUniformItemSizes(true);
  // The signs of severity at the size of the text beside them, as large as
  // an information line's blank.
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, messageList_);
  messageList_->setIconSize(QSize(iconSize, iconSize));
  messageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  messageList_->setTextElideMode(Qt::ElideNone);
  messageList_->setWordWrap(false);
  messageList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MainDialog::sizeControls() {
  const DialogUnits units(font());
  // A path field and its Browse button share one height, so they line up.
  const int pathRowHeight = std::max(
      {units.y(12), pdbPathEdit_->sizeHint().height(), pdbBrowseButton_->sizeHint().height()});
  for (QLineEdit* edit : {pdbPathEdit_, csvPathEdit_}) {
    edit->setMinimumWidth(std::max(units.x(152), edit->sizeHint().width()));
    edit->setFixedHeight(pathRowHeight);
  }
  for (QPushButton* browse : {pdbBrowseButton_, csvBrowseButton_}) {
    browse->setFixedSize(std::max(units.x(48), browse->sizeHint().width()), pathRowHeight);
  }
  sizeIn(units, quitButton_, 50, 14);
  sizeIn(units, csvToPdbButton_, 48, 12);
  sizeIn(units, pdbToCsvButton_, 52, 12);
  // Its text is the longest, in French more so: it may grow, never shrink below it.
  openButton_->setMinimumSize(units.size(64, 12).expandedTo(openButton_->sizeHint()));
  openButton_->setFixedHeight(openButton_->minimumHeight());
  languageLabel_->setMinimumWidth(units.x(44));
  languageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  progressBar_->setFixedSize(units.x(48), units.y(8));
  messageList_->setMinimumSize(units.size(232, 64));
}

void MainDialog::layOutControls() {
  const DialogUnits units(font());
  const int groupMargin = units.y(4);
  for (auto [group, edit] : {std::pair{pdbGroup_, pdbPathEdit_}, std::pair{csvGroup_, csvPathEdit_}}) {
    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(units.x(4), 0, units.x(8), groupMargin);
    inside->addWidget(edit);
  }
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(units.x(12));
  top->setColumnStretch(0, 1);
  top->setVerticalSpacing(units.y(4));
  top->addWidget(pdbGroup_, 0, 0);
  top->addWidget(csvGroup_, 1, 0);
  // Each Browse button sits level with its path field, outside the group.
  int row = 0;
  for (QPushButton* browse : {pdbBrowseButton_, csvBrowseButton_}) {
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(0, 0, 0, groupMargin + pdbGroup_->contentsMargins().bottom());
    cell->addStretch();
    cell->addWidget(browse);
    top->addLayout(cell, row++, 1, Qt::AlignLeft);
  }
  auto* commands = new QHBoxLayout;
  commands->setContentsMargins(0, units.y(8), 0, 0);
  commands->setSpacing(units.x(8));
  commands->addWidget(csvToPdbButton_, 0, Qt::AlignBottom);
  commands->addWidget(pdbToCsvButton_, 0, Qt::AlignBottom);
  commands->addWidget(languageLabel_, 0, Qt::AlignVCenter);
  commands->addWidget(progressBar_, 0, Qt::AlignVCenter);
  commands->addStretch();
  commands->addWidget(openButton_, 0, Qt::AlignBottom);
  top->addLayout(commands, 2, 0);
  top->addWidget(quitButton_, 2, 1, Qt::AlignLeft | Qt::AlignBottom);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(units.x(4), units.y(4), units.x(4), units.y(5));
  window->setSpacing(0);
  window->addLayout(top);
  window->addSpacing(units.y(8));
  // The list takes whatever room the window gains.
  window->addWidget(messageList_, 1);
  // It opens a little taller than its smallest, the list showing a dozen lines.
  resize(minimumSizeHint() + QSize(0, units.y(36)));
}
