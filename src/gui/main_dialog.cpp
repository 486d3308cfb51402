// The main window's controls and menus, and what it passes on to its model.
#include "main_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <initializer_list>
#include <utility>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "gui/about_dialog.h"
#include "gui/desktop_open.h"
#include "gui/log_model.h"
#include "gui/message_box.h"
#include "gui/message_list.h"
#include "gui/path_drops.h"
#include "gui/program_icon.h"
#include "gui/qt_text.h"
#include "gui/remembered_paths.h"
#include "gui/window_translations.h"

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

// The folder a path names, when it exists.
QString existingFolderOf(const QString& path) {
  if (path.isEmpty()) return QString();
  const QFileInfo file(path);
  // The file itself need not exist: "/data/new.pdb" gives "/data" if that folder is there, while a
  // path that is already a folder gives itself.
  const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
  return QFileInfo(folder).isDir() ? folder : QString();
}

void presentBox(QWidget* owner, const QString& text, bool warning) {
  if (warning) {
    showWarningBox(owner, text);
  } else {
    showMessageBox(owner, text);
  }
}

}  // namespace

MainDialog::MainDialog(QWidget* parent, LogClock clock, ConversionWorker::Runner runner)
    : QDialog(parent, kWindowFlags),
      messages_(new LogModel(this)),
      pathChooser_(chooseFileInDialog),
      messagePresenter_(presentBox),
      fileOpener_(openWithDesktop),
      replaceAsker_(askToReplace),
      clock_(clock) {
  const auto post = [this](std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
  };
  model_ = std::make_unique<WindowModel>(loadRememberedSettings(), windowSpeaksFrench(), post,
                                         std::move(runner));
  messages_->setFrench(model_->french());
  setObjectName(QStringLiteral("mainDialog"));
  setWindowTitle(QStringLiteral("Csv2Vinorel"));
  setSizeGripEnabled(true);
  createControls();
  setUpMessageList();
  sizeControls();
  layOutControls();
  connectControls();
  new PathDrops(this, pdbPathEdit_, csvPathEdit_);
  buildMenus();
  initialise();
}

MainDialog::~MainDialog() = default;

void MainDialog::createControls() {
  // Created in tab order. Every button and field has its access key; the
  // two Browse buttons are told apart by their field.
  quitButton_ = named(new QPushButton(tr("&Quit"), this), "quitButton");
  pdbGroup_ = named(new QGroupBox(tr("&PDB file"), this), "pdbGroup");
  pdbPathEdit_ = named(new QLineEdit(pdbGroup_), "pdbPathEdit");
  csvGroup_ = named(new QGroupBox(tr("&CSV or spreadsheet file"), this), "csvGroup");
  csvPathEdit_ = named(new QLineEdit(csvGroup_), "csvPathEdit");
  pdbBrowseButton_ = named(new QPushButton(tr("&Browse"), this), "pdbBrowseButton");
  pdbBrowseButton_->setAccessibleName(tr("Browse for the PDB file"));
  csvBrowseButton_ = named(new QPushButton(tr("B&rowse"), this), "csvBrowseButton");
  csvBrowseButton_->setAccessibleName(tr("Browse for the CSV file"));
  csvToPdbButton_ = named(new QPushButton(tr("CSV -> P&DB"), this), "csvToPdbButton");
  pdbToCsvButton_ = named(new QPushButton(tr("PDB -> C&SV"), this), "pdbToCsvButton");
  openButton_ = named(new QPushButton(QString::fromStdString(model_->openLabel()), this), "openButton");
  openButton_->setEnabled(false);
  messageList_ = named(new MessageList(this), "messageList");
  languageLabel_ = named(new QLabel(this), "languageLabel");
  languageLabel_->setToolTip(tr("Language of the CSV header"));
  languageLabel_->setAccessibleDescription(tr("Language of the CSV header"));
  progressBar_ = named(new QProgressBar(this), "progressBar");
  progressBar_->setTextVisible(false);
  progressBar_->setAccessibleName(tr("Converting"));
  // Its room is kept while it is hidden, so that showing it moves nothing.
  QSizePolicy keepsItsRoom(QSizePolicy::Fixed, QSizePolicy::Fixed);
  keepsItsRoom.setRetainSizeWhenHidden(true);
  progressBar_->setSizePolicy(keepsItsRoom);
  progressBar_->hide();
  progressDelay_ = new QTimer(this);
  progressDelay_->setSingleShot(true);
  // No default button: Enter in a path field or the list starts and ends
  // nothing. Enter on a button presses it (keyPressEvent).
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  const std::initializer_list<QWidget*> tabOrder = {quitButton_, pdbPathEdit_, csvPathEdit_,
                                                    pdbBrowseButton_, csvBrowseButton_, csvToPdbButton_,
                                                    pdbToCsvButton_, openButton_, messageList_};
  for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it) QWidget::setTabOrder(*it, *(it + 1));
}

void MainDialog::connectControls() {
  connect(quitButton_, &QPushButton::clicked, this, &MainDialog::accept);
  connect(pdbBrowseButton_, &QPushButton::clicked, this, [this] { browseForPath(PathField::Pdb); });
  connect(csvBrowseButton_, &QPushButton::clicked, this, [this] { browseForPath(PathField::Csv); });
  connect(csvToPdbButton_, &QPushButton::clicked, this, &MainDialog::runCsvToPdb);
  connect(pdbToCsvButton_, &QPushButton::clicked, this, &MainDialog::runPdbToCsv);
  connect(openButton_, &QPushButton::clicked, this, &MainDialog::openWritten);
  // Whatever the field shows is the path: typed, dropped or chosen.
  connect(pdbPathEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_->setPdbPath(pathToText(text)); });
  connect(csvPathEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_->setCsvPath(pathToText(text)); });
  connect(progressDelay_, &QTimer::timeout, progressBar_, &QWidget::show);
}

void MainDialog::buildMenus() {
  auto* bar = named(new QMenuBar(this), "menuBar");
  QMenu* file = named(bar->addMenu(tr("&File")), "fileMenu");
  QAction* quit = named(file->addAction(tr("&Quit")), "quitAction");
  connect(quit, &QAction::triggered, this, [this] { done(kMenuQuitResult); });
  buildLanguageMenu(bar);
  buildOptionsMenu(bar);
  // A command on the bar itself, with no menu below it.
  QAction* about = named(bar->addAction(tr("&About")), "aboutAction");
  connect(about, &QAction::triggered, this, &MainDialog::showAbout);
  layout()->setMenuBar(bar);
}

void MainDialog::buildLanguageMenu(QMenuBar* bar) {
  QMenu* language = named(bar->addMenu(tr("&Language")), "languageMenu");
  // The menu chooses the CSV header's language, not the window's.
  language->setToolTipsVisible(true);
  auto* languages = new QActionGroup(language);
  frenchAction_ = named(language->addAction(tr("&Français")), "frenchAction");
  connect(frenchAction_, &QAction::triggered, this, [this] { chooseLanguage(French); });
  englishAction_ = named(language->addAction(tr("&English")), "englishAction");
  connect(englishAction_, &QAction::triggered, this, [this] { chooseLanguage(English); });
  for (QAction* choice : {frenchAction_, englishAction_}) {
    choice->setCheckable(true);
    choice->setToolTip(tr("Language of the CSV header"));
    choice->setStatusTip(tr("Language of the CSV header"));
    languages->addAction(choice);
  }
}

void MainDialog::buildOptionsMenu(QMenuBar* bar) {
  QMenu* options = named(bar->addMenu(tr("&Options")), "optionsMenu");
  QAction* utf8 = named(options->addAction(tr("&UTF-8 CSV")), "utf8CsvAction");
  utf8->setCheckable(true);
  utf8->setChecked(model_->settings().utf8Csv);
  connect(utf8, &QAction::toggled, this, [this](bool on) { model_->setUtf8Csv(on); });
  // For a French Excel, which opens comma files with every row in one column.
  QAction* semicolons = named(options->addAction(tr("&Semicolons")), "semicolonsAction");
  semicolons->setCheckable(true);
  semicolons->setChecked(model_->settings().csvSeparator == ';');
  connect(semicolons, &QAction::toggled, this, [this](bool on) { model_->setSemicolons(on); });
}

void MainDialog::initialise() {
  showPaths();
#ifdef Q_OS_WIN
  if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutSystemCommand,
                reinterpret_cast<const wchar_t*>(tr("&About Csv2Vinorel...").utf16()));
  }
#endif
  setWindowIcon(programIcon());
  chooseLanguage(model_->settings().language);
  // The first thing to do is to give a path.
  pdbPathEdit_->setFocus();
}

void MainDialog::showPaths() {
  pdbPathEdit_->setText(pathFromText(model_->settings().pdbPath));
  csvPathEdit_->setText(pathFromText(model_->settings().csvPath));
}

void MainDialog::putPaths(const QString& pdbPath, const QString& csvPath) {
  if (!pdbPath.isEmpty()) pdbPathEdit_->setText(QDir::toNativeSeparators(pdbPath));
  if (!csvPath.isEmpty()) csvPathEdit_->setText(QDir::toNativeSeparators(csvPath));
}

void MainDialog::browseForPath(PathField field) {
  const QString chosen = pathChooser_(this, requestFor(field));
  // Cancel leaves the field as it was.
  if (chosen.isEmpty()) return;
  (field == PathField::Pdb ? pdbPathEdit_ : csvPathEdit_)->setText(chosen);
}

PathRequest MainDialog::requestFor(PathField field) const {
  const bool pdb = field == PathField::Pdb;
  PathRequest request;
  request.title = pdb ? tr("PDB file") : tr("CSV file");
  // The field's own kind first, so that its folder shows its files.
  request.filters << (pdb ? tr("Palm databases (*.pdb)")
                          : tr("CSV and spreadsheet files (*.csv *.txt *.ods *.xlsx)"))
                  << tr("All files (*)");
  // The folder of this field's file, else of the other field's, else home.
  request.folder = existingFolderOf((pdb ? pdbPathEdit_ : csvPathEdit_)->text());
  if (request.folder.isEmpty()) request.folder = existingFolderOf((pdb ? csvPathEdit_ : pdbPathEdit_)->text());
  if (request.folder.isEmpty()) request.folder = QDir::homePath();
  return request;
}

void MainDialog::chooseLanguage(Language language) {
  model_->chooseLanguage(language);
  languageLabel_->setText(language == French ? tr("French") : tr("English"));
  (language == French ? frenchAction_ : englishAction_)->setChecked(true);
}

void MainDialog::convert(Direction direction) {
  if (busy()) return;
  const ConversionRequest request = model_->request(direction);
  if (model_->asksBeforeReplacing(request) &&
      !replaceAsker_(this, QString::fromStdString(model_->replaceQuestion(request)))) {
    return;
  }
  openButton_->setEnabled(false);
  WindowModel::RunView view;
  view.sink = messages_;
  view.progress = [this](Progress progress) {
    progressBar_->setRange(0, static_cast<int>(progress.total));
    progressBar_->setValue(static_cast<int>(progress.done));
  };
  view.showMessage = [this](const std::string& text) {
    messagePresenter_(this, QString::fromStdString(text), false);
  };
  view.ended = [this](const ConversionResult& result, const RunVerdict& verdict) { ended(result, verdict); };
  // Until the run tells its first share done, the bar says only that it goes on.
  progressBar_->setRange(0, 0);
  model_->run(request, std::move(view), clock_);
  showBusy(true);
}

void MainDialog::ended(const ConversionResult& result, const RunVerdict& verdict) {
  lastResult_ = result;
  showBusy(false);
  showPaths();
  rememberSettings(model_->settings());
  if (closeAfterRun_ >= 0) {
    done(closeAfterRun_);
    return;
  }
  openButton_->setText(QString::fromStdString(model_->openLabel()));
  openButton_->setEnabled(!model_->lastOutput().empty());
  if (verdict.kind == RunVerdict::Kind::Incomplete) {
    messagePresenter_(this, QString::fromStdString(verdict.boxText), true);
  }
}

void MainDialog::showBusy(bool busy) {
  for (QWidget* control : std::initializer_list<QWidget*>{pdbPathEdit_, csvPathEdit_, pdbBrowseButton_,
                                                          csvBrowseButton_, csvToPdbButton_, pdbToCsvButton_}) {
    control->setEnabled(!busy);
  }
  for (QWidget* target : std::initializer_list<QWidget*>{this, pdbPathEdit_, csvPathEdit_}) {
    target->setAcceptDrops(!busy);
  }
  if (busy) {
    setCursor(Qt::BusyCursor);
    progressDelay_->start(kProgressDelayMilliseconds);
  } else {
    unsetCursor();
    progressDelay_->stop();
    progressBar_->hide();
  }
}

void MainDialog::openWritten() {
  if (!model_->lastOutput().empty()) {
    fileOpener_(pathFromText(model_->lastOutput()), model_->lastFormat());
  }
}

// Reached from the menu bar and, on Windows, from the system menu; exec blocks until the box
// closes, after which it is destroyed.
void MainDialog::showAbout() {
  AboutDialog about;
  about.exec();
}

void MainDialog::accept() { done(kQuitResult); }

void MainDialog::reject() { done(kCancelResult); }

void MainDialog::done(int result) {
  if (busy()) {
    closeAfterRun_ = result;
    return;
  }
  // Whatever closes the window, the paths it shows are kept.
  rememberSettings(model_->settings());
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
