// csv2vinorel.exe: the converter's window on Windows, built with the Windows API itself.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/version.h"
#include "platform/wide_text.h"
#include "win/main_window.h"
#include "win/window_texts.h"

namespace {

const wchar_t kHelp[] =
    L"Usage: csv2vinorel [FILE...]\n"
    L"\n"
    L"Opens the window that converts a Palm handheld's wine cellar between its PDB file and a CSV "
    L"file. Each FILE goes into the path field of its kind, told by its content: the handheld's "
    L"database into the PDB field, a CSV file into the CSV field (a file that does not exist yet "
    L"by its extension).\n"
    L"\n"
    L"  --help      show this text\n"
    L"  --version   show the version and the licence\n"
    L"\n"
    L"csv2vinorel-cli runs the same conversions for scripts.";

// A window program has no console to print to: its answers are boxes.
int answer(const std::wstring& text, UINT icon, int status) {
  MessageBoxW(nullptr, text.c_str(), programName().c_str(), MB_OK | icon);
  return status;
}

// The full path, so that the window finds the file whatever its own folder.
std::string fullPath(const wchar_t* path) {
  // With no buffer, the call returns the size needed, including the terminating null.
  const DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
  // If the path cannot be resolved, it is passed on as it was given.
  if (size == 0) return narrowToUtf8(path);
  std::wstring full(size, L'\0');
  // Now the length comes without the null, and the resize drops it: C:\a.csv asks for 9 characters
  // and returns 8.
  full.resize(GetFullPathNameW(path, size, full.data(), nullptr));
  return narrowToUtf8(full.c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::vector<std::string> files;
  int count = 0;
  if (wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count)) {
    bool optionsDone = false;
    // The first argument is the program's own name.
    for (int i = 1; i < count; ++i) {
      const std::wstring arg = args[i];
      // After a bare "--", arguments that begin with a dash are taken as files, even one named
      // --help.
      if (!optionsDone && arg == L"--") {
        optionsDone = true;
      } else if (!optionsDone && (arg == L"--help" || arg == L"-h")) {
        return answer(kHelp, MB_ICONINFORMATION, 0);
      } else if (!optionsDone && arg == L"--version") {
        return answer(L"Csv2Vinorel Version " + widenUtf8(kVersion) + L"\n" + widenUtf8(kLicence),
                      MB_ICONINFORMATION, 0);
      } else if (!optionsDone && arg.size() > 1 && arg[0] == L'-') {
        return answer(L"csv2vinorel: unknown option '" + arg +
                          L"'\nTry 'csv2vinorel --help' for more information.",
                      MB_ICONERROR, 2);
      } else {
        files.push_back(fullPath(args[i]));
      }
    }
    // One call frees the array and its strings together; files holds its own converted copies.
    LocalFree(args);
  }
  // A control's class has to be registered before a window of that class can be made, so this
  // precedes the main window.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The window keeps a reference to texts, so texts is declared first and outlives it.
  const WindowTexts texts(instance, windowLanguage());
  MainWindow window(texts, std::move(files));
  return window.run();
}
