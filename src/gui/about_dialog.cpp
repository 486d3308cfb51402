// The About box laid out in the font's dialog units: the picture, the version, what the program is for and its licence.
#include "about_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/version.h"
#include "gui/dialog_units.h"
#include "gui/program_icon.h"

namespace {

// The picture is drawn at twice its size on screen, so it stays sharp on a
// high-density display.
constexpr qreal kPictureScale = 2.0;

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("aboutDialog"));
  setWindowTitle(tr("About Csv2Vinorel"));
  setWindowIcon(programIcon());
  const DialogUnits units(font());

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("aboutPicture"));
  QPixmap pixmap(QStringLiteral(":/csv2vinorel/about.png"));
  pixmap.setDevicePixelRatio(kPictureScale);
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignCenter);

  auto* text = new QLabel(tr("Csv2Vinorel Version %1").arg(QString::fromLatin1(kVersion)), this);
  text->setObjectName(QStringLiteral("aboutText"));
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignCenter);

  auto* purpose = new QLabel(
      tr("Moves the wine cellar of a Palm handheld to a CSV or spreadsheet file, and back."), this);
  auto* licence = new QLabel(
      tr("Copyright (c) 2027 The Csv2Vinorel developers.\nFree software under the MIT licence."),
      this);
  purpose->setObjectName(QStringLiteral("aboutPurpose"));
  licence->setObjectName(QStringLiteral("aboutLicence"));
  for (QLabel* label : {purpose, licence}) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
  }

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  ok->setMinimumSize(units.size(44, 14).expandedTo(ok->sizeHint()));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(units.x(12), units.y(4), units.x(12), units.y(7));
  layout->setSpacing(0);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addSpacing(units.y(84 - 61));
  layout->addWidget(text, 0, Qt::AlignHCenter);
  layout->addSpacing(units.y(6));
  layout->addWidget(purpose);
  layout->addSpacing(units.y(4));
  layout->addWidget(licence);
  layout->addSpacing(units.y(100 - 92));
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Wide enough for the whole caption beside the frame's icon and buttons,
  // which a window manager draws wider than the box's own width allows for.
  const int captionWidth = fontMetrics().horizontalAdvance(windowTitle()) +
                           4 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
  layout->addItem(new QSpacerItem(captionWidth, 0));
  // The purpose wraps at the width of the licence's longest line.
  int width = std::max(captionWidth, units.x(104 - 24));
  for (const QString& line : licence->text().split(QLatin1Char('\n'))) {
    width = std::max(width, fontMetrics().horizontalAdvance(line) + units.x(4));
  }
  for (QLabel* label : {purpose, licence}) label->setFixedWidth(width);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}
