#pragma once

#include <QString>
#include <initializer_list>

class QPushButton;
class QStackedWidget;
class QWidget;

// The pages of a wizard sit in a stacked widget; each page's caption is its
// window title.
QWidget* AddWizardPage(QStackedWidget* pages, const char* name, const QString& caption);
QString WizardPageCaption(const QStackedWidget* pages);
// index clamped to the first and last page (0 when there is none).
int ClampWizardPage(const QStackedWidget* pages, int index);
bool OnFirstWizardPage(const QStackedWidget* pages);
bool OnLastWizardPage(const QStackedWidget* pages);

// Lays the wizard's buttons out right to left from the last one's place:
// last (Save or Finish), Next, Back, each taking the place of a hidden
// neighbour on its right.
void LayOutWizardButtons(QPushButton* last, bool showLast, QPushButton* next, bool showNext, QPushButton* back,
                         bool showBack);

// Places buttons right to left at the right edge of their panel, 7 pixels
// apart and centred in its height.
void AlignButtonsRight(QWidget* panel, std::initializer_list<QPushButton*> rightToLeft);

// Back and Next enabled and Finish disabled, except Back on the first page
// and Next on the last, where Finish is enabled. With defaults, Next is the
// default button until the last page, where Finish is (Enter presses it).
void SetWizardButtonStates(const QStackedWidget* pages, QPushButton* back, QPushButton* next, QPushButton* finish,
                           bool defaults);
