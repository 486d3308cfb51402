// The main window: dialog 102 with its menu, over the conversion core; it moves texts between its controls and the core.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/window_model.h"
#include "foundation/log.h"
#include "win/message_list.h"
#include "win/window_texts.h"

class MainWindow : public LogSink {
 public:
  // files: the full paths given on the command line, the first of each kind put in its field.
  MainWindow(const WindowTexts& texts, std::vector<std::string> files);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window and returns once it is closed.
  int run();

  // LogSink
  void add(const LogEntry& entry) override;
  void clear() override;

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool command(int id);
  void initialise();
  void setUpFrame();
  void addRunControls();
  void addLanguageTip();
  static UINT dpiOf(HWND window);
  void captureLayout();
  void changeDpi(UINT dpi, const RECT& place);
  bool handleRun(UINT message, WPARAM wParam);
  void layOut();
  void paintMinimised();
  void dropFiles(HDROP drop);
  void putInItsField(const std::string& path);
  void browse(int field);
  void chooseLanguage(Language language);
  void toggleOption(int id);
  void convert(Direction direction);
  bool askToReplace(const ConversionRequest& request);
  void ended(Direction direction, const RunVerdict& verdict);
  void showBusy(bool busy);
  void runPosted();
  void showBox(const std::wstring& text, UINT icon);
  void showAbout();
  void showListMenu(LPARAM at);
  void saveMessages();
  void close();
  bool preTranslate(MSG& message);

  std::string fieldText(int id) const;
  void setFieldText(int id, const std::string& text);
  void remember();

  const WindowTexts& texts_;
  std::vector<std::string> files_;
  // Tasks a run posts to this window's thread, before the model whose
  // worker posts them.
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  MessageList messages_;
  Log log_;
  WindowModel model_;
  HWND progress_ = nullptr;
  HWND focusBeforeRun_ = nullptr;
  std::wstring languageTip_;
  bool closeAfterRun_ = false;

  // The controls' places at the smallest size, in pixels of dpi_.
  struct Placed {
    int id;
    RECT rect;
  };
  std::vector<Placed> placed_;
  SIZE smallest_{};
  UINT dpi_ = 96;
};
