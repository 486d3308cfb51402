// The main window: the two paths, the two conversions, the language, and the message list that shows the log.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/conversion.h"
#include "app/remembered_settings.h"
#include "foundation/log.h"
#include "gui/open_file_dialog.h"
#include "model/column_names.h"

class LogModel;
class QAction;
class QLabel;
class QLineEdit;
class MessageList;
class QProgressBar;
class QPushButton;

// The dialog moves text between its controls and its fields, runs the
// conversions with requests made from the fields, and shows the log, whose
// sink is its list's model. Fields (the paths, the language and the options,
// and languageLabel) and controls meet only in takeFromWindow and
// showInWindow: text typed into a path field reaches its field at the next
// takeFromWindow, and is overwritten by the field at the next showInWindow.
// Each conversion button ends with showInWindow, so a path the conversion
// derived shows at once, and keeps the two paths for the next run.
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
  using MessagePresenter = std::function<void(QWidget* owner, const QString& text)>;
  // Opens a file with the desktop's default application; false when none did.
  using FileOpener = std::function<bool(const QUrl& file)>;
  // Asks whether the existing file at path may be replaced.
  using ReplaceAsker = std::function<bool(QWidget* owner, const QString& path)>;
  // Runs one conversion; called on a thread of its own, it logs through log
  // and shows its one message through showMessage.
  using ConversionRunner = std::function<ConversionResult(
      const ConversionRequest& request, Log& log, const ShowMessage& showMessage)>;

  // A run that lasts longer shows a progress bar.
  static constexpr int kProgressDelayMilliseconds = 500;

  // What the controls stand for between two runs: "UTF-8 CSV" and
  // "Semicolons" of Options among them.
  using Fields = RememberedSettings;

  // What the window closes with (result()); nothing uses it.
  static constexpr int kQuitResult = 1;      // "Quit" button
  static constexpr int kCancelResult = 2;    // Escape, close box
  static constexpr int kMenuQuitResult = 0;  // File > "Quit"

  // clock: where the log reads the time; the system clock by default.
  explicit MainDialog(QWidget* parent = nullptr, LogClock clock = nullptr);
  ~MainDialog() override;

  // Copies the path fields and the label into the fields.
  void takeFromWindow();

  // Copies the fields into the path fields and the label.
  void showInWindow();
  // Puts the non-empty paths in their fields.
  void putPaths(const QString& pdbPath, const QString& csvPath);
  // field is fields().pdbPath or fields().csvPath.
  void browseForPath(std::string& field);
  void chooseLanguage(Language language);
  void showAbout();
  // The two commands as their buttons run them.
  void runCsvToPdb();
  void runPdbToCsv();
  // Opens the CSV file that the last command, a successful "PDB -> CSV", wrote.
  void openWrittenCsv();

  // The real file dialog, message box and desktop by default; tests put their own.
  void setPathChooser(PathChooser chooser) { pathChooser_ = std::move(chooser); }
  void setMessagePresenter(MessagePresenter presenter) { messagePresenter_ = std::move(presenter); }
  void setFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }
  void setReplaceAsker(ReplaceAsker asker) { replaceAsker_ = std::move(asker); }
  // convertFiles by default.
  void setConversionRunner(ConversionRunner runner) { conversionRunner_ = std::move(runner); }
  // A conversion is running.
  bool busy() const { return busy_; }

  Fields& fields() { return fields_; }
  // Of the last conversion the window ran.
  const ConversionResult& lastResult() const { return lastResult_; }
  Log& log() { return log_; }
  const LogModel& messages() const { return *messages_; }

  // The text of the label beside the conversion buttons.
  QString languageLabel;

 public slots:
  // "Quit": take the window's data, then close.
  void accept() override;
  // Escape and the close box: close.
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
  void buildControls();
  void buildMenus();
  void initialise();
  PathRequest requestFor(const std::string& field) const;
  // Runs the conversion on the fields, then shows them; false when it did
  // not run, the user keeping the existing output.
  bool run(Direction direction);
  // False when the output is an existing file, other than the input, that
  // this window did not write, and the user keeps it.
  bool mayReplace(const std::string& input, const std::string& output);
  // Runs the conversion on a thread of its own while the window repaints,
  // shows that it is busy and takes no other conversion.
  ConversionResult runAside(const ConversionRequest& request);
  void showBusy(bool busy);

  QPushButton* quitButton_ = nullptr;
  QLineEdit* pdbPathEdit_ = nullptr;
  QLineEdit* csvPathEdit_ = nullptr;
  QPushButton* pdbBrowseButton_ = nullptr;
  QPushButton* csvBrowseButton_ = nullptr;
  QPushButton* csvToPdbButton_ = nullptr;
  QPushButton* pdbToCsvButton_ = nullptr;
  QPushButton* openCsvButton_ = nullptr;
  QAction* frenchAction_ = nullptr;
  QAction* englishAction_ = nullptr;
  MessageList* messageList_ = nullptr;
  QLabel* languageLabelControl_ = nullptr;
  LogModel* messages_;  // owned by the dialog, and the log's sink
  QProgressBar* progressBar_ = nullptr;
  Log log_;
  Fields fields_;
  ConversionResult lastResult_;
  PathChooser pathChooser_;
  MessagePresenter messagePresenter_;
  FileOpener fileOpener_;
  ReplaceAsker replaceAsker_;
  ConversionRunner conversionRunner_;
  LogClock clock_;
  bool busy_ = false;
  int closeAfterRun_ = -1;  // the result to close with once the run ends
  // The files this window wrote in this run, which it replaces without
  // asking: their canonical paths.
  QStringList written_;
  QString writtenCsv_;
};
