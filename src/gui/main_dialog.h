// The main window: the two paths, the two conversions, the language, and the message list that shows the log.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "app/converter.h"
#include "app/front_end.h"
#include "foundation/log.h"
#include "model/column_names.h"

class LogModel;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The window is the log's sink from its construction to its destruction, and
// the front end of the converter it owns. Fields (the converter's paths and
// language, and languageLabel) and controls meet only in takeFromWindow and
// showInWindow: text typed into a path field reaches its field at the next
// takeFromWindow, and is overwritten by the field at the next showInWindow; a
// path the converter derives shows only at the next showInWindow.
//
// Controls carry an objectName after their role and their number in the
// window's layout as the property "controlId".
class MainDialog : public QDialog, public LogSink, public FrontEnd {
  Q_OBJECT

 public:
  // Asks the user for a path: the full path, or the empty text after Cancel.
  using PathChooser = std::function<QString(QWidget* owner)>;
  // Shows text modally, owned by owner; returns once the user has closed it.
  using MessagePresenter = std::function<void(QWidget* owner, const QString& text)>;

  // What the window closes with (result()); nothing uses it.
  static constexpr int kQuitResult = 1;      // "Quit" button, Enter
  static constexpr int kCancelResult = 2;    // Escape, close box
  static constexpr int kMenuQuitResult = 0;  // File > "Quit"

  static constexpr char kDefaultPdbPath[] = "e:\\test\\vinorel\\bottles.pdb";
  static constexpr char kDefaultCsvPath[] = "e:\\test\\vinorel\\bottles.txt";

  explicit MainDialog(QWidget* parent = nullptr);
  ~MainDialog() override;

  // LogSink: line is Windows-1252 text.
  void insertLineAtTop(const char* line) override;
  void clearLines() override;

  // FrontEnd: copies the path fields and the label into the fields.
  void takeFromWindow(Converter& converter) override;
  void showMessage(const char* text) override;

  // Copies the fields into the path fields and the label.
  void showInWindow();
  // field is the converter's pdbPath or csvPath.
  void browseForPath(TextString& field);
  void chooseLanguage(Language language);
  void showAbout();

  // The real file dialog and message box by default; tests put their own.
  void setPathChooser(PathChooser chooser) { pathChooser_ = std::move(chooser); }
  void setMessagePresenter(MessagePresenter presenter) { messagePresenter_ = std::move(presenter); }

  Converter& converter() { return converter_; }
  const LogModel& messages() const { return *messages_; }

  // The text of the label beside the conversion buttons.
  QString languageLabel;

 public slots:
  // "Quit" and Enter: take the window's data, then close.
  void accept() override;
  // Escape and the close box: close.
  void reject() override;

#ifdef Q_OS_WIN
 protected:
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void buildControls();
  void buildMenus();
  void initialise();

  QPushButton* quitButton_ = nullptr;
  QLineEdit* pdbPathEdit_ = nullptr;
  QLineEdit* csvPathEdit_ = nullptr;
  QPushButton* pdbBrowseButton_ = nullptr;
  QPushButton* csvBrowseButton_ = nullptr;
  QPushButton* csvToPdbButton_ = nullptr;
  QPushButton* pdbToCsvButton_ = nullptr;
  QListView* messageList_ = nullptr;
  QLabel* languageLabelControl_ = nullptr;
  LogModel* messages_ = nullptr;

  Converter converter_;
  PathChooser pathChooser_;
  MessagePresenter messagePresenter_;
};
