// Dialog units: sizes given relative to a font, as the window's layout is drawn, turned into pixels.
#pragma once

#include <QFont>
#include <QSize>

// A horizontal unit is a quarter of the font's average character width and a
// vertical unit an eighth of its height, so the layout keeps its proportions
// with whatever font the desktop uses.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int x(int units) const;
  int y(int units) const;
  QSize size(int width, int height) const { return QSize(x(width), y(height)); }

 private:
  int baseX_;
  int baseY_;
};
