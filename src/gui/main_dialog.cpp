// The main window's controls, menus, data exchange and commands.
#include "main_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "gui/about_dialog.h"
#include "gui/dialog_units.h"
#include "gui/log_model.h"
#include "gui/message_box.h"
#include "gui/open_file_dialog.h"
#include "gui/program_icon.h"
#include "gui/qt_text.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

// The numbers of the menu commands; "UTF-8 CSV" is the one added to them.
constexpr int kFrenchCommand = 32771;
constexpr int kEnglishCommand = 32772;
constexpr int kQuitCommand = 32773;
constexpr int kAboutCommand = 32774;
constexpr int kUtf8CsvCommand = 32775;

#ifdef Q_OS_WIN
// The system menu's About item; the system keeps the low four bits of a
// command for itself.
constexpr UINT kAboutSystemCommand = 16;
#endif

template <typename Widget>
Widget* named(Widget* widget, const char* name, int controlId) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setProperty("controlId", controlId);
  return widget;
}

// At least the size the layout gives it, more if the style needs it to show
// its text.
void sizeIn(const DialogUnits& units, QWidget* widget, int width, int height) {
  widget->setFixedSize(units.size(width, height).expandedTo(widget->sizeHint()));
}

}  // namespace

MainDialog::MainDialog(QWidget* parent)
    : QDialog(parent, kWindowFlags),
      converter_(*this),
      pathChooser_(chooseFileInDialog),
      messagePresenter_(showMessageBox) {
  setObjectName(QStringLiteral("mainDialog"));
  setWindowTitle(QStringLiteral("Csv2Vinorel"));
  converter_.pdbPath.assign(kDefaultPdbPath);
  converter_.csvPath.assign(kDefaultCsvPath);
  buildControls();
  buildMenus();
  setLogSink(this);
  initialise();
}

MainDialog::~MainDialog() { setLogSink(nullptr); }

void MainDialog::buildControls() {
  const DialogUnits units(font());

  // Created in tab order: the first one takes the focus when the window opens.
  quitButton_ = named(new QPushButton(QStringLiteral("Quit"), this), "quitButton", 1);
  quitButton_->setDefault(true);
  auto* pdbGroup = new QGroupBox(QStringLiteral("PDB file"), this);
  pdbGroup->setObjectName(QStringLiteral("pdbGroup"));
  pdbPathEdit_ = named(new QLineEdit(pdbGroup), "pdbPathEdit", 1000);
  auto* csvGroup = new QGroupBox(QStringLiteral("CSV file"), this);
  csvGroup->setObjectName(QStringLiteral("csvGroup"));
  csvPathEdit_ = named(new QLineEdit(csvGroup), "csvPathEdit", 1001);
  pdbBrowseButton_ =
      named(new QPushButton(QStringLiteral("Browse"), this), "pdbBrowseButton", 1002);
  csvBrowseButton_ =
      named(new QPushButton(QStringLiteral("Browse"), this), "csvBrowseButton", 1003);
  csvToPdbButton_ =
      named(new QPushButton(QStringLiteral("CSV -> PDB"), this), "csvToPdbButton", 1004);
  pdbToCsvButton_ =
      named(new QPushButton(QStringLiteral("PDB -> CSV"), this), "pdbToCsvButton", 1005);
  messageList_ = named(new QListView(this), "messageList", 1007);
  languageLabelControl_ = named(new QLabel(this), "languageLabel", 1009);
  QWidget::setTabOrder(quitButton_, pdbPathEdit_);
  QWidget::setTabOrder(pdbPathEdit_, csvPathEdit_);
  QWidget::setTabOrder(csvPathEdit_, pdbBrowseButton_);
  QWidget::setTabOrder(pdbBrowseButton_, csvBrowseButton_);
  QWidget::setTabOrder(csvBrowseButton_, csvToPdbButton_);
  QWidget::setTabOrder(csvToPdbButton_, pdbToCsvButton_);
  QWidget::setTabOrder(pdbToCsvButton_, messageList_);

  messages_ = new LogModel(this);
  messageList_->setModel(messages_);
  // One height for every row keeps the layout of a long log linear; lines
  // longer than the list are cut at its edge.
  messageList_->setUniformItemSizes(true);
  messageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  messageList_->setTextElideMode(Qt::ElideNone);
  messageList_->setWordWrap(false);
  messageList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  messageList_->setSelectionMode(QAbstractItemView::SingleSelection);

  // A path field and its Browse button share one height, so they line up.
  const int pathRowHeight = std::max(
      {units.y(12), pdbPathEdit_->sizeHint().height(), pdbBrowseButton_->sizeHint().height()});
  for (QLineEdit* edit : {pdbPathEdit_, csvPathEdit_}) {
    edit->setFixedSize(std::max(units.x(152), edit->sizeHint().width()), pathRowHeight);
  }
  for (QPushButton* browse : {pdbBrowseButton_, csvBrowseButton_}) {
    browse->setFixedSize(std::max(units.x(48), browse->sizeHint().width()), pathRowHeight);
  }
  sizeIn(units, quitButton_, 50, 14);
  sizeIn(units, csvToPdbButton_, 48, 12);
  sizeIn(units, pdbToCsvButton_, 52, 12);
  languageLabelControl_->setFixedWidth(units.x(44));
  languageLabelControl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  messageList_->setFixedSize(units.size(232, 64));

  const int groupMargin = units.y(4);
  for (auto [group, edit] :
       {std::pair{pdbGroup, pdbPathEdit_}, std::pair{csvGroup, csvPathEdit_}}) {
    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(units.x(4), 0, units.x(8), groupMargin);
    inside->addWidget(edit);
  }

  auto* top = new QGridLayout;
  top->setHorizontalSpacing(units.x(12));
  top->setVerticalSpacing(units.y(4));
  top->addWidget(pdbGroup, 0, 0);
  top->addWidget(csvGroup, 1, 0);
  // Each Browse button sits level with its path field, outside the group.
  int row = 0;
  for (QPushButton* browse : {pdbBrowseButton_, csvBrowseButton_}) {
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(0, 0, 0, groupMargin + pdbGroup->contentsMargins().bottom());
    cell->addStretch();
    cell->addWidget(browse);
    top->addLayout(cell, row++, 1, Qt::AlignLeft);
  }
  auto* commands = new QHBoxLayout;
  commands->setContentsMargins(0, units.y(8), 0, 0);
  commands->setSpacing(units.x(8));
  commands->addWidget(csvToPdbButton_, 0, Qt::AlignBottom);
  commands->addWidget(pdbToCsvButton_, 0, Qt::AlignBottom);
  commands->addWidget(languageLabelControl_, 0, Qt::AlignVCenter);
  commands->addStretch();
  top->addLayout(commands, 2, 0);
  top->addWidget(quitButton_, 2, 1, Qt::AlignLeft | Qt::AlignBottom);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(units.x(4), units.y(4), units.x(4), units.y(5));
  window->setSpacing(0);
  window->addLayout(top);
  window->addSpacing(units.y(8));
  window->addWidget(messageList_);
  // The window keeps the size its layout gives it, as a dialog frame does.
  window->setSizeConstraint(QLayout::SetFixedSize);

  connect(quitButton_, &QPushButton::clicked, this, &MainDialog::accept);
  connect(pdbBrowseButton_, &QPushButton::clicked, this,
          [this] { browseForPath(converter_.pdbPath); });
  connect(csvBrowseButton_, &QPushButton::clicked, this,
          [this] { browseForPath(converter_.csvPath); });
  connect(csvToPdbButton_, &QPushButton::clicked, this, [this] { converter_.convertCsvToPdb(); });
  connect(pdbToCsvButton_, &QPushButton::clicked, this, [this] { converter_.convertPdbToCsv(); });
}

void MainDialog::buildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("menuBar"));

  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  QAction* quit = named(file->addAction(QStringLiteral("Quit")), "quitAction", kQuitCommand);
  connect(quit, &QAction::triggered, this, [this] { done(kMenuQuitResult); });

  QMenu* language = bar->addMenu(QStringLiteral("Language"));
  language->setObjectName(QStringLiteral("languageMenu"));
  QAction* french =
      named(language->addAction(QStringLiteral("Français")), "frenchAction", kFrenchCommand);
  connect(french, &QAction::triggered, this, [this] { chooseLanguage(French); });
  QAction* english =
      named(language->addAction(QStringLiteral("English")), "englishAction", kEnglishCommand);
  connect(english, &QAction::triggered, this, [this] { chooseLanguage(English); });

  QMenu* options = bar->addMenu(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("optionsMenu"));
  QAction* utf8 =
      named(options->addAction(QStringLiteral("UTF-8 CSV")), "utf8CsvAction", kUtf8CsvCommand);
  utf8->setCheckable(true);
  utf8->setChecked(false);
  connect(utf8, &QAction::toggled, this, [this](bool on) { converter_.utf8Output = on; });

  // A command on the bar itself, with no menu below it.
  QAction* about = named(bar->addAction(QStringLiteral("About")), "aboutAction", kAboutCommand);
  connect(about, &QAction::triggered, this, &MainDialog::showAbout);

  layout()->setMenuBar(bar);
}

void MainDialog::initialise() {
  showInWindow();
  fillColumnNames();
#ifdef Q_OS_WIN
  if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutSystemCommand, L"&About Csv2Vinorel...");
  }
#endif
  setWindowIcon(programIcon());
  chooseLanguage(French);
}

void MainDialog::insertLineAtTop(const char* line) { messages_->insertLineAtTop(line); }

void MainDialog::clearLines() { messages_->clearLines(); }

void MainDialog::takeFromWindow(Converter& converter) {
  converter.pdbPath = pathToText(pdbPathEdit_->text());
  converter.csvPath = pathToText(csvPathEdit_->text());
  languageLabel = languageLabelControl_->text();
}

void MainDialog::showMessage(const char* text) { messagePresenter_(this, fromWindows1252(text)); }

void MainDialog::showInWindow() {
  pdbPathEdit_->setText(pathFromText(converter_.pdbPath));
  csvPathEdit_->setText(pathFromText(converter_.csvPath));
  languageLabelControl_->setText(languageLabel);
}

void MainDialog::browseForPath(TextString& field) {
  field = pathToText(pathChooser_(this));
  showInWindow();
}

void MainDialog::chooseLanguage(Language language) {
  converter_.language = language;
  languageLabel = language == French ? QStringLiteral("French") : QStringLiteral("English");
  showInWindow();
}

void MainDialog::showAbout() {
  AboutDialog about;
  about.exec();
}

void MainDialog::accept() {
  takeFromWindow(converter_);
  done(kQuitResult);
}

void MainDialog::reject() { done(kCancelResult); }

#ifdef Q_OS_WIN
bool MainDialog::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_SYSCOMMAND &&
      (msg->wParam & 0xFFF0) == kAboutSystemCommand) {
    showAbout();
    *result = 0;
    return true;
  }
  return QDialog::nativeEvent(eventType, message, result);
}
#endif
