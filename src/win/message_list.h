// The message list: the log's lines newest first, each marked by its severity, to copy or to save.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class LineMark { None, Warning, Error };

// Over the dialog's owner-drawn list box; the list box keeps the texts, its
// items' data the marks.
class MessageList {
 public:
  void attach(HWND list);
  void insertAtTop(const std::wstring& line, LineMark mark);
  void clear();

  // The window's WM_MEASUREITEM and WM_DRAWITEM for the list.
  static int lineHeight(HWND list);
  void draw(const DRAWITEMSTRUCT& item) const;
  // Ctrl+A and Ctrl+C; true when the key was one of them.
  bool handleKey(const MSG& message);
  std::wstring selectedText() const;
  std::wstring allText() const;
  std::wstring allTextOldestFirst() const;
  // Puts text on the clipboard as Unicode text.
  void copy(const std::wstring& text) const;
  bool empty() const;

 private:
  std::wstring line(int index) const;
  int iconSize() const;

  HWND list_ = nullptr;
  int widest_ = 0;
};
