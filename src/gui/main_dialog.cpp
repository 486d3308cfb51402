// The main window's controls, menus, data exchange and commands.
#include "main_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "gui/about_dialog.h"
#include "gui/dialog_units.h"
#include "gui/log_delegate.h"
#include "gui/log_model.h"
#include "gui/message_box.h"
#include "gui/message_list.h"
#include "gui/message_text.h"
#include "gui/open_file_dialog.h"
#include "gui/path_drops.h"
#include "gui/program_icon.h"
#include "gui/qt_text.h"
#include "gui/remembered_paths.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

#ifdef Q_OS_WIN
// The system menu's About item; the system keeps the low four bits of a
// command for itself.
constexpr UINT kAboutSystemCommand = 16;
#endif

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// At least the size the layout gives it, more if the style needs it to show
// its text.
void sizeIn(const DialogUnits& units, QWidget* widget, int width, int height) {
  widget->setFixedSize(units.size(width, height).expandedTo(widget->sizeHint()));
}

// The folder a path names, when it exists.
QString existingFolderOf(const QString& path) {
  if (path.isEmpty()) return QString();
  const QFileInfo file(path);
  const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
  return QFileInfo(folder).isDir() ? folder : QString();
}

// Hands the entries logged on a conversion's thread to the window's sink on
// the window's thread, in their order.
class QueuedSink : public LogSink {
 public:
  explicit QueuedSink(LogModel& sink) : sink_(sink) {}
  void insertAtTop(const LogEntry& entry) override {
    LogModel* sink = &sink_;
    QMetaObject::invokeMethod(sink, [sink, entry] { sink->insertAtTop(entry); },
                              Qt::QueuedConnection);
  }
  void clearLines() override {
    LogModel* sink = &sink_;
    QMetaObject::invokeMethod(sink, [sink] { sink->clearLines(); }, Qt::QueuedConnection);
  }

 private:
  LogModel& sink_;
};

}  // namespace

MainDialog::MainDialog(QWidget* parent, LogClock clock)
    : QDialog(parent, kWindowFlags),
      messages_(new LogModel(this)),
      log_(*messages_, clock),
      pathChooser_(chooseFileInDialog),
      messagePresenter_(showMessageBox),
      fileOpener_(QDesktopServices::openUrl),
      replaceAsker_(askToReplace),
      conversionRunner_([](const ConversionRequest& request, Log& log, const ShowMessage& show) {
        return convertFiles(request, log, show);
      }),
      clock_(clock) {
  setObjectName(QStringLiteral("mainDialog"));
  setWindowTitle(QStringLiteral("Csv2Vinorel"));
  setSizeGripEnabled(true);
  fields_ = loadRememberedSettings();
  buildControls();
  new PathDrops(this, pdbPathEdit_, csvPathEdit_);
  buildMenus();
  initialise();
}

MainDialog::~MainDialog() = default;

void MainDialog::buildControls() {
  const DialogUnits units(font());

  // Created in tab order.
  quitButton_ = named(new QPushButton(tr("Quit"), this), "quitButton");
  auto* pdbGroup = new QGroupBox(tr("PDB file"), this);
  pdbGroup->setObjectName(QStringLiteral("pdbGroup"));
  pdbPathEdit_ = named(new QLineEdit(pdbGroup), "pdbPathEdit");
  auto* csvGroup = new QGroupBox(tr("CSV or spreadsheet file"), this);
  csvGroup->setObjectName(QStringLiteral("csvGroup"));
  csvPathEdit_ = named(new QLineEdit(csvGroup), "csvPathEdit");
  pdbBrowseButton_ = named(new QPushButton(tr("Browse"), this), "pdbBrowseButton");
  csvBrowseButton_ = named(new QPushButton(tr("Browse"), this), "csvBrowseButton");
  csvToPdbButton_ = named(new QPushButton(tr("CSV -> PDB"), this), "csvToPdbButton");
  pdbToCsvButton_ = named(new QPushButton(tr("PDB -> CSV"), this), "pdbToCsvButton");
  openCsvButton_ = named(new QPushButton(tr("Open the CSV file"), this), "openCsvButton");
  openCsvButton_->setEnabled(false);
  messageList_ = named(new MessageList(this), "messageList");
  languageLabelControl_ = named(new QLabel(this), "languageLabel");
  progressBar_ = named(new QProgressBar(this), "progressBar");
  // Until the run tells its first share done, the bar says only that it goes on.
  progressBar_->setRange(0, 0);
  progressBar_->setTextVisible(false);
  progressBar_->setAccessibleName(tr("Converting"));
  // Its room is kept while it is hidden, so that showing it moves nothing.
  QSizePolicy keepsItsRoom(QSizePolicy::Fixed, QSizePolicy::Fixed);
  keepsItsRoom.setRetainSizeWhenHidden(true);
  progressBar_->setSizePolicy(keepsItsRoom);
  progressBar_->hide();
  QWidget::setTabOrder(quitButton_, pdbPathEdit_);
  QWidget::setTabOrder(pdbPathEdit_, csvPathEdit_);
  QWidget::setTabOrder(csvPathEdit_, pdbBrowseButton_);
  QWidget::setTabOrder(pdbBrowseButton_, csvBrowseButton_);
  QWidget::setTabOrder(csvBrowseButton_, csvToPdbButton_);
  QWidget::setTabOrder(csvToPdbButton_, pdbToCsvButton_);
  QWidget::setTabOrder(pdbToCsvButton_, openCsvButton_);
  QWidget::setTabOrder(openCsvButton_, messageList_);
  // No default button: Enter in a path field or the list starts and ends
  // nothing. Enter on a button presses it (keyPressEvent).
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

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
  openCsvButton_->setMinimumSize(units.size(64, 12).expandedTo(openCsvButton_->sizeHint()));
  openCsvButton_->setFixedHeight(openCsvButton_->minimumHeight());
  languageLabelControl_->setMinimumWidth(units.x(44));
  progressBar_->setFixedSize(units.x(48), units.y(8));
  languageLabelControl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  messageList_->setMinimumSize(units.size(232, 64));

  const int groupMargin = units.y(4);
  for (auto [group, edit] :
       {std::pair{pdbGroup, pdbPathEdit_}, std::pair{csvGroup, csvPathEdit_}}) {
    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(units.x(4), 0, units.x(8), groupMargin);
    inside->addWidget(edit);
  }

  auto* top = new QGridLayout;
  top->setHorizontalSpacing(units.x(12));
  top->setColumnStretch(0, 1);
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
  commands->addWidget(progressBar_, 0, Qt::AlignVCenter);
  commands->addStretch();
  commands->addWidget(openCsvButton_, 0, Qt::AlignBottom);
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

  connect(quitButton_, &QPushButton::clicked, this, &MainDialog::accept);
  connect(pdbBrowseButton_, &QPushButton::clicked, this,
          [this] { browseForPath(fields_.pdbPath); });
  connect(csvBrowseButton_, &QPushButton::clicked, this,
          [this] { browseForPath(fields_.csvPath); });
  connect(csvToPdbButton_, &QPushButton::clicked, this, &MainDialog::runCsvToPdb);
  connect(pdbToCsvButton_, &QPushButton::clicked, this, &MainDialog::runPdbToCsv);
  connect(openCsvButton_, &QPushButton::clicked, this, &MainDialog::openWrittenCsv);
}

void MainDialog::buildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("menuBar"));

  QMenu* file = bar->addMenu(tr("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  QAction* quit = named(file->addAction(tr("&Quit")), "quitAction");
  connect(quit, &QAction::triggered, this, [this] { done(kMenuQuitResult); });

  QMenu* language = bar->addMenu(tr("&Language"));
  language->setObjectName(QStringLiteral("languageMenu"));
  auto* languages = new QActionGroup(language);
  frenchAction_ = named(language->addAction(tr("&Français")), "frenchAction");
  connect(frenchAction_, &QAction::triggered, this, [this] { chooseLanguage(French); });
  englishAction_ = named(language->addAction(tr("&English")), "englishAction");
  connect(englishAction_, &QAction::triggered, this, [this] { chooseLanguage(English); });
  for (QAction* choice : {frenchAction_, englishAction_}) {
    choice->setCheckable(true);
    languages->addAction(choice);
  }

  QMenu* options = bar->addMenu(tr("&Options"));
  options->setObjectName(QStringLiteral("optionsMenu"));
  QAction* utf8 = named(options->addAction(tr("&UTF-8 CSV")), "utf8CsvAction");
  utf8->setCheckable(true);
  utf8->setChecked(fields_.utf8Csv);
  connect(utf8, &QAction::toggled, this, [this](bool on) { fields_.utf8Csv = on; });
  // For a French Excel, which opens comma files with every row in one column.
  QAction* semicolons =
      named(options->addAction(tr("&Semicolons")), "semicolonsAction");
  semicolons->setCheckable(true);
  semicolons->setChecked(fields_.csvSeparator == ';');
  connect(semicolons, &QAction::toggled, this,
          [this](bool on) { fields_.csvSeparator = on ? ';' : ','; });

  // A command on the bar itself, with no menu below it.
  QAction* about = named(bar->addAction(tr("&About")), "aboutAction");
  connect(about, &QAction::triggered, this, &MainDialog::showAbout);

  layout()->setMenuBar(bar);
}

void MainDialog::initialise() {
  showInWindow();
#ifdef Q_OS_WIN
  if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutSystemCommand,
                reinterpret_cast<const wchar_t*>(tr("&About Csv2Vinorel...").utf16()));
  }
#endif
  setWindowIcon(programIcon());
  chooseLanguage(fields_.language);
  // The first thing to do is to give a path.
  pdbPathEdit_->setFocus();
}

void MainDialog::takeFromWindow() {
  fields_.pdbPath = pathToText(pdbPathEdit_->text());
  fields_.csvPath = pathToText(csvPathEdit_->text());
  languageLabel = languageLabelControl_->text();
}

void MainDialog::showInWindow() {
  pdbPathEdit_->setText(pathFromText(fields_.pdbPath));
  csvPathEdit_->setText(pathFromText(fields_.csvPath));
  languageLabelControl_->setText(languageLabel);
}

void MainDialog::putPaths(const QString& pdbPath, const QString& csvPath) {
  if (!pdbPath.isEmpty()) fields_.pdbPath = pathToText(QDir::toNativeSeparators(pdbPath));
  if (!csvPath.isEmpty()) fields_.csvPath = pathToText(QDir::toNativeSeparators(csvPath));
  showInWindow();
}

void MainDialog::browseForPath(std::string& field) {
  const QString chosen = pathChooser_(this, requestFor(field));
  // Cancel leaves the field as it was.
  if (chosen.isEmpty()) return;
  field = pathToText(chosen);
  showInWindow();
}

PathRequest MainDialog::requestFor(const std::string& field) const {
  const bool pdb = &field == &fields_.pdbPath;
  const std::string& other = pdb ? fields_.csvPath : fields_.pdbPath;
  PathRequest request;
  request.title = pdb ? tr("PDB file") : tr("CSV file");
  // The field's own kind first, so that its folder shows its files.
  request.filters << (pdb ? tr("Palm databases (*.pdb)")
                          : tr("CSV and spreadsheet files (*.csv *.txt *.ods *.xlsx)"))
                  << tr("All files (*)");
  // The folder of this field's file, else of the other field's, else home.
  request.folder = existingFolderOf(pathFromText(field));
  if (request.folder.isEmpty()) request.folder = existingFolderOf(pathFromText(other));
  if (request.folder.isEmpty()) request.folder = QDir::homePath();
  return request;
}

void MainDialog::chooseLanguage(Language language) {
  fields_.language = language;
  languageLabel = language == French ? tr("French") : tr("English");
  (language == French ? frenchAction_ : englishAction_)->setChecked(true);
  showInWindow();
}

bool MainDialog::mayReplace(const std::string& input, const std::string& output) {
  const QFileInfo file(pathFromText(output));
  if (!file.isFile() || written_.contains(file.canonicalFilePath())) return true;
  // The conversion refuses to write over its input, and says so.
  if (file.canonicalFilePath() == QFileInfo(pathFromText(input)).canonicalFilePath()) return true;
  return replaceAsker_(this, file.filePath());
}

bool MainDialog::run(Direction direction) {
  writtenCsv_.clear();
  openCsvButton_->setEnabled(false);
  takeFromWindow();
  const bool toPdb = direction == Direction::CsvToPdb;
  std::string& output = toPdb ? fields_.pdbPath : fields_.csvPath;
  ConversionRequest request;
  request.direction = direction;
  request.inputPath = toPdb ? fields_.csvPath : fields_.pdbPath;
  request.outputPath = output;
  request.language = fields_.language;
  request.utf8Csv = fields_.utf8Csv;
  request.csvSeparator = fields_.csvSeparator;
  if (!request.inputPath.empty() && !mayReplace(request.inputPath, outputPathOf(request))) {
    return false;
  }
  lastResult_ = runAside(request);
  if (!lastResult_.outputPath.empty()) output = lastResult_.outputPath;
  if (lastResult_.written) {
    const QString canonical = QFileInfo(pathFromText(output)).canonicalFilePath();
    if (!canonical.isEmpty() && !written_.contains(canonical)) written_ << canonical;
  }
  showInWindow();
  rememberSettings(fields_);
  if (closeAfterRun_ >= 0) done(closeAfterRun_);
  return true;
}

ConversionResult MainDialog::runAside(const ConversionRequest& asked) {
  showBusy(true);
  progressBar_->setRange(0, 0);
  ConversionRequest request = asked;
  // Told on the run's thread, shown on the window's, in their order.
  QProgressBar* bar = progressBar_;
  request.progress = [bar](Progress progress) {
    QMetaObject::invokeMethod(
        bar,
        [bar, progress] {
          bar->setRange(0, static_cast<int>(progress.total));
          bar->setValue(static_cast<int>(progress.done));
        },
        Qt::QueuedConnection);
  };
  QTimer progress;
  progress.setSingleShot(true);
  connect(&progress, &QTimer::timeout, progressBar_, &QWidget::show);
  progress.start(kProgressDelayMilliseconds);
  QEventLoop running;
  ConversionResult result;
  QueuedSink queued(*messages_);
  Log log(queued, clock_);
  // The one message box waits for the user, and the conversion for it.
  const ShowMessage show = [this](const LogEntry& entry) {
    QMetaObject::invokeMethod(
        this, [this, entry] { messagePresenter_(this, windowMessage(entry)); },
        Qt::BlockingQueuedConnection);
  };
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    result = conversionRunner_(request, log, show);
    finished = true;
    // After the entries, which are queued first.
    QMetaObject::invokeMethod(&running, &QEventLoop::quit, Qt::QueuedConnection);
  });
  running.exec();
  // The loop ends early when the application is told to quit: the run may
  // still wait for its message box, which only this thread can show.
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  worker.join();
  progress.stop();
  progressBar_->hide();
  showBusy(false);
  return result;
}

void MainDialog::showBusy(bool busy) {
  busy_ = busy;
  for (QWidget* control : std::initializer_list<QWidget*>{
           pdbPathEdit_, csvPathEdit_, pdbBrowseButton_, csvBrowseButton_, csvToPdbButton_,
           pdbToCsvButton_}) {
    control->setEnabled(!busy);
  }
  for (QWidget* target : std::initializer_list<QWidget*>{this, pdbPathEdit_, csvPathEdit_}) {
    target->setAcceptDrops(!busy);
  }
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void MainDialog::runCsvToPdb() {
  if (!run(Direction::CsvToPdb) || closeAfterRun_ >= 0) return;
  if (!lastResult_.written) return;
  QStringList told;
  if (lastResult_.leftOut > 0) {
    told << tr("%1 rows of the CSV file were left out: see the messages").arg(lastResult_.leftOut);
  }
  if (lastResult_.cellsNotImported > 0) {
    told << tr("%1 cells of unknown or repeated columns were not imported: see the messages")
                .arg(lastResult_.cellsNotImported);
  }
  if (!told.isEmpty()) messagePresenter_(this, told.join(QLatin1Char('\n')));
}

void MainDialog::runPdbToCsv() {
  if (!run(Direction::PdbToCsv) || closeAfterRun_ >= 0) return;
  if (lastResult_.written) {
    writtenCsv_ = QFileInfo(pathFromText(fields_.csvPath)).absoluteFilePath();
    openCsvButton_->setEnabled(true);
  }
}

void MainDialog::openWrittenCsv() {
  if (!writtenCsv_.isEmpty()) fileOpener_(QUrl::fromLocalFile(writtenCsv_));
}

void MainDialog::showAbout() {
  AboutDialog about;
  about.exec();
}

void MainDialog::accept() {
  takeFromWindow();
  done(kQuitResult);
}

void MainDialog::done(int result) {
  if (busy_) {
    closeAfterRun_ = result;
    return;
  }
  // Whatever closes the window, the paths it shows are kept: the fields
  // are left as the closing found them.
  RememberedSettings shown = fields_;
  shown.pdbPath = pathToText(pdbPathEdit_->text());
  shown.csvPath = pathToText(csvPathEdit_->text());
  rememberSettings(shown);
  QDialog::done(result);
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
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
