// The font's base units, measured as the desktop that the layout was drawn for measures them.
#include "dialog_units.h"

#include <QFontMetrics>
#include <QString>

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = (alphabet / 26 + 1) / 2;
  baseY_ = metrics.height();
}

int DialogUnits::x(int units) const { return (units * baseX_ + 2) / 4; }

int DialogUnits::y(int units) const { return (units * baseY_ + 4) / 8; }
