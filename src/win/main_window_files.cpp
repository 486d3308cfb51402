// The main window's files: Browse, drops, the list's menu and the saved messages.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>

#include "app/path_field.h"
#include "foundation/output_file.h"
#include "platform/file_kind.h"
#include "platform/path_text.h"
#include "platform/wide_text.h"
#include "win/main_window.h"
#include "win/resource_ids.h"

namespace {

// The folder a path's file is in, when it exists; else the empty text.
std::wstring existingFolderOf(const std::string& path) {
  if (path.empty()) return {};
  if (fileKindOf(path.c_str()) == FileKind::Folder) return widenUtf8(path.c_str());
  const std::string folder = folderOf(path);
  return fileKindOf(folder.c_str()) == FileKind::Folder ? widenUtf8(folder.c_str()) : std::wstring();
}

}  // namespace

// A file dropped on a path field goes there; files dropped elsewhere go
// each to the field of its kind.
void MainWindow::dropFiles(HDROP drop) {
  POINT at{};
  DragQueryPoint(drop, &at);
  const int target = GetDlgCtrlID(ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE));
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (target == IDC_PDB_PATH || target == IDC_CSV_PATH) {
      SetDlgItemTextW(window_, target, path.c_str());
      break;
    }
    putInItsField(narrowToUtf8(path.c_str()));
  }
  DragFinish(drop);
  SetForegroundWindow(window_);
}

void MainWindow::putInItsField(const std::string& path) {
  setFieldText(fieldForFile(path) == PathField::Pdb ? IDC_PDB_PATH : IDC_CSV_PATH, path);
}

void MainWindow::browse(int field) {
  const bool pdb = field == IDC_PDB_PATH;
  const std::wstring filter = texts_.filter(pdb ? IDS_PDB_FILTER : IDS_CSV_FILTER);
  const std::wstring title = texts_.text(pdb ? IDS_PDB_TITLE : IDS_CSV_TITLE);
  std::wstring folder = existingFolderOf(fieldText(field));
  if (folder.empty()) folder = existingFolderOf(fieldText(pdb ? IDC_CSV_PATH : IDC_PDB_PATH));
  wchar_t chosen[32768] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = static_cast<DWORD>(std::size(chosen));
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"";
  // The file need not exist: a new output's name can be typed.
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (GetOpenFileNameW(&dialog)) SetDlgItemTextW(window_, field, chosen);
}

void MainWindow::showListMenu(LPARAM at) {
  HMENU menu = CreatePopupMenu();
  const UINT some = messages_.selectedText().empty() ? MF_GRAYED : 0;
  const UINT any = messages_.empty() ? MF_GRAYED : 0;
  AppendMenuW(menu, MF_STRING | some, IDM_COPY, texts_.text(IDS_COPY).c_str());
  AppendMenuW(menu, MF_STRING | any, IDM_COPY_ALL, texts_.text(IDS_COPY_ALL).c_str());
  AppendMenuW(menu, MF_STRING | any, IDM_SAVE_MESSAGES, texts_.text(IDS_SAVE_MENU).c_str());
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at == -1) {  // from the keyboard: at the list's corner
    RECT list{};
    GetWindowRect(GetDlgItem(window_, IDC_MESSAGES), &list);
    point = POINT{list.left, list.top};
  }
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, window_, nullptr);
  DestroyMenu(menu);
}

void MainWindow::saveMessages() {
  const std::wstring filter = texts_.filter(IDS_SAVE_FILTER);
  const std::wstring title = texts_.text(IDS_SAVE_TITLE);
  wchar_t chosen[32768] = L"messages.txt";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = static_cast<DWORD>(std::size(chosen));
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return;
  // Oldest first, as the command line prints them; the file is replaced only whole.
  std::string text = narrowToUtf8(messages_.allTextOldestFirst().c_str());
  OutputFile file;
  const std::string path = narrowToUtf8(chosen);
  if (!file.open(path.c_str()) || !file.take(text) || !file.commit()) {
    showBox(texts_.text(IDS_SAVE_FAILED, chosen), MB_ICONERROR);
  }
}
