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
  if (pages->count() == 0) return 0;
  return std::clamp(index, 0, pages->count() - 1);
}

bool OnFirstWizardPage(const QStackedWidget* pages) {
  return pages->currentIndex() <= 0;
}

bool OnLastWizardPage(const QStackedWidget* pages) {
  return pages->currentIndex() >= pages->count() - 1;
}

void LayOutWizardButtons(QPushButton* last, bool showLast, QPushButton* next, bool showNext, QPushButton* back,
                         bool showBack) {
  const int step = last->width() + 7;
  int x = last->x();
  if (showLast) x -= step;
  last->setVisible(showLast);
  if (showNext) {
    next->move(x, next->y());
    x -= step;
  }
  next->setVisible(showNext);
  if (showBack) back->move(x, back->y());
  back->setVisible(showBack);
}

void AlignButtonsRight(QWidget* panel, std::initializer_list<QPushButton*> rightToLeft) {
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
  if (!defaults) return;
  next->setDefault(!last);
  finish->setDefault(last);
}
