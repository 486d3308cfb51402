// The main window's messages, commands, layout and file dialogs.
#include "main_window.h"

#include <commdlg.h>
#include <shellapi.h>

#include <utility>

#include "app/output_path.h"
#include "foundation/log.h"
#include "app/path_field.h"
#include "foundation/output_file.h"
#include "platform/file_kind.h"
#include "platform/path_text.h"
#include "platform/wide_text.h"
#include "win/resource_ids.h"
#include "win/message_text.h"
#include "win/settings_store.h"

namespace {

// How each control follows the window's growth: along, down, or both.
struct Anchor {
  int id;
  bool moveRight;
  bool growRight;
  bool growDown;
};
constexpr Anchor kAnchors[] = {
    {IDOK, true, false, false},           {IDC_PDB_PATH, false, true, false},
    {IDC_PDB_GROUP, false, true, false},  {IDC_CSV_PATH, false, true, false},
    {IDC_CSV_GROUP, false, true, false},  {IDC_PDB_BROWSE, true, false, false},
    {IDC_CSV_BROWSE, true, false, false}, {IDC_CSV_TO_PDB, false, false, false},
    {IDC_PDB_TO_CSV, false, false, false}, {IDC_MESSAGES, false, true, true},
    {IDC_LANGUAGE_LABEL, false, false, false},
};

// In dialog units.
constexpr int kOpeningExtraHeight = 36;

UINT dpiOf(HWND window) {
  // GetDpiForWindow exists from Windows 10 1607 on; before, the system's.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow != nullptr) return dpiForWindow(window);
  HDC dc = GetDC(window);
  const UINT dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(window, dc);
  return dpi;
}

// The program file's name without its extension: the title of its message boxes.
std::wstring programName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.rfind(L'.'));
}

// The folder a path's file is in, when it exists; else the empty text.
std::wstring existingFolderOf(const std::string& path) {
  if (path.empty()) return {};
  if (fileKindOf(path.c_str()) == FileKind::Folder) return widenUtf8(path.c_str());
  const std::string folder = folderOf(path);
  return fileKindOf(folder.c_str()) == FileKind::Folder ? widenUtf8(folder.c_str()) : std::wstring();
}

INT_PTR CALLBACK aboutProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(box, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The replace question: lParam is the question's text.
INT_PTR CALLBACK replaceProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(box, IDC_REPLACE_TEXT, reinterpret_cast<const wchar_t*>(lParam));
    SendDlgItemMessageW(box, IDC_REPLACE_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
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

MainWindow::MainWindow(const WindowTexts& texts, std::vector<std::string> files)
    : texts_(texts),
      files_(std::move(files)),
      log_(*this),
      settings_(loadSettings()) {}

int MainWindow::run() {
  window_ = CreateDialogIndirectParamW(texts_.instance(), texts_.dialog(IDD_MAIN), nullptr,
                                       dialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (preTranslate(message)) continue;
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (icon_ != nullptr) DestroyIcon(icon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  return 0;
}

// Enter starts and ends nothing outside a push button: the window has no
// default button. The list's own keys come before the dialog's.
bool MainWindow::preTranslate(MSG& message) {
  if (window_ == nullptr || !IsChild(window_, message.hwnd)) return false;
  if ((message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_RETURN) {
    wchar_t kind[16] = {};
    GetClassNameW(message.hwnd, kind, 16);
    if (lstrcmpiW(kind, L"Button") != 0) return true;
  }
  return messages_.handleKey(message);
}

INT_PTR CALLBACK MainWindow::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_MEASUREITEM) {
    // Comes while the list is made, before the window knows its object.
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    item->itemHeight = static_cast<UINT>(MessageList::lineHeight(GetDlgItem(window, IDC_MESSAGES)));
    return TRUE;
  }
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) self->window_ = window;
  return self->handle(message, wParam, lParam);
}

INT_PTR MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise();
      // The focus is set: the first path field.
      return FALSE;
    case WM_COMMAND:
      return command(LOWORD(wParam));
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == IDM_ABOUT_SYSTEM) {
        showAbout();
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      close();
      return TRUE;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return TRUE;
    case WM_PAINT:
      if (!IsIconic(window_)) return FALSE;
      paintMinimised();
      return TRUE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) layOut();
      return TRUE;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      if (smallest_.cx > 0) limits->ptMinTrackSize = POINT{smallest_.cx, smallest_.cy};
      return TRUE;
    }
    case 0x02E0: {  // WM_DPICHANGED: the suggested place, and the layout scaled to it.
      const UINT dpi = HIWORD(wParam);
      for (Placed& control : placed_) {
        RECT& r = control.rect;
        r = RECT{MulDiv(r.left, static_cast<int>(dpi), static_cast<int>(dpi_)),
                 MulDiv(r.top, static_cast<int>(dpi), static_cast<int>(dpi_)),
                 MulDiv(r.right, static_cast<int>(dpi), static_cast<int>(dpi_)),
                 MulDiv(r.bottom, static_cast<int>(dpi), static_cast<int>(dpi_))};
      }
      smallest_ = SIZE{MulDiv(smallest_.cx, static_cast<int>(dpi), static_cast<int>(dpi_)),
                       MulDiv(smallest_.cy, static_cast<int>(dpi), static_cast<int>(dpi_))};
      dpi_ = dpi;
      const auto* place = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, place->left, place->top, place->right - place->left,
                   place->bottom - place->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_DROPFILES:
      dropFiles(reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == IDC_MESSAGES) messages_.draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != GetDlgItem(window_, IDC_MESSAGES)) return FALSE;
      showListMenu(lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

void MainWindow::initialise() {
  messages_.attach(GetDlgItem(window_, IDC_MESSAGES));
  dpi_ = dpiOf(window_);
  captureLayout();

  if (HMENU system = GetSystemMenu(window_, FALSE)) {
    const std::wstring about = texts_.text(IDS_ABOUT_ITEM);
    if (!about.empty()) {
      AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(system, MF_STRING, IDM_ABOUT_SYSTEM, about.c_str());
    }
  }
  icon_ = static_cast<HICON>(LoadImageW(texts_.instance(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageW(texts_.instance(), MAKEINTRESOURCEW(IDI_PROGRAM),
                                             IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  setFieldText(IDC_PDB_PATH, settings_.pdbPath);
  setFieldText(IDC_CSV_PATH, settings_.csvPath);
  // The first file of each kind: a second one would only replace it.
  bool pdbGiven = false;
  bool csvGiven = false;
  for (const std::string& file : files_) {
    const bool pdb = fieldForFile(file) == PathField::Pdb;
    bool& given = pdb ? pdbGiven : csvGiven;
    if (given) continue;
    given = true;
    setFieldText(pdb ? IDC_PDB_PATH : IDC_CSV_PATH, file);
  }
  chooseLanguage(settings_.language);
  HMENU menu = GetMenu(window_);
  CheckMenuItem(menu, IDM_UTF8_CSV, settings_.utf8Csv ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, IDM_SEMICOLONS, settings_.csvSeparator == ';' ? MF_CHECKED : MF_UNCHECKED);
  // It opens a little taller than its smallest, the list showing a dozen lines.
  RECT taller{0, 0, 0, kOpeningExtraHeight};
  MapDialogRect(window_, &taller);
  SetWindowPos(window_, nullptr, 0, 0, smallest_.cx, smallest_.cy + taller.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(GetDlgItem(window_, IDC_PDB_PATH));
}

void MainWindow::captureLayout() {
  RECT client{};
  GetClientRect(window_, &client);
  smallest_ = SIZE{client.right, client.bottom};
  for (const Anchor& anchor : kAnchors) {
    HWND control = GetDlgItem(window_, anchor.id);
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    placed_.push_back(Placed{anchor.id, rect});
  }
  RECT frame{};
  GetWindowRect(window_, &frame);
  // The smallest window is the template's size with its frame and menu.
  smallest_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void MainWindow::layOut() {
  if (placed_.empty()) return;
  RECT client{};
  GetClientRect(window_, &client);
  RECT frame{};
  GetWindowRect(window_, &frame);
  // The growth of the client area past the smallest window.
  const int dx = std::max(0L, (frame.right - frame.left) - smallest_.cx);
  const int dy = std::max(0L, (frame.bottom - frame.top) - smallest_.cy);
  HDWP moves = BeginDeferWindowPos(static_cast<int>(placed_.size()));
  for (size_t i = 0; i < placed_.size() && moves != nullptr; ++i) {
    const Anchor& anchor = kAnchors[i];
    RECT r = placed_[i].rect;
    if (anchor.moveRight) OffsetRect(&r, dx, 0);
    if (anchor.growRight) r.right += dx;
    if (anchor.growDown) r.bottom += dy;
    moves = DeferWindowPos(moves, GetDlgItem(window_, anchor.id), nullptr, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::paintMinimised() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const int width = GetSystemMetrics(SM_CXICON);
  const int height = GetSystemMetrics(SM_CYICON);
  RECT client{};
  GetClientRect(window_, &client);
  DrawIcon(dc, (client.right - width + 1) / 2, (client.bottom - height + 1) / 2, icon_);
  EndPaint(window_, &paint);
}

bool MainWindow::command(int id) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
    case IDM_QUIT:
      close();
      return true;
    case IDC_PDB_BROWSE:
    case IDC_CSV_BROWSE:
      browse(id == IDC_PDB_BROWSE ? IDC_PDB_PATH : IDC_CSV_PATH);
      return true;
    case IDC_CSV_TO_PDB:
    case IDC_PDB_TO_CSV:
      convert(id == IDC_CSV_TO_PDB ? Direction::CsvToPdb : Direction::PdbToCsv);
      return true;
    case IDM_FRENCH:
    case IDM_ENGLISH:
      chooseLanguage(id == IDM_FRENCH ? French : English);
      remember();
      return true;
    case IDM_UTF8_CSV:
    case IDM_SEMICOLONS:
      toggleOption(id);
      return true;
    case IDM_ABOUT:
      showAbout();
      return true;
    case IDM_COPY:
      messages_.copy(messages_.selectedText());
      return true;
    case IDM_COPY_ALL:
      messages_.copy(messages_.allText());
      return true;
    case IDM_SAVE_MESSAGES:
      saveMessages();
      return true;
    default:
      return false;
  }
}

std::string MainWindow::fieldText(int id) const {
  HWND field = GetDlgItem(window_, id);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return narrowToUtf8(text.c_str());
}

void MainWindow::setFieldText(int id, const std::string& text) {
  SetDlgItemTextW(window_, id, widenUtf8(text.c_str()).c_str());
}

void MainWindow::remember() {
  settings_.pdbPath = fieldText(IDC_PDB_PATH);
  settings_.csvPath = fieldText(IDC_CSV_PATH);
  storeSettings(settings_);
}

void MainWindow::close() {
  if (window_ == nullptr) return;
  remember();
  DestroyWindow(window_);
}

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

void MainWindow::chooseLanguage(Language language) {
  settings_.language = language;
  SetDlgItemTextW(window_, IDC_LANGUAGE_LABEL,
                  texts_.text(language == French ? IDS_FRENCH : IDS_ENGLISH).c_str());
  CheckMenuRadioItem(GetMenu(window_), IDM_FRENCH, IDM_ENGLISH,
                     language == French ? IDM_FRENCH : IDM_ENGLISH, MF_BYCOMMAND);
}

void MainWindow::toggleOption(int id) {
  if (id == IDM_UTF8_CSV) {
    settings_.utf8Csv = !settings_.utf8Csv;
  } else {
    settings_.csvSeparator = settings_.csvSeparator == ';' ? ',' : ';';
  }
  const bool on = id == IDM_UTF8_CSV ? settings_.utf8Csv : settings_.csvSeparator == ';';
  CheckMenuItem(GetMenu(window_), static_cast<UINT>(id), on ? MF_CHECKED : MF_UNCHECKED);
  remember();
}

void MainWindow::insertAtTop(const LogEntry& entry) {
  const LineMark mark = entry.severity == Severity::Error     ? LineMark::Error
                        : entry.severity == Severity::Warning ? LineMark::Warning
                                                              : LineMark::None;
  messages_.insertAtTop(windowLine(entry, texts_.french()), mark);
}

void MainWindow::clearLines() { messages_.clear(); }

// Asks before a conversion replaces a file that this window has not written
// in this run.
bool MainWindow::mayReplace(const std::string& output) {
  if (fileKindOf(output.c_str()) != FileKind::Regular) return true;
  for (const std::string& path : written_) {
    if (isSameFile(path, output)) return true;
  }
  const std::wstring question = texts_.text(IDS_REPLACE_QUESTION, widenUtf8(nameOf(output).c_str()));
  return DialogBoxIndirectParamW(texts_.instance(), texts_.dialog(IDD_REPLACE), window_, replaceProc,
                                 reinterpret_cast<LPARAM>(question.c_str())) == IDC_REPLACE;
}

void MainWindow::convert(Direction direction) {
  const bool toPdb = direction == Direction::CsvToPdb;
  const int outputField = toPdb ? IDC_PDB_PATH : IDC_CSV_PATH;
  ConversionRequest request;
  request.direction = direction;
  request.inputPath = fieldText(toPdb ? IDC_CSV_PATH : IDC_PDB_PATH);
  request.outputPath = fieldText(outputField);
  request.language = settings_.language;
  request.utf8Csv = settings_.utf8Csv;
  request.csvSeparator = settings_.csvSeparator;
  const std::string output = outputPathOf(request);
  if (!request.inputPath.empty() && !isSameFile(request.inputPath, output) && !mayReplace(output)) {
    return;
  }
  const ConversionResult result = convertFiles(request, log_, [this](const LogEntry& entry) {
    MessageBoxW(window_, windowMessage(entry, texts_.french()).c_str(), programName().c_str(),
                MB_OK | MB_ICONEXCLAMATION);
  });
  // A derived output path shows in its field.
  if (!result.outputPath.empty()) setFieldText(outputField, result.outputPath);
  remember();
  if (!result.written) return;
  written_.push_back(result.outputPath);
  if (toPdb && result.leftOut > 0) {
    MessageBoxW(window_, texts_.text(IDS_LEFT_OUT, std::to_wstring(result.leftOut)).c_str(),
                programName().c_str(), MB_OK | MB_ICONWARNING);
  }
}

void MainWindow::showAbout() {
  DialogBoxIndirectParamW(texts_.instance(), texts_.dialog(IDD_ABOUT), window_, aboutProc, 0);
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
    MessageBoxW(window_, texts_.text(IDS_SAVE_FAILED, chosen).c_str(), programName().c_str(),
                MB_OK | MB_ICONERROR);
  }
}
