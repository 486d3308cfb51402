// The main window: dialog 102 with its menu, over the conversion core; it moves texts between its controls and the core.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/remembered_settings.h"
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
  void insertAtTop(const LogEntry& entry) override;
  void clearLines() override;

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool command(int id);
  void initialise();
  void captureLayout();
  void layOut();
  void paintMinimised();
  void dropFiles(HDROP drop);
  void putInItsField(const std::string& path);
  void browse(int field);
  void chooseLanguage(Language language);
  void toggleOption(int id);
  void convert(Direction direction);
  bool mayReplace(const std::string& output);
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
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  MessageList messages_;
  Log log_;
  RememberedSettings settings_;
  // The outputs this window wrote in this run, which it replaces without asking.
  std::vector<std::string> written_;

  // The controls' places at the smallest size, in pixels of dpi_.
  struct Placed {
    int id;
    RECT rect;
  };
  std::vector<Placed> placed_;
  SIZE smallest_{};
  UINT dpi_ = 96;
};
