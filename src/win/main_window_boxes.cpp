// The main window's boxes: About, the question before replacing a file, and the messages, titled after the program file.
#include <windows.h>

#include <string>

#include "platform/wide_text.h"
#include "win/main_window.h"
#include "win/resource_ids.h"

namespace {

INT_PTR CALLBACK aboutProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  // IDCANCEL also stands for Escape and the title bar's close button.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(box, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The replace question: lParam is the question's text.
INT_PTR CALLBACK replaceProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowTextW(box, programName().c_str());
    // The pointer is used only here, while askToReplace() waits for the box and so keeps the
    // string alive.
    SetDlgItemTextW(box, IDC_REPLACE_TEXT, reinterpret_cast<const wchar_t*>(lParam));
    SendDlgItemMessageW(box, IDC_REPLACE_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
    // Cancel gets the focus, so that pressing Enter at once replaces nothing. The FALSE returned
    // below keeps the dialog manager from moving the focus elsewhere.
    SetFocus(GetDlgItem(box, IDCANCEL));
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDC_REPLACE || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(box, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool MainWindow::askToReplace(const ConversionRequest& request) {
  // When the model sees nothing to ask, the conversion goes ahead without a box.
  if (!model_.asksBeforeReplacing(request)) return true;
  const std::wstring question = widenUtf8(model_.replaceQuestion(request).c_str());
  // Only the replace button counts as a yes. Cancel, or a box that could not be made, gives
  // another value, and convert() then stops before it starts a run.
  return DialogBoxIndirectParamW(texts_.instance(), texts_.dialog(IDD_REPLACE), window_, replaceProc,
                                 reinterpret_cast<LPARAM>(question.c_str())) == IDC_REPLACE;
}

void MainWindow::showBox(const std::wstring& text, UINT icon) {
  MessageBoxW(window_, text.c_str(), programName().c_str(), MB_OK | icon);
}

void MainWindow::showAbout() {
  DialogBoxIndirectParamW(texts_.instance(), texts_.dialog(IDD_ABOUT), window_, aboutProc, 0);
}
