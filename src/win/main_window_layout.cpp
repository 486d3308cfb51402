// The main window's frame and the controls it adds to its template; its layout follows its growth, at the screen's DPI.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "foundation/progress.h"

#include "win/main_window.h"
#include "win/resource_ids.h"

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

// No control has it: no button is drawn as the default one.
constexpr WPARAM kNoDefaultButton = 0x7FFF;

}  // namespace

UINT MainWindow::dpiOf(HWND window) {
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

// The suggested place, and the layout scaled to the new DPI.
void MainWindow::changeDpi(UINT dpi, const RECT& place) {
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
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The system menu's About item and the icons.
void MainWindow::setUpFrame() {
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
}

// No button drawn as the default; the progress bar, beside the language
// label, shown once a run has lasted a while; the label's tip.
void MainWindow::addRunControls() {
  SendMessageW(window_, DM_SETDEFID, kNoDefaultButton, 0);
  RECT bar{120, 86, 176, 92};
  MapDialogRect(window_, &bar);
  progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, bar.left, bar.top, bar.right - bar.left,
                              bar.bottom - bar.top, window_, nullptr, texts_.instance(), nullptr);
  SendMessageW(progress_, PBM_SETRANGE32, 0, ProgressMeter::kTotal);
  addLanguageTip();
}

// The label says what the Language menu chooses: the CSV header's language.
void MainWindow::addLanguageTip() {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, texts_.instance(), nullptr);
  languageTip_ = texts_.text(IDS_LANGUAGE_TIP);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window_, IDC_LANGUAGE_LABEL));
  tool.lpszText = languageTip_.data();
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}
