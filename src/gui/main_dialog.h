// The main window: a view of the window model — the two paths, the two conversions, the CSV header's language, and the message list that shows the log.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/window_model.h"
#include "foundation/log.h"
#include "app/path_field.h"
#include "gui/open_file_dialog.h"

class LogModel;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTimer;
class MessageList;
class QProgressBar;
class QPushButton;

// The dialog shows what its model holds and says, asks what it says to ask,
// and passes on what the user does: a path typed or chosen goes to the model
// as it is and stays in its field; a conversion runs on the model's worker
// while the window shows that it is busy; its end shows a derived path, the
// verdict's box and what can be opened.
//
// Files dropped onto it go to a path field (PathDrops).
//
// Controls carry an objectName after their role.
class MainDialog : public QDialog {
  Q_OBJECT

 public:
  // Asks the user for a path: the full path, or the empty text after Cancel.
  using PathChooser = std::function<QString(QWidget* owner, const PathRequest& request)>;
  // Shows text modally, owned by owner; returns once the user has closed it.
  // warning: the box of a run that did not take all of its input.
  using MessagePresenter = std::function<void(QWidget* owner, const QString& text, bool warning)>;
  // Opens a written file with the desktop's application for its kind; false when none did.
  using FileOpener = std::function<bool(const QString& path, CellarFormat format)>;
  // Asks question, whether an existing file may be replaced.
  using ReplaceAsker = std::function<bool(QWidget* owner, const QString& question)>;

  // A run that lasts longer shows a progress bar.
  static constexpr int kProgressDelayMilliseconds = 500;

  // What the window closes with (result()); nothing uses it.
  static constexpr int kQuitResult = 1;      // "Quit" button
  static constexpr int kCancelResult = 2;    // Escape, close box
  static constexpr int kMenuQuitResult = 0;  // File > "Quit"

  // clock: where the log reads the time; the system clock by default.
  // runner: the conversion, convertFiles by default.
  explicit MainDialog(QWidget* parent = nullptr, LogClock clock = nullptr,
                      ConversionWorker::Runner runner = ConversionWorker::Runner());
  ~MainDialog() override;

  // Puts the non-empty paths in their fields.
  void putPaths(const QString& pdbPath, const QString& csvPath);
  void browseForPath(PathField field);
  void chooseLanguage(Language language);
  void showAbout();
  // The two commands as their buttons run them; they return once the run
  // has started, or when it did not (the user keeping an existing output).
  void runCsvToPdb() { convert(Direction::CsvToPdb); }
  void runPdbToCsv() { convert(Direction::PdbToCsv); }
  // Opens the table that the last command, a successful "PDB -> CSV", wrote.
  void openWritten();

  // The real file dialog, message box and desktop by default; tests put their own.
  void setPathChooser(PathChooser chooser) { pathChooser_ = std::move(chooser); }
  void setMessagePresenter(MessagePresenter presenter) { messagePresenter_ = std::move(presenter); }
  void setFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }
  void setReplaceAsker(ReplaceAsker asker) { replaceAsker_ = std::move(asker); }
  // A conversion is running.
  bool busy() const { return model_->running(); }

  const WindowModel& model() const { return *model_; }
  // Of the last conversion the window ran, once it has ended.
  const ConversionResult& lastResult() const { return lastResult_; }
  const LogModel& messages() const { return *messages_; }

 public slots:
  // "Quit", Escape and the close box.
  void accept() override;
  void reject() override;
  // Every way of closing ends here: keeps the paths shown and the options.
  // During a conversion the window closes once it has ended.
  void done(int result) override;

 protected:
  // Enter presses the button that has the focus, and nothing else.
  void keyPressEvent(QKeyEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void createControls();
  void setUpMessageList();
  void sizeControls();
  void layOutControls();
  void connectControls();
  void buildMenus();
  void buildLanguageMenu(QMenuBar* bar);
  void buildOptionsMenu(QMenuBar* bar);
  void initialise();
  PathRequest requestFor(PathField field) const;
  void showPaths();
  void convert(Direction direction);
  void ended(const ConversionResult& result, const RunVerdict& verdict);
  void showBusy(bool busy);

  QPushButton* quitButton_ = nullptr;
  QGroupBox* pdbGroup_ = nullptr;
  QGroupBox* csvGroup_ = nullptr;
  QLineEdit* pdbPathEdit_ = nullptr;
  QLineEdit* csvPathEdit_ = nullptr;
  QPushButton* pdbBrowseButton_ = nullptr;
  QPushButton* csvBrowseButton_ = nullptr;
  QPushButton* csvToPdbButton_ = nullptr;
  QPushButton* pdbToCsvButton_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QAction* frenchAction_ = nullptr;
  QAction* englishAction_ = nullptr;
  MessageList* messageList_ = nullptr;
  QLabel* languageLabel_ = nullptr;
  LogModel* messages_;  // owned by the dialog, and the runs' log sink
  QProgressBar* progressBar_ = nullptr;
  QTimer* progressDelay_ = nullptr;
  std::unique_ptr<WindowModel> model_;
  ConversionResult lastResult_;
  PathChooser pathChooser_;
  MessagePresenter messagePresenter_;
  FileOpener fileOpener_;
  ReplaceAsker replaceAsker_;
  LogClock clock_;
  int closeAfterRun_ = -1;  // the result to close with once the run ends
};
