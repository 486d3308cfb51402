// The main window: a view of the window model — its messages, commands and the run it shows.
#include "main_window.h"

#include <commctrl.h>

#include <utility>

#include "app/path_field.h"
#include "foundation/log.h"
#include "platform/wide_text.h"
#include "win/message_text.h"
#include "win/resource_ids.h"
#include "win/settings_store.h"

namespace {

// In dialog units.
constexpr int kOpeningExtraHeight = 36;

// A run's tasks are waiting in posted_.
constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT_PTR kProgressTimer = 1;
// A run that ends within this half second never shows the bar, because showBusy(false) stops the
// timer first.
constexpr UINT kProgressDelayMilliseconds = 500;

}  // namespace

// The model receives a function that hands tasks over to the window's thread: it queues the task
// under the lock, then wakes the message loop, where handleRun() calls runPosted().
MainWindow::MainWindow(const WindowTexts& texts, std::vector<std::string> files)
    : texts_(texts),
      files_(std::move(files)),
      log_(*this),
      model_(loadSettings(), texts.french(), [this](std::function<void()> task) {
        {
          const std::lock_guard<std::mutex> lock(postedMutex_);
          posted_.push_back(std::move(task));
        }
        // The message carries no data and serves only as a wake-up. Without a window the task just
        // stays in the queue.
        if (window_ != nullptr) PostMessageW(window_, kRunPosted, 0, 0);
      }) {}

// Empties the queue in order of arrival. One message may thus run several tasks, and the messages
// posted for the others then find nothing to do.
void MainWindow::runPosted() {
  for (;;) {
    std::function<void()> task;
    {
      const std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    // Runs with the lock released: a task may take long or post another one, and taking the same
    // mutex again on this thread would deadlock.
    task();
  }
}

int MainWindow::run() {
  // The object's address travels as the creation parameter and reaches dialogProc in
  // WM_INITDIALOG, before this call returns.
  window_ = CreateDialogIndirectParamW(texts_.instance(), texts_.dialog(IDD_MAIN), nullptr,
                                       dialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) return 1;
  MSG message;
  // Zero means WM_QUIT and -1 an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Goes first, since IsDialogMessageW would otherwise act on Enter and the list's keys itself.
    if (preTranslate(message)) continue;
    // window_ is null once the dialog is destroyed; messages still queued then take the plain
    // path.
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
  // Keys meant for anything but a control of this window pass untouched.
  if (window_ == nullptr || !IsChild(window_, message.hwnd)) return false;
  if ((message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_RETURN) {
    wchar_t kind[16] = {};
    GetClassNameW(message.hwnd, kind, 16);
    if (lstrcmpiW(kind, L"Button") != 0) return true;
  }
  return messages_.handleKey(message);
}

INT_PTR CALLBACK MainWindow::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps the object's address with the window, so that later messages find it. Messages that come
  // before this one see null and get the default handling.
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_MEASUREITEM) {
    // Comes while the list is made, before the window knows its object.
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    item->itemHeight = static_cast<UINT>(MessageList::lineHeight(GetDlgItem(window, IDC_MESSAGES)));
    return TRUE;
  }
  if (self == nullptr) return FALSE;
  // Needed before handle(), because initialise() uses window_ while CreateDialogIndirectParamW has
  // not yet returned it.
  if (message == WM_INITDIALOG) self->window_ = window;
  return self->handle(message, wParam, lParam);
}

// The messages of a run: its posted tasks, the progress bar's delay, the busy cursor.
bool MainWindow::handleRun(UINT message, WPARAM wParam) {
  switch (message) {
    case kRunPosted:
      runPosted();
      return true;
    case WM_TIMER:
      // The timer serves once and is stopped on its first tick. The check on running() covers a
      // tick that was already queued when the run ended.
      if (wParam == kProgressTimer && model_.running()) ShowWindow(progress_, SW_SHOWNOACTIVATE);
      KillTimer(window_, kProgressTimer);
      return true;
    case WM_SETCURSOR:
      if (!model_.running()) return false;
      SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
      // A dialog procedure's TRUE only says that the message was handled; the message's own result
      // goes through DWLP_MSGRESULT. TRUE here keeps the busy cursor from being replaced.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return true;
    default:
      return false;
  }
}

INT_PTR MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (handleRun(message, wParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      initialise();
      // The focus is set: the first path field.
      return FALSE;
    case WM_COMMAND:
      return command(LOWORD(wParam));
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of this value itself, so they are masked off. The command's
      // id must have them zero to match.
      if ((wParam & 0xFFF0) == IDM_ABOUT_SYSTEM) {
        showAbout();
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      close();
      return TRUE;
    case WM_DESTROY:
      // The null tells the message loop, the task poster and close() that there is no window left
      // to use.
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
      // While smallest_ is still zero, Windows' own limits stand.
      if (smallest_.cx > 0) limits->ptMinTrackSize = POINT{smallest_.cx, smallest_.cy};
      return TRUE;
    }
    case 0x02E0:  // WM_DPICHANGED
      // The high word is the new DPI, and lParam points to the rectangle Windows suggests for the
      // window.
      changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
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

// Fills the window from the model's settings, then lets the files from the command line replace
// the remembered paths. The list and layout are set up first, as the final size is computed from
// smallest_.
void MainWindow::initialise() {
  messages_.attach(GetDlgItem(window_, IDC_MESSAGES));
  dpi_ = dpiOf(window_);
  captureLayout();

  setUpFrame();
  addRunControls();
  const RememberedSettings& settings = model_.settings();
  setFieldText(IDC_PDB_PATH, settings.pdbPath);
  setFieldText(IDC_CSV_PATH, settings.csvPath);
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
  chooseLanguage(settings.language);
  HMENU menu = GetMenu(window_);
  CheckMenuItem(menu, IDM_UTF8_CSV, settings.utf8Csv ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, IDM_SEMICOLONS, settings.csvSeparator == ';' ? MF_CHECKED : MF_UNCHECKED);
  // It opens a little taller than its smallest, the list showing a dozen lines.
  RECT taller{0, 0, 0, kOpeningExtraHeight};
  // Turns dialog units into pixels for the dialog's font. A vertical unit is an eighth of the
  // character height, so with characters 16 pixels high, 36 units become 72 pixels.
  MapDialogRect(window_, &taller);
  SetWindowPos(window_, nullptr, 0, 0, smallest_.cx, smallest_.cy + taller.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(GetDlgItem(window_, IDC_PDB_PATH));
}

// Tells by its result whether the id was handled. Notifications from the path fields also arrive
// here and fall through to false.
bool MainWindow::command(int id) {
  switch (id) {
    case IDOK:
    // The dialog manager sends IDCANCEL for Escape, so that key closes the window too.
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
  // One more than the length makes room for the null: five characters need a buffer of six, and
  // the copy returns 5. An empty field gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return narrowToUtf8(text.c_str());
}

void MainWindow::setFieldText(int id, const std::string& text) {
  SetDlgItemTextW(window_, id, widenUtf8(text.c_str()).c_str());
}

void MainWindow::remember() {
  model_.setPdbPath(fieldText(IDC_PDB_PATH));
  model_.setCsvPath(fieldText(IDC_CSV_PATH));
  storeSettings(model_.settings());
}

void MainWindow::close() {
  if (window_ == nullptr) return;
  // During a run the window closes once it has ended.
  if (model_.running()) {
    // ended() sees this flag and calls close() again.
    closeAfterRun_ = true;
    return;
  }
  remember();
  DestroyWindow(window_);
}

void MainWindow::chooseLanguage(Language language) {
  model_.chooseLanguage(language);
  SetDlgItemTextW(window_, IDC_LANGUAGE_LABEL,
                  texts_.text(language == French ? IDS_FRENCH : IDS_ENGLISH).c_str());
  // Marks one item and clears the others in the range, so the first id must not be greater than
  // the last.
  CheckMenuRadioItem(GetMenu(window_), IDM_FRENCH, IDM_ENGLISH,
                     language == French ? IDM_FRENCH : IDM_ENGLISH, MF_BYCOMMAND);
}

void MainWindow::toggleOption(int id) {
  const RememberedSettings& settings = model_.settings();
  if (id == IDM_UTF8_CSV) {
    model_.setUtf8Csv(!settings.utf8Csv);
  } else {
    model_.setSemicolons(settings.csvSeparator != ';');
  }
  // Read after the setter, to show the new state. This needs settings to refer to the model's own
  // data; a copy taken earlier would give the old mark.
  const bool on = id == IDM_UTF8_CSV ? settings.utf8Csv : settings.csvSeparator == ';';
  CheckMenuItem(GetMenu(window_), static_cast<UINT>(id), on ? MF_CHECKED : MF_UNCHECKED);
  remember();
}

void MainWindow::add(const LogEntry& entry) {
  const LineMark mark = entry.severity == Severity::Error     ? LineMark::Error
                        : entry.severity == Severity::Warning ? LineMark::Warning
                                                              : LineMark::None;
  // The newest message stands first in the list.
  messages_.insertAtTop(windowLine(entry, texts_.french()), mark);
}

void MainWindow::clear() { messages_.clear(); }

void MainWindow::convert(Direction direction) {
  if (model_.running()) return;
  // The typed paths go into the model before the request is made from it.
  model_.setPdbPath(fieldText(IDC_PDB_PATH));
  model_.setCsvPath(fieldText(IDC_CSV_PATH));
  const ConversionRequest request = model_.request(direction);
  if (!askToReplace(request)) return;
  WindowModel::RunView view;
  view.sink = this;
  view.progress = [this](Progress progress) {
    // The value goes to the bar unscaled, so it must be in the bar's range.
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(progress.done), 0);
  };
  view.showMessage = [this](const std::string& text) {
    showBox(widenUtf8(text.c_str()), MB_ICONEXCLAMATION);
  };
  view.ended = [this, direction](const ConversionResult&, const RunVerdict& verdict) { ended(direction, verdict); };
  // Puts the bar back to the start, so that it does not reappear where the last run left it.
  SendMessageW(progress_, PBM_SETPOS, 0, 0);
  // If the run does not start, the controls stay usable. The end of the run must come after
  // showBusy(true), or the window would stay disabled.
  if (model_.run(request, std::move(view))) showBusy(true);
}

void MainWindow::ended(Direction direction, const RunVerdict& verdict) {
  // A derived output path shows in its field.
  const RememberedSettings& settings = model_.settings();
  setFieldText(direction == Direction::CsvToPdb ? IDC_PDB_PATH : IDC_CSV_PATH,
               direction == Direction::CsvToPdb ? settings.pdbPath : settings.csvPath);
  storeSettings(settings);
  // Comes before the box below, so that the controls are usable again and the bar is hidden while
  // it is up.
  showBusy(false);
  if (closeAfterRun_) {
    // This closes the window only if the model no longer counts as running; otherwise close()
    // would merely set the flag again.
    close();
    return;
  }
  if (verdict.kind == RunVerdict::Kind::Incomplete) showBox(widenUtf8(verdict.boxText.c_str()), MB_ICONWARNING);
}

void MainWindow::showBusy(bool busy) {
  for (int id : {IDC_PDB_PATH, IDC_CSV_PATH, IDC_PDB_BROWSE, IDC_CSV_BROWSE, IDC_CSV_TO_PDB, IDC_PDB_TO_CSV}) {
    EnableWindow(GetDlgItem(window_, id), busy ? FALSE : TRUE);
  }
  DragAcceptFiles(window_, busy ? FALSE : TRUE);
  if (busy) {
    // Disabling a control does not take the focus from it, so this still finds the one the user
    // was on.
    focusBeforeRun_ = GetFocus();
    SetTimer(window_, kProgressTimer, kProgressDelayMilliseconds, nullptr);
  } else {
    KillTimer(window_, kProgressTimer);
    ShowWindow(progress_, SW_HIDE);
    // Where the user was: a box over a disabled control leaves the focus elsewhere.
    // Through the dialog manager, which then draws no button as the default.
    if (focusBeforeRun_ != nullptr && IsChild(window_, focusBeforeRun_)) {
      // TRUE says that wParam is a control's handle and not a direction to move in.
      SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focusBeforeRun_), TRUE);
    }
  }
  POINT at{};
  GetCursorPos(&at);
  // Setting the pointer where it already is makes Windows ask for its shape again, so the busy
  // cursor comes and goes without the mouse being moved.
  SetCursorPos(at.x, at.y);
}

