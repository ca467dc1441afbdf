/*
 * Sets an edit's minimum width from its text as measured in its own font, with four average
 * characters to spare.
 */
#include "ui/widgets/forms/fit_to_text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

void FitEditToText(QLineEdit* edit, int minimum) {
  const QFontMetrics metrics(edit->font());
  const int text = metrics.horizontalAdvance(edit->text()) + metrics.averageCharWidth() * 4;
  const QScreen* screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
  // Room for the window's frame and margins beside the edit.
  const int room = (screen ? screen->availableGeometry().width() : 1280) - 120;
  // The screen's limit is applied last and so wins: with 1280 pixels available room is 1160, and a
  // text of 1500 gets 1160.
  edit->setMinimumWidth(std::min(std::max(minimum, text), room));
}
