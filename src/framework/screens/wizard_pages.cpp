/*
 * Helpers for wizards built on a stacked widget: they add pages, tell where the current one
 * stands, and place and enable the buttons to match. They keep no state of their own, so
 * SetWizardButtonStates has to be called again after each page change.
 */
#include "framework/screens/wizard_pages.h"

#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

QWidget* AddWizardPage(QStackedWidget* pages, const char* name, const QString& caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(name));
  page->setWindowTitle(caption);
  pages->addWidget(page);
  return page;
}

QString WizardPageCaption(const QStackedWidget* pages) {
  const QWidget* page = pages->currentWidget();
  return page == nullptr ? QString() : page->windowTitle();
}

int ClampWizardPage(const QStackedWidget* pages, int index) {
  // An empty stack would make the upper limit -1, below the lower one, which clamp does not allow.
  if (pages->count() == 0) return 0;
  return std::clamp(index, 0, pages->count() - 1);
}

bool OnFirstWizardPage(const QStackedWidget* pages) {
  // An empty stack has current index -1 and count 0, so it is on its first and its last page at
  // once.
  return pages->currentIndex() <= 0;
}

bool OnLastWizardPage(const QStackedWidget* pages) {
  return pages->currentIndex() >= pages->count() - 1;
}

void LayOutWizardButtons(QPushButton* last, bool showLast, QPushButton* next, bool showNext, QPushButton* back,
                         bool showBack) {
  // Right to left from the last button's right edge, 7 pixels apart, each
  // button as wide as it is.
  int edge = showLast ? last->x() - 7 : last->x() + last->width();
  last->setVisible(showLast);
  // With the last button shown at x 300 and all buttons 80 wide, Next goes to 293 - 80 = 213 and
  // Back to 206 - 80 = 126. With the last one hidden, Next starts from its right edge, 380, and
  // takes its place at 300.
  if (showNext) {
    next->move(edge - next->width(), next->y());
    edge = next->x() - 7;
  }
  next->setVisible(showNext);
  if (showBack) back->move(edge - back->width(), back->y());
  back->setVisible(showBack);
}

void AlignButtonsRight(QWidget* panel, std::initializer_list<QPushButton*> rightToLeft) {
  // Leaves 8 pixels at the right edge: in a panel 400 wide, two buttons of 80 land at 312 and 225.
  int x = panel->width() - 8;
  for (QPushButton* button : rightToLeft) {
    x -= button->width();
    button->move(x, (panel->height() - button->height()) / 2);
    x -= 7;
  }
}

void SetWizardButtonStates(const QStackedWidget* pages, QPushButton* back, QPushButton* next, QPushButton* finish,
                           bool defaults) {
  const bool first = OnFirstWizardPage(pages);
  const bool last = OnLastWizardPage(pages);
  back->setEnabled(!first);
  next->setEnabled(!last);
  finish->setEnabled(last);
  // Without defaults, the buttons' default flags stay as they were.
  if (!defaults) return;
  next->setDefault(!last);
  finish->setDefault(last);
}
