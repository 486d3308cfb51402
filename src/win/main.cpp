// csv2vinorel.exe: the converter's window on Windows, built with the Windows API itself.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "win/main_window.h"
#include "win/window_texts.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  std::vector<std::string> files;
  int count = 0;
  if (wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) files.push_back(narrowToUtf8(args[i]));
    LocalFree(args);
  }
  const WindowTexts texts(instance, windowLanguage());
  MainWindow window(texts, std::move(files));
  return window.run();
}
