// window-test WINDOW_EXE FOLDER [french|show|convert DIRECTION INPUT OUTPUT]: starts csv2vinorel.exe and drives it by messages as a user
// would through its controls and menus, checking the files it writes against the Linux build's, which
// scripts/windows-test left in FOLDER (cellar.csv, linux.pdb, linux-fr.txt, linux-en.txt,
// linux-en-utf8-semicolons.txt, left-out.csv). Prints "ok: ..." or "FAIL: ..." per check; exit 1 on a failure.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The window's numbers, as its resource script has them.
constexpr int kQuit = IDOK;
constexpr int kPdbPath = 1000;
constexpr int kCsvPath = 1001;
constexpr int kCsvToPdb = 1004;
constexpr int kPdbToCsv = 1005;
constexpr int kMessages = 1007;
constexpr int kLanguageLabel = 1009;
constexpr int kPdbGroup = 1011;
constexpr int kReplaceText = 1020;
constexpr int kReplace = 1021;
constexpr int kEnglish = 32772;
constexpr int kUtf8Csv = 32775;
constexpr int kSemicolons = 32776;
constexpr int kAbout = 32774;
// A multiple of 16, because Windows keeps the low four bits of a WM_SYSCOMMAND's wParam for
// itself. firstStart sends 16 + 5 = 21 on purpose: 21 & 0xFFF0 is 16, so the program must mask
// before it compares.
constexpr int kAboutSystemCommand = 16;
constexpr int kCopyAll = 32778;
constexpr int kPdbBrowse = 1002;
// The file dialog's list of file types and its file name.
constexpr int kFileTypes = 0x470;
constexpr int kFileName = 0x47C;
// A message box's text control.
constexpr int kMessageBoxText = 0xFFFF;

// Raised by check() alone; wmain turns it into the exit status after both starts have run.
int failures = 0;

// Asks for the length first, then converts into a string of exactly that size. The length is
// passed explicitly, so no closing zero is counted: L"é" gives n = 2 and two bytes. Empty text
// returns early because WideCharToMultiByte treats a length of 0 as an error.
std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A failed check is counted and the run goes on, so callers must themselves skip steps that depend
// on it. The flush keeps the lines printed so far even if a later step hangs or the test is killed
// while its output goes to a pipe.
void check(bool passed, const std::string& what, const std::string& detail = {}) {
  if (passed) {
    std::printf("ok: %s\n", what.c_str());
  } else {
    std::printf("FAIL: %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    ++failures;
  }
  std::fflush(stdout);
}

void same(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
  std::ostringstream detail;
  detail << '"' << utf8(actual) << "\", expected \"" << utf8(expected) << '"';
  check(actual == expected, what, detail.str());
}

// An unreadable file gives the marker "(missing)", which keeps it apart from an empty file, whose
// result is the empty string. Callers compare with that exact text.
std::string bytesOf(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return "(missing)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The marker is tested first: if both files were missing, the two equal markers would otherwise
// pass as equal files.
void sameFile(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
  const std::string a = bytesOf(actual);
  check(a != "(missing)" && a == bytesOf(expected), what, utf8(actual) + " differs from " + utf8(expected));
}

// Empty when the clipboard can't be opened or holds no Unicode text. The data handle stays the
// clipboard's property, so it is unlocked but not freed, and the text is copied before the
// clipboard is closed.
std::wstring clipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Sends WM_GETTEXT itself because GetWindowTextW doesn't fetch the text of a control in another
// process. At most 4095 characters come back; the zeroed buffer makes a null window read as empty
// text.
std::wstring textOf(HWND window) {
  wchar_t text[4096] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

// The size is compared first, since the subtraction would wrap around for a text shorter than end.
// An empty end matches every text.
bool endsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The visible dialog boxes that another window owns.
struct Owned {
  // Set by the caller before EnumWindows; found stays null when no window matches.
  HWND owner;
  HWND found;
};
// EnumWindows calls this for each top-level window until it returns FALSE, so the first match
// wins. "#32770" is the system's class for dialogs, which covers message boxes and the file dialog
// alike.
BOOL CALLBACK findOwned(HWND window, LPARAM lParam) {
  auto* owned = reinterpret_cast<Owned*>(lParam);
  wchar_t kind[16] = {};
  GetClassNameW(window, kind, 16);
  if (GetWindow(window, GW_OWNER) == owned->owner && IsWindowVisible(window) &&
      lstrcmpW(kind, L"#32770") == 0) {
    owned->found = window;
    return FALSE;
  }
  return TRUE;
}

struct Running {
  DWORD process = 0;
  HWND window = nullptr;
};
// Being unowned and in the right process is not enough, as a process can have other top-level
// windows; the message list's number tells the main window from those.
BOOL CALLBACK findMain(HWND window, LPARAM lParam) {
  auto* running = reinterpret_cast<Running*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == running->process && GetWindow(window, GW_OWNER) == nullptr &&
      GetDlgItem(window, kMessages) != nullptr) {
    running->window = window;
    return FALSE;
  }
  return TRUE;
}

// One run of the program, from start to end. click() and menu() go through send(), which delivers
// the message from a second thread and hands back the box it opened, if any; the caller passes
// that box to answer(), which lets the blocked message return. The object owns the process handles
// and the sending thread, hence no copies.
class Window {
 public:
  // If the program can't be started, process_ stays zeroed and window_ null, so callers test
  // handle() before relying on the window. CreateProcessW may write into its command line, which
  // is why a local, modifiable string is passed.
  Window(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      return;
    }
    WaitForInputIdle(process_.hProcess, 10000);
    Running running{process_.dwProcessId, nullptr};
    // Input idle doesn't promise that the main window exists yet, so it is looked for up to 200
    // times, 50 ms apart: about 10 seconds.
    for (int i = 0; i < 200 && running.window == nullptr; ++i) {
      EnumWindows(findMain, reinterpret_cast<LPARAM>(&running));
      if (running.window == nullptr) Sleep(50);
    }
    window_ = running.window;
  }
  // The sending thread is joined first because it reads sending_, a member of this object. A box
  // still open would hold that thread, so it has to be answered before the object goes.
  ~Window() {
    finish();
    // Null after a failed start and also after detach(), which is how a detached program is left
    // running.
    if (process_.hProcess == nullptr) return;
    // A wait of 0 ms only asks whether the process is still alive; one that has ended by itself is
    // not terminated.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle() const { return window_; }
  HWND item(int id) const { return GetDlgItem(window_, id); }
  std::wstring text(int id) const { return textOf(item(id)); }
  void setText(int id, const std::wstring& text) const {
    SendMessageW(item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  // Sends the message as the user's click or choice would, and returns the
  // box it opened, if one opens before the message's handling ends. The box
  // must be answered by the caller before the next call.
  // A conversion runs off the window's thread: until it has ended, its
  // buttons are disabled and its box may still come.
  std::optional<HWND> send(HWND to, UINT message, WPARAM wParam, LPARAM lParam = 0) {
    // The previous thread must be over before sending_ is overwritten, since it reads the message
    // from there.
    finish();
    sending_ = Sending{to, message, wParam, lParam};
    // SendMessageW doesn't return while a modal box is open, so sending from this thread would
    // leave nobody to find and answer the box. If the thread can't be created, the loop is skipped
    // and the result is no box.
    sender_ = CreateThread(nullptr, 0, sendFromThread, &sending_, 0, nullptr);
    for (int i = 0; i < 800 && sender_ != nullptr; ++i) {
      // Both conditions count: the message may return at once while the conversion it started goes
      // on in the background.
      if (WaitForSingleObject(sender_, 25) == WAIT_OBJECT_0 && !running()) {
        finish();
        // The run's box comes as it ends.
        return boxWithin(10);
      }
      if (std::optional<HWND> box = boxWithin(1)) return box;
    }
    return std::nullopt;
  }
  // Sleeps between tries, not before the first: 10 tries wait at most 9 * 25 = 225 ms, and a
  // single try just looks once.
  std::optional<HWND> boxWithin(int tries) const {
    for (int i = 0; i < tries; ++i) {
      if (i > 0) Sleep(25);
      Owned owned{window_, nullptr};
      EnumWindows(findOwned, reinterpret_cast<LPARAM>(&owned));
      if (owned.found != nullptr) return owned.found;
    }
    return std::nullopt;
  }
  // IsWindowEnabled reads the button's own state, so a box that disables the whole main window is
  // not taken for a run. Without the IsWindow test a closed program would seem to run on, because
  // a null button counts as not enabled.
  bool running() const { return IsWindow(window_) && !IsWindowEnabled(item(kCsvToPdb)); }
  std::optional<HWND> click(int id) { return send(item(id), BM_CLICK, 0); }
  // A menu choice arrives as WM_COMMAND with the item's number in the low word and 0 in the high
  // word, so the number alone is the wParam.
  std::optional<HWND> menu(int id) { return send(window_, WM_COMMAND, static_cast<WPARAM>(id)); }
  // Answers a box with one of its buttons and waits for what opened it to end.
  // A run the box held, or started, ends before the next step; a box it
  // opens next is left for the caller.
  void answer(HWND box, int button) {
    // Posted as the click of a button would be reported to the box; posting returns at once, and
    // the waiting is left to the steps below.
    PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    finish();
    // Waits up to 200 * 25 ms = 5 seconds for the box to go. Otherwise the next search could find
    // this box again and take it for a new one.
    for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(25);
    // Up to 20 seconds for a conversion; a new box ends the wait early, because the run may be
    // waiting for its answer.
    for (int i = 0; i < 800 && running(); ++i) {
      if (boxWithin(1)) return;
      Sleep(25);
    }
  }
  // May be called at any time, also twice: a null sender_ means that nothing is under way. The
  // wait has no time limit, so a box that holds the message must be answered first.
  void finish() {
    if (sender_ == nullptr) return;
    WaitForSingleObject(sender_, INFINITE);
    CloseHandle(sender_);
    sender_ = nullptr;
  }

  // Top to bottom, so a position in the result is also the line's index in the list box, as
  // markOf() needs.
  std::vector<std::wstring> lines() const {
    std::vector<std::wstring> all;
    const LRESULT count = SendMessageW(item(kMessages), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t line[4096] = {};
      SendMessageW(item(kMessages), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
      all.emplace_back(line);
    }
    return all;
  }
  std::wstring topLine() const {
    const std::vector<std::wstring> all = lines();
    return all.empty() ? std::wstring() : all.front();
  }
  bool anyLineEndsWith(const std::wstring& end) const { return lineEndingWith(end) >= 0; }
  // The first match from the top, or -1. Lines are compared by their end so that whatever stands
  // before the message doesn't matter.
  int lineEndingWith(const std::wstring& end) const {
    const std::vector<std::wstring> all = lines();
    for (size_t i = 0; i < all.size(); ++i) {
      if (endsWith(all[i], end)) return static_cast<int>(i);
    }
    return -1;
  }
  // The mark the list draws beside a line: 0 none, 1 warning, 2 error.
  LRESULT markOf(int line) const {
    // Passes -1 on for a line that wasn't found, so a test for mark 0 fails on a missing line
    // instead of reading as "no mark".
    return line < 0 ? -1 : SendMessageW(item(kMessages), LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  }
  // GetFocus sees only the calling thread's windows, so the focus is asked of the thread that owns
  // the program's window. Null when the call fails, as info starts zeroed.
  HWND focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
    return info.hwndFocus;
  }
  // Leaves the program running when the test ends.
  void detach() { process_ = PROCESS_INFORMATION{}; }
  // True when the program ended within a few seconds.
  bool ended() const { return WaitForSingleObject(process_.hProcess, 5000) == WAIT_OBJECT_0; }

 private:
  // The arguments of one SendMessageW, bundled because a thread function receives a single
  // pointer.
  struct Sending {
    HWND to;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Returns only once the window has handled the message, so the end of this thread is the sign
  // send() and finish() wait for.
  static DWORD WINAPI sendFromThread(void* sending) {
    const auto* s = static_cast<const Sending*>(sending);
    SendMessageW(s->to, s->message, s->wParam, s->lParam);
    return 0;
  }

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  // A member, not a local of send(): the thread may still be using it after send() has returned
  // with an open box.
  Sending sending_{};
  HANDLE sender_ = nullptr;
};

// The texts one language of the window must show. The names ending in Done, Line and Reason are
// matched against the ends of list lines, the others against a whole text. Both tables below fill
// the fields by position, so a new field has to go to the same place in each.
struct Expected {
  const wchar_t* csvToPdbDone;
  const wchar_t* pdbToCsvDone;
  const wchar_t* leftOutLine;
  const wchar_t* missingCsvBox;
  const wchar_t* missingPdbLine;
  const wchar_t* missingReason;
  const wchar_t* replaceQuestion;
  const wchar_t* leftOutBox;
  // The "&" marks the access key and is part of what WM_GETTEXT returns, so it belongs in the
  // expected text.
  const wchar_t* quit;
  const wchar_t* pdbGroup;
  // The header language's name in the window's own language: the French window says "Anglais"
  // after Language > English and keeps its other texts in French.
  const wchar_t* english;
  const wchar_t* aboutTitle;
  const wchar_t* pdbTitle;
  const wchar_t* pdbFilter;
};
constexpr Expected kEnglishTexts = {L"OK, that's done.", L"OK, all right.",
                                    L"There is 2 values for the records #2 (row 3) while waiting for 22",
                                    L"Can't open the CSV file", L"Error while reading from PDB file! Aborting",
                                    L": No such file or directory",
                                    L"existing.txt already exists. Replace it?",
                                    L"Written, but not everything came through as it stood:\nRows left out: 1\n"
                                    L"See the messages.",
                                    L"&Quit", L"&PDB file", L"English", L"About Csv2Vinorel",
                                    L"PDB file", L"Palm databases (*.pdb)"};
constexpr Expected kFrenchTexts = {L"OK, c'est fait.", L"OK, tout est bon.",
                                   L"La fiche n° 2 (ligne 3) a 2 valeurs au lieu de 22",
                                   L"Impossible d'ouvrir le fichier CSV",
                                   L"Erreur à la lecture du fichier PDB ! Abandon",
                                   L" : fichier ou dossier introuvable",
                                   L"existing.txt existe déjà. Le remplacer ?",
                                   L"Écrit, mais tout n'est pas passé tel quel :\nLignes laissées de côté : 1\n"
                                   L"Voir les messages.",
                                   L"&Quitter", L"Fichier P&DB", L"Anglais", L"À propos de Csv2Vinorel",
                                   L"Fichier PDB", L"Bases de données Palm (*.pdb)"};

std::wstring boxText(HWND box, int id) { return textOf(GetDlgItem(box, id)); }

struct ProcessBox {
  DWORD process;
  HWND found;
};
// Matches by process instead of by owner, because a box that answers an option appears without a
// main window to own it.
BOOL CALLBACK findProcessBox(HWND window, LPARAM lParam) {
  auto* box = reinterpret_cast<ProcessBox*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t kind[16] = {};
  GetClassNameW(window, kind, 16);
  if (process == box->process && IsWindowVisible(window) && lstrcmpW(kind, L"#32770") == 0) {
    box->found = window;
    return FALSE;
  }
  return TRUE;
}

// An option that the program answers in a box and ends: the box's text starts
// with expected, and closing it ends the program with status.
void answeredInABox(const std::wstring& exe, const wchar_t* option, const wchar_t* expected,
                    DWORD status) {
  const std::string what = "csv2vinorel " + utf8(option);
  std::wstring line = L"\"" + exe + L"\" " + option;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    check(false, what + ": started");
    return;
  }
  ProcessBox box{process.dwProcessId, nullptr};
  // Up to 200 * 50 ms = 10 seconds. With no box the text stays empty and the check below fails.
  for (int i = 0; i < 200 && box.found == nullptr; ++i) {
    EnumWindows(findProcessBox, reinterpret_cast<LPARAM>(&box));
    if (box.found == nullptr) Sleep(50);
  }
  const std::wstring text = box.found != nullptr ? boxText(box.found, kMessageBoxText) : L"";
  // rfind with position 0 can match only at the very start, which makes it a prefix test: the rest
  // of a long text, such as the help, is not compared.
  check(text.rfind(expected, 0) == 0, what + ": the box", utf8(text));
  if (box.found != nullptr) PostMessageW(box.found, WM_COMMAND, IDOK, 0);
  // 99 is what the failure message shows when the program didn't end in time.
  DWORD exitCode = 99;
  // The status is read only after the wait succeeded; for a live process GetExitCodeProcess would
  // report STILL_ACTIVE (259).
  const bool ended = WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &exitCode);
  check(ended && exitCode == status, what + ": the exit status", std::to_string(exitCode));
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// The first start in a fresh prefix: every conversion, option and box.
void firstStart(const std::wstring& exe, const std::wstring& in, const Expected& texts) {
  // The steps build on each other: paths, language and options set in one stay for the next, and
  // the last ones are what secondStart expects to find again. Moving a step can change the bytes a
  // later one must compare with.
  Window w(exe, L"");
  check(w.handle() != nullptr, "the window opens");
  if (w.handle() == nullptr) return;
  same(w.text(kPdbPath), L"e:\\test\\vinorel\\bottles.pdb", "first start: the default PDB path");
  same(w.text(kQuit), texts.quit, "the Quit button's text");
  same(w.text(kPdbGroup), texts.pdbGroup, "the PDB group's text");
  check(w.focus() == w.item(kPdbPath), "the first focus is on the PDB path");
  // The low four bits of a button's style hold its type; the bits above are separate flags and are
  // masked off.
  check((GetWindowLongW(w.item(kQuit), GWL_STYLE) & 0x0F) != BS_DEFPUSHBUTTON, "Quit is not drawn as the default");

  // Enter in a path field neither converts nor closes.
  PostMessageW(w.item(kPdbPath), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(w.item(kPdbPath), WM_CHAR, VK_RETURN, 0);
  SendMessageW(w.handle(), WM_NULL, 0, 0);
  // A sent message can be handled ahead of posted ones, so the WM_NULL's return proves only that
  // the window responds. The pause gives the two posted keys time to take effect.
  Sleep(200);
  check(IsWindow(w.handle()) && w.lines().empty(), "Enter in a path field does nothing");

  // Browse: the field's own kind first in the filters; Cancel leaves the field, OK fills it.
  w.setText(kPdbPath, in + L"typed.pdb");
  if (std::optional<HWND> dialog = w.click(kPdbBrowse)) {
    same(textOf(*dialog), texts.pdbTitle, "Browse: the dialog's title");
    wchar_t first[256] = {};
    SendDlgItemMessageW(*dialog, kFileTypes, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    same(first, texts.pdbFilter, "Browse: the PDB field's own kind first");
    w.answer(*dialog, IDCANCEL);
    same(w.text(kPdbPath), in + L"typed.pdb", "Browse, Cancel: the field kept");
  } else {
    check(false, "Browse: the file dialog");
  }
  if (std::optional<HWND> dialog = w.click(kPdbBrowse)) {
    const std::wstring chosen = in + L"linux.pdb";
    SetDlgItemTextW(*dialog, kFileName, chosen.c_str());
    w.answer(*dialog, IDOK);
    same(w.text(kPdbPath), chosen, "Browse, OK: the chosen file in the field");
  } else {
    check(false, "Browse again: the file dialog");
  }

  w.setText(kCsvPath, in + L"cellar.csv");
  w.setText(kPdbPath, in + L"w.pdb");
  check(!w.click(kCsvToPdb), "CSV -> PDB: no box");
  sameFile(in + L"w.pdb", in + L"linux.pdb", "CSV -> PDB: the Linux bytes");
  check(endsWith(w.topLine(), texts.csvToPdbDone), "CSV -> PDB: the success line on top", utf8(w.topLine()));

  // Reads the Linux file, not the w.pdb just written, so a fault in the first conversion doesn't
  // also show up here.
  w.setText(kPdbPath, in + L"linux.pdb");
  w.setText(kCsvPath, in + L"w-fr.txt");
  check(!w.click(kPdbToCsv), "PDB -> CSV: no box");
  sameFile(in + L"w-fr.txt", in + L"linux-fr.txt", "PDB -> CSV, French header: the Linux bytes");
  check(endsWith(w.topLine(), texts.pdbToCsvDone), "PDB -> CSV: the success line on top", utf8(w.topLine()));

  w.menu(kEnglish);
  same(w.text(kLanguageLabel), texts.english, "Language > English: the label");
  w.setText(kCsvPath, in + L"w-en.txt");
  w.click(kPdbToCsv);
  sameFile(in + L"w-en.txt", in + L"linux-en.txt", "PDB -> CSV, English header: the Linux bytes");

  // Both options stay on from here, which is why existing.txt below and again.txt in the second
  // start are compared with the UTF-8 and semicolons file.
  w.menu(kUtf8Csv);
  w.menu(kSemicolons);
  w.setText(kCsvPath, in + L"w-en-utf8-semicolons.txt");
  w.click(kPdbToCsv);
  sameFile(in + L"w-en-utf8-semicolons.txt", in + L"linux-en-utf8-semicolons.txt",
           "PDB -> CSV, UTF-8 and semicolons: the Linux bytes");
  check(!w.click(kPdbToCsv), "a file this window wrote, unchanged, is replaced without a question");
  // Changed since by another program: the edit is not lost without a question.
  std::ofstream((in + L"w-en-utf8-semicolons.txt").c_str(), std::ios::binary) << "changed since";
  if (std::optional<HWND> box = w.click(kPdbToCsv)) {
    w.answer(*box, kReplace);
    sameFile(in + L"w-en-utf8-semicolons.txt", in + L"linux-en-utf8-semicolons.txt",
             "a file changed since: replaced once asked");
  } else {
    check(false, "a file this window wrote, changed since: the replace question");
  }

  // A file the window did not write: the question, Cancel by default.
  CopyFileW((in + L"linux-fr.txt").c_str(), (in + L"existing.txt").c_str(), FALSE);
  w.setText(kCsvPath, in + L"existing.txt");
  if (std::optional<HWND> box = w.click(kPdbToCsv)) {
    same(boxText(*box, kReplaceText), texts.replaceQuestion, "the replace question");
    w.answer(*box, IDCANCEL);
    sameFile(in + L"existing.txt", in + L"linux-fr.txt", "Cancel: the file kept");
  } else {
    check(false, "an existing file: the replace question");
  }
  // Asked again for the same file: a Cancel must not count as leave to replace it later.
  if (std::optional<HWND> box = w.click(kPdbToCsv)) {
    w.answer(*box, kReplace);
    sameFile(in + L"existing.txt", in + L"linux-en-utf8-semicolons.txt", "Replace: the new bytes");
  } else {
    check(false, "an existing file, asked again: the replace question");
  }

  w.setText(kCsvPath, in + L"left-out.csv");
  w.setText(kPdbPath, in + L"left-out.pdb");
  if (std::optional<HWND> box = w.click(kCsvToPdb)) {
    same(boxText(*box, kMessageBoxText), texts.leftOutBox, "a left-out row: the box");
    same(textOf(*box), L"csv2vinorel", "a box's title: the program file's name");
    w.answer(*box, IDOK);
    // Showing and closing a box can move the default-button style around, so the check from the
    // start is repeated.
    check((GetWindowLongW(w.item(kQuit), GWL_STYLE) & 0x0F) != BS_DEFPUSHBUTTON, "after the box: Quit not drawn as the default");
    const int leftOut = w.lineEndingWith(texts.leftOutLine);
    check(leftOut >= 0, "a left-out row: its line in the list, with the sheet's row");
    check(w.markOf(leftOut) == 1, "a left-out row: its line marked as a warning");
    check(w.markOf(w.lineEndingWith(texts.csvToPdbDone)) == 0, "the success line: no mark");
    w.menu(kCopyAll);
    check(clipboardText().find(std::wstring(texts.csvToPdbDone) + L"\r\n") != std::wstring::npos &&
              clipboardText().find(std::wstring(texts.leftOutLine) + L"\r\n") != std::wstring::npos,
          "Copy all: every line on the clipboard", utf8(clipboardText()));
    check(bytesOf(in + L"left-out.pdb") != "(missing)", "a left-out row: the PDB file written");
  } else {
    check(false, "a left-out row: the box");
  }

  w.setText(kCsvPath, in + L"missing.csv");
  w.setText(kPdbPath, in + L"missing.pdb");
  if (std::optional<HWND> box = w.click(kCsvToPdb)) {
    same(boxText(*box, kMessageBoxText), texts.missingCsvBox, "a missing CSV file: the box");
    w.answer(*box, IDOK);
  } else {
    check(false, "a missing CSV file: the box");
  }
  check(bytesOf(in + L"missing.pdb") == "(missing)", "a missing CSV file: no PDB file made");
  // The fields still name missing.csv and missing.pdb, so the other button now tries to read a
  // database that isn't there. This failure shows in the list only, while the missing CSV file
  // above opened a box.
  check(!w.click(kPdbToCsv), "a missing PDB file: no box");
  const int missing = w.lineEndingWith(texts.missingPdbLine);
  check(missing >= 0, "a missing PDB file: its line");
  check(w.markOf(missing) == 2, "a missing PDB file: its line marked as an error");
  check(w.anyLineEndsWith(texts.missingReason), "a missing PDB file: the system's reason in the window's language");

  // Calls send() directly because the second case is a WM_SYSCOMMAND, which menu() can't send.
  // Both ways must open the same box.
  for (const auto& [message, wParam, what] :
       {std::tuple{UINT{WM_COMMAND}, WPARAM{kAbout}, "the About menu"},
        std::tuple{UINT{WM_SYSCOMMAND}, WPARAM{kAboutSystemCommand + 5}, "the system menu's About item"}}) {
    if (std::optional<HWND> box = w.send(w.handle(), message, wParam)) {
      same(textOf(*box), texts.aboutTitle, std::string(what) + ": the About box");
      w.answer(*box, IDOK);
    } else {
      check(false, std::string(what) + ": the About box");
    }
  }

  // Resizing: the list and the path fields take the room, the buttons move along.
  RECT before{}, listBefore{}, quitBefore{};
  GetWindowRect(w.handle(), &before);
  GetWindowRect(w.item(kMessages), &listBefore);
  GetWindowRect(w.item(kQuit), &quitBefore);
  SetWindowPos(w.handle(), nullptr, 0, 0, before.right - before.left + 100, before.bottom - before.top + 60,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT list{}, quit{};
  GetWindowRect(w.item(kMessages), &list);
  GetWindowRect(w.item(kQuit), &quit);
  // The growth must match the window's exactly: a list of 400 x 200 has to become 500 x 260.
  check(list.right - list.left == listBefore.right - listBefore.left + 100 &&
            list.bottom - list.top == listBefore.bottom - listBefore.top + 60,
        "resizing: the list grows both ways");
  check(quit.left == quitBefore.left + 100 && quit.top == quitBefore.top, "resizing: Quit moves right");

  // These files need not exist; the second start checks only that the two paths come back.
  w.setText(kPdbPath, in + L"kept.pdb");
  w.setText(kCsvPath, in + L"kept.txt");
  PostMessageW(w.handle(), WM_CLOSE, 0, 0);
  // Also makes sure the first program is gone before secondStart launches the next, which reads
  // what this one left.
  check(w.ended(), "the close box ends the program");
}

// The second start: what the first one left behind, and files from the command line.
void secondStart(const std::wstring& exe, const std::wstring& in, const Expected& texts) {
  {
    // In a block of its own so that this program is cleaned up before the next one starts. It
    // relies on firstStart having run just before with the same folder.
    Window w(exe, L"");
    same(w.text(kPdbPath), in + L"kept.pdb", "second start: the PDB path remembered");
    same(w.text(kCsvPath), in + L"kept.txt", "second start: the CSV path remembered");
    same(w.text(kLanguageLabel), texts.english, "second start: the language remembered");
    w.setText(kPdbPath, in + L"linux.pdb");
    w.setText(kCsvPath, in + L"again.txt");
    w.click(kPdbToCsv);
    sameFile(in + L"again.txt", in + L"linux-en-utf8-semicolons.txt", "second start: the options remembered");
    // The menu item and the Quit button share the number IDOK, so this tests the command without
    // pressing the button.
    w.menu(kQuit);
    check(w.ended(), "File > Quit ends the program");
  }
  // By content: a database named .bin goes to the PDB field.
  CopyFileW((in + L"linux.pdb").c_str(), (in + L"database.bin").c_str(), FALSE);
  // Each path is quoted so that a folder with spaces stays one argument.
  Window w(exe, L"\"" + in + L"cellar.csv\" \"" + in + L"database.bin\"");
  same(w.text(kPdbPath), in + L"database.bin", "a database on the command line: the PDB field");
  same(w.text(kCsvPath), in + L"cellar.csv", "a CSV file on the command line: the CSV field");
  // IDCANCEL is the command a dialog receives when the user presses Escape.
  PostMessageW(w.handle(), WM_COMMAND, IDCANCEL, 0);
  check(w.ended(), "Escape ends the program");
  answeredInABox(exe, L"--version", L"Csv2Vinorel Version 1.3\nCopyright (c) 2027", 0);
  answeredInABox(exe, L"--help", L"Usage: csv2vinorel [FILE...]", 0);
  answeredInABox(exe, L"--bogus", L"csv2vinorel: unknown option '--bogus'", 2);
}

// For a screenshot: the window with the sample's files from the command line,
// after a CSV -> PDB with a row left out, left open; then FOLDER\shown is made.
void show(const std::wstring& exe, const std::wstring& in) {
  // Removes the result of an earlier run, which could otherwise bring up the replace question
  // instead of the left-out box.
  DeleteFileW((in + L"shown.pdb").c_str());
  Window w(exe, L"\"" + in + L"left-out.csv\"");
  w.setText(kPdbPath, in + L"shown.pdb");
  if (std::optional<HWND> box = w.click(kCsvToPdb)) w.answer(*box, IDOK);
  SendMessageW(w.item(kMessages), LB_SETSEL, TRUE, 0);
  // Must come before w goes out of scope, as the destructor would otherwise terminate the program.
  w.detach();
  // Tells the script that the window is ready for its picture.
  CloseHandle(CreateFileW((in + L"shown").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// One run for scripts/windows-test's table of sheets: INPUT to OUTPUT by the button of DIRECTION
// (pdb2csv or csv2pdb), a box it opens answered OK; prints the list's top line, the run's last.
int convert(const std::wstring& exe, const std::wstring& direction, const std::wstring& input,
            const std::wstring& output) {
  Window w(exe, L"");
  if (w.handle() == nullptr) {
    std::puts("FAIL: the window did not start");
    return 1;
  }
  // Any word other than "pdb2csv" is taken as CSV to PDB.
  const bool toCsv = direction == L"pdb2csv";
  w.setText(kPdbPath, toCsv ? input : output);
  w.setText(kCsvPath, toCsv ? output : input);
  if (std::optional<HWND> box = w.click(toCsv ? kPdbToCsv : kCsvToPdb)) w.answer(*box, IDOK);
  // An empty list prints an empty line. The status is 0 even when the conversion failed, so the
  // caller has to judge by this text.
  std::printf("%s\n", utf8(w.topLine()).c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: window-test WINDOW_EXE FOLDER [french|show|convert DIRECTION INPUT OUTPUT]\n", stderr);
    return 2;
  }
  std::wstring folder = argv[2];
  // File names are appended directly to the folder, so it must end in a backslash: "C:\t" becomes
  // "C:\t\" and then "C:\t\cellar.csv".
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  // Seven counts the test's own name, WINDOW_EXE, FOLDER, the word convert and its three
  // arguments. FOLDER must be given but isn't used here.
  if (argc == 7 && std::wstring(argv[3]) == L"convert") return convert(argv[1], argv[4], argv[5], argv[6]);
  if (argc > 3 && std::wstring(argv[3]) == L"show") {
    show(argv[1], folder);
    return 0;
  }
  const Expected& texts = argc > 3 && std::wstring(argv[3]) == L"french" ? kFrenchTexts : kEnglishTexts;
  // The order matters: the second start checks what the first one saved.
  firstStart(argv[1], folder, texts);
  secondStart(argv[1], folder, texts);
  std::printf("window-test: %d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
