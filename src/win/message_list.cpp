// Drawing the marked lines, the horizontal extent of the longest one, and the clipboard.
#include "message_list.h"

#include <algorithm>

namespace {

// Counted three times in a line's width: left of the icon, between icon and text, and after the
// text.
constexpr int kGap = 4;

// LR_SHARED leaves the icon with the system, so it must not be destroyed and draw can ask for it
// at each painting. Whatever is not Error gets the warning icon, so the caller rules out None
// first.
HICON markIcon(LineMark mark, int size) {
  LPCWSTR name = mark == LineMark::Error ? IDI_ERROR : IDI_WARNING;
  return static_cast<HICON>(LoadImageW(nullptr, name, IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

// Has to come before the other calls except lineHeight, since they all send their messages to
// list_.
void MessageList::attach(HWND list) {
  list_ = list;
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, lineHeight(list_));
}

// Takes the list as an argument, not from list_, so it can answer before attach. It measures with
// the parent's font.
int MessageList::lineHeight(HWND list) {
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(list), WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  const int small = GetSystemMetrics(SM_CYSMICON);
  // The taller of text and icon decides: a text 15 high gives 17, and so does an icon of 16.
  return std::max<int>(metrics.tmHeight + 2, small + 1);
}

int MessageList::iconSize() const { return GetSystemMetrics(SM_CXSMICON); }

void MessageList::insertAtTop(const std::wstring& line, LineMark mark) {
  const LRESULT at = SendMessageW(list_, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  // LB_ERR and LB_ERRSPACE are negative: a line that was not added gets no mark and does not widen
  // the list.
  if (at < 0) return;
  SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(mark));
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
  // Must match the offsets in draw: with an icon of 16 the text starts at 24, and a text 100 wide
  // needs 128.
  const int width = size.cx + iconSize() + 3 * kGap;
  if (width > widest_) {
    widest_ = width;
    SendMessageW(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_), 0);
  }
}

void MessageList::clear() {
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  widest_ = 0;
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void MessageList::draw(const DRAWITEMSTRUCT& item) const {
  // The system sends -1 when the list has no item to draw, so there is no text or mark to ask for.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const auto mark = static_cast<LineMark>(item.itemData);
  const int icon = iconSize();
  RECT text = item.rcItem;
  text.left += kGap;
  if (mark != LineMark::None) {
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - icon) / 2;
    DrawIconEx(item.hDC, text.left, top, markIcon(mark, icon), icon, icon, 0, nullptr, DI_NORMAL);
  }
  // The icon's room is skipped for unmarked lines too, so that all texts start at the same column.
  text.left += icon + kGap;
  const std::wstring shown = line(static_cast<int>(item.itemID));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  // The focus rectangle is drawn by XOR, so it comes last, over the finished line.
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

std::wstring MessageList::line(int index) const {
  const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  // One more unit for the NUL that LB_GETTEXT writes; the resize below takes it off again.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool MessageList::empty() const { return SendMessageW(list_, LB_GETCOUNT, 0, 0) <= 0; }

std::wstring MessageList::selectedText() const {
  const LRESULT count = SendMessageW(list_, LB_GETSELCOUNT, 0, 0);
  // LB_ERR, which a single-selection list answers, ends here as well as a selection of none.
  if (count <= 0) return {};
  std::vector<int> chosen(static_cast<size_t>(count));
  SendMessageW(list_, LB_GETSELITEMS, chosen.size(), reinterpret_cast<LPARAM>(chosen.data()));
  std::wstring text;
  for (int index : chosen) text += line(index) + L"\r\n";
  return text;
}

std::wstring MessageList::allText() const {
  std::wstring text;
  const LRESULT count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) text += line(i) + L"\r\n";
  return text;
}

std::wstring MessageList::allTextOldestFirst() const {
  std::wstring text;
  // The index is signed, so an empty list starts at -1 and the loop does not run.
  for (LRESULT i = SendMessageW(list_, LB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    text += line(static_cast<int>(i)) + L"\r\n";
  }
  return text;
}

void MessageList::copy(const std::wstring& text) const {
  // An empty text returns before the clipboard is opened, so what it held stays.
  if (text.empty() || !OpenClipboard(GetParent(list_))) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      CopyMemory(target, text.c_str(), bytes);
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the system owns the memory; it is freed here only when the
      // call fails.
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

bool MessageList::handleKey(const MSG& message) {
  // GetKeyState is negative while the key is down, so zero or more means Ctrl is not held.
  if (message.hwnd != list_ || message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) {
    return false;
  }
  if (message.wParam == 'A') {
    // Index -1 selects every line at once.
    SendMessageW(list_, LB_SETSEL, TRUE, -1);
    return true;
  }
  if (message.wParam == 'C') {
    copy(selectedText());
    return true;
  }
  return false;
}
