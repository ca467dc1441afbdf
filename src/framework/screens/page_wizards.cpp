/*
 * Three wizard forms that keep their pages in a QStackedWidget above a row of Back, Next, Finish
 * and Cancel buttons. A page move changes the stack's current page and then calls
 * FormUpdateUIAction; the FormUpdateUI overrides derive button states and window title from the
 * page then showing. The forms differ in how a move is controlled: the first calls hooks around
 * it, the second keeps the keyboard focus on a usable control, and the third passes it through an
 * overridable SwitchPage. Finish and Cancel end the dialog through accept and reject.
 */
#include "framework/screens/page_wizards.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/screens/tool_window_host.h"
#include "framework/screens/wizard_keys.h"
#include "framework/screens/wizard_pages.h"

namespace {

QPushButton* PageWizardButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(75, 25);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
  // one of them.
  button->setAutoDefault(false);
  return button;
}

QAction* PageWizardAction(QWidget* form, const char* name, const QString& caption) {
  auto* action = new QAction(caption, form);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QStackedWidget* PageWizardPages(QWidget* parent, const char* name) {
  auto* pages = new QStackedWidget(parent);
  pages->setObjectName(QString::fromLatin1(name));
  return pages;
}

// A row of buttons at the bottom right: Back, Next, Finish, then Cancel.
QHBoxLayout* PageWizardButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(7);
  // The stretch takes all spare width and so pushes the buttons to the right edge.
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace

TQorNoGraphicWizardForm::TQorNoGraphicWizardForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcWizard = PageWizardPages(this, "pgcWizard");
  layout->addWidget(pgcWizard, 1);
  // This page is added before a derived wizard can call AddPage, so it stays at index 0.
  tbsMain = AddWizardPage(pgcWizard, "tbsMain", QString());
  bvlBottom = new QFrame(this);
  bvlBottom->setObjectName(QStringLiteral("bvlBottom"));
  bvlBottom->setFrameShape(QFrame::HLine);
  bvlBottom->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bvlBottom);
  btnBack = PageWizardButton(this, "btnBack", tr("<&Back"));
  btnNext = PageWizardButton(this, "btnNext", tr("&Next>"));
  btnFinish = PageWizardButton(this, "btnFinish", tr("&Finish"));
  btnCancel = PageWizardButton(this, "btnCancel", tr("&Cancel"));
  layout->addLayout(PageWizardButtonRow({btnBack, btnNext, btnFinish, btnCancel}));
  actBack = PageWizardAction(this, "actBack", btnBack->text());
  actNext = PageWizardAction(this, "actNext", btnNext->text());
  connect(actBack, &QAction::triggered, this, [this] { actBackExecute(); });
  connect(actNext, &QAction::triggered, this, [this] { actNextExecute(); });
  // The click goes through the action, so button and action share one path, and a disabled action
  // ignores the trigger.
  connect(btnBack, &QPushButton::clicked, actBack, &QAction::trigger);
  connect(btnNext, &QPushButton::clicked, actNext, &QAction::trigger);
  connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  new TQorWizardKeys(this);
  // The button states and caption follow once the derived wizard has set its
  // caption (the base caption) and added its pages.
  pgcWizard->setCurrentIndex(0);
}

// The buttons must be worked out again after each added page: a page that was the last one may now
// have a successor.
QWidget* TQorNoGraphicWizardForm::AddPage(const char* name, const QString& caption) {
  QWidget* page = AddWizardPage(pgcWizard, name, caption);
  FormUpdateUIAction();
  return page;
}

void TQorNoGraphicWizardForm::FormUpdateUI() {
  // The title is kept once, before the code below overwrites it. Reading it on each call would
  // make mode 2 pile up captions, as in "Import - Files - Options". A derived wizard must
  // therefore set its title before the first update.
  if (!FCaptionKept) {
    FBaseCaption = windowTitle();
    FCaptionKept = true;
  }
  SetWizardButtonStates(pgcWizard, btnBack, btnNext, btnFinish, true);
  // Qt doesn't tie these buttons to the actions, so the enabled state is copied; otherwise an
  // action triggered on its own could run while its button is disabled.
  actBack->setEnabled(btnBack->isEnabled());
  actNext->setEnabled(btnNext->isEnabled());
  if (CaptionMode == 1)
    setWindowTitle(WizardPageCaption(pgcWizard));
  else if (CaptionMode == 2)
    setWindowTitle(FBaseCaption + QStringLiteral(" - ") + WizardPageCaption(pgcWizard));
  else
    setWindowTitle(FBaseCaption);
}

void TQorNoGraphicWizardForm::actNextExecute() {
  QWidget* active = pgcWizard->currentWidget();
  // On the last page there is no next widget and target is null. The hooks are still called, so
  // overrides must accept a null target.
  QWidget* target = pgcWizard->widget(pgcWizard->currentIndex() + 1);
  // A refusal leaves at once: neither of the other hooks runs and the buttons stay as they are.
  if (!CanSwitchPage(active, target)) return;
  // Runs while the old page is still current; AfterSwitchPage runs once the new page is current
  // and the update has been requested.
  BeforeSwitchPage(active, target);
  if (!OnLastWizardPage(pgcWizard)) pgcWizard->setCurrentIndex(pgcWizard->currentIndex() + 1);
  FormUpdateUIAction();
  AfterSwitchPage(active, target);
}

void TQorNoGraphicWizardForm::actBackExecute() {
  QWidget* active = pgcWizard->currentWidget();
  // On the first page the index becomes -1 and target is null, while both hooks still run.
  QWidget* target = pgcWizard->widget(pgcWizard->currentIndex() - 1);
  BeforeSwitchPage(active, target);
  if (!OnFirstWizardPage(pgcWizard)) pgcWizard->setCurrentIndex(pgcWizard->currentIndex() - 1);
  FormUpdateUIAction();
  AfterSwitchPage(active, target);
}

void TQorNoGraphicWizardForm::changeEvent(QEvent* event) {
  TQorSecondaryForm::changeEvent(event);
  // Qt sends this event on losing activation as well as on gaining it; only the gain matters here.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The page control or a bare page holds no input: the focus goes on to the
  // first control of the active page.
  QWidget* focused = focusWidget();
  // Pages are direct children of pgcWizard, so this parent test picks out a bare page. A control
  // inside a page has the page or something deeper as its parent and keeps its focus.
  if (focused == pgcWizard || (focused != nullptr && focused->parentWidget() == pgcWizard))
    FocusFirstActiveControlWithin(pgcWizard->currentWidget());
}

TQorWizardForm::TQorWizardForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setWindowTitle(tr("QOR Wizard Form"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* body = new QHBoxLayout();
  WizardImage = new QLabel(this);
  WizardImage->setObjectName(QStringLiteral("WizardImage"));
  WizardImage->setFixedWidth(164);
  WizardImage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  body->addWidget(WizardImage);
  PageControl = PageWizardPages(this, "PageControl");
  body->addWidget(PageControl, 1);
  layout->addLayout(body, 1);
  TabSheet = AddWizardPage(PageControl, "TabSheet", QString());
  BackButton = PageWizardButton(this, "BackButton", tr("< &Back"));
  NextButton = PageWizardButton(this, "NextButton", tr("&Next >"));
  FinishButton = PageWizardButton(this, "FinishButton", tr("&Finish"));
  CancelButton = PageWizardButton(this, "CancelButton", tr("&Cancel"));
  layout->addLayout(PageWizardButtonRow({BackButton, NextButton, FinishButton, CancelButton}));
  BackAction = PageWizardAction(this, "BackAction", BackButton->text());
  NextAction = PageWizardAction(this, "NextAction", NextButton->text());
  connect(BackAction, &QAction::triggered, this, [this] { BackActionExecute(); });
  connect(NextAction, &QAction::triggered, this, [this] { NextActionExecute(); });
  connect(BackButton, &QPushButton::clicked, BackAction, &QAction::trigger);
  connect(NextButton, &QPushButton::clicked, NextAction, &QAction::trigger);
  connect(FinishButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  new TQorWizardKeys(this);
  PageControl->setCurrentIndex(0);
  // Unlike TQorNoGraphicWizardForm, this form keeps no base caption, so it needn't wait for a
  // derived wizard's title before updating.
  FormUpdateUIAction();
}

QWidget* TQorWizardForm::AddPage(const char* name, const QString& caption) {
  QWidget* page = AddWizardPage(PageControl, name, caption);
  FormUpdateUIAction();
  return page;
}

void TQorWizardForm::FormUpdateUI() {
  SetWizardButtonStates(PageControl, BackButton, NextButton, FinishButton, true);
  BackAction->setEnabled(BackButton->isEnabled());
  NextAction->setEnabled(NextButton->isEnabled());
  // Replaces the title set in the constructor, and any a derived wizard sets, at each update.
  setWindowTitle(WizardPageCaption(PageControl));
}

void TQorWizardForm::NextActionExecute() {
  // Taken before the move, because hiding the old page can shift the focus, and KeepFocusShown
  // compares the two.
  QWidget* focused = QApplication::focusWidget();
  if (!OnLastWizardPage(PageControl)) PageControl->setCurrentIndex(PageControl->currentIndex() + 1);
  FormUpdateUIAction();
  KeepFocusShown(focused);
}

void TQorWizardForm::BackActionExecute() {
  QWidget* focused = QApplication::focusWidget();
  if (!OnFirstWizardPage(PageControl)) PageControl->setCurrentIndex(PageControl->currentIndex() - 1);
  FormUpdateUIAction();
  KeepFocusShown(focused);
}

// Focus stays only if it is on the same widget as before and that widget is still visible and
// enabled. Pressing Next on a middle page thus leaves the focus on Next for another press; once
// Next is disabled, the focus goes into the page. With no focus at all, the first control also
// gets it.
void TQorWizardForm::KeepFocusShown(QWidget* before) {
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && focused == before && focused->isVisible() && focused->isEnabled()) return;
  FocusFirstActiveControlWithin(PageControl->currentWidget());
}

TVNSWizardForm::TVNSWizardForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  HeaderPanel = new QWidget(this);
  HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
  layout->addWidget(HeaderPanel);
  PageControl = PageWizardPages(this, "PageControl");
  layout->addWidget(PageControl, 1);
  FooterPanel = new QWidget(this);
  FooterPanel->setObjectName(QStringLiteral("FooterPanel"));
  FooterPanel->setFixedHeight(41);
  FooterPanel->setMinimumWidth(340);
  // The footer has no layout, so its buttons are placed by hand. The filter reports its resizes to
  // SetupButtons.
  FooterPanel->installEventFilter(this);
  layout->addWidget(FooterPanel);
  BackButton = PageWizardButton(FooterPanel, "BackButton", tr("<< &Back"));
  NextButton = PageWizardButton(FooterPanel, "NextButton", tr("&Next >>"));
  FinishButton = PageWizardButton(FooterPanel, "FinishButton", tr("&Finish"));
  CancelButton = PageWizardButton(FooterPanel, "CancelButton", tr("&Cancel"));
  NextAction = PageWizardAction(this, "NextAction", tr("&Next"));
  BackAction = PageWizardAction(this, "BackAction", tr("&Back"));
  connect(BackButton, &QPushButton::clicked, this, [this] { ChangePage(-1); });
  connect(NextButton, &QPushButton::clicked, this, [this] { ChangePage(1); });
  connect(FinishButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  new TQorWizardKeys(this);
  FMainWindow = QorMainWindow();
  // Runs while the wizard is being built, before any of its steps. Without a main window, both
  // this and the reload in done are skipped.
  if (FMainWindow != nullptr) FMainWindow->SaveBeforeToolWindowOpen();
  SetupButtons();
}

QWidget* TVNSWizardForm::AddPage(const char* name, const QString& caption) {
  QWidget* page = AddWizardPage(PageControl, name, caption);
  // This form starts with no page of its own, so the first one added is the opening page. Each
  // call goes back to it.
  PageControl->setCurrentIndex(0);
  FormUpdateUIAction();
  return page;
}

void TVNSWizardForm::SetShowBackButton(bool value) {
  FShowBack = value;
  SetupButtons();
}

void TVNSWizardForm::SetShowFinishButton(bool value) {
  FShowFinish = value;
  SetupButtons();
}

void TVNSWizardForm::SetShowNextButton(bool value) {
  FShowNext = value;
  SetupButtons();
}

// The order matters: Cancel and Finish are aligned first, because Back and Next then copy Finish's
// y. It runs again when the footer is resized or a show flag changes.
void TVNSWizardForm::SetupButtons() {
  AlignButtonsRight(FooterPanel, {CancelButton, FinishButton});
  BackButton->move(BackButton->x(), FinishButton->y());
  NextButton->move(NextButton->x(), FinishButton->y());
  LayOutWizardButtons(FinishButton, FShowFinish, NextButton, FShowNext, BackButton, FShowBack);
}

bool TVNSWizardForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FooterPanel && event->type() == QEvent::Resize) SetupButtons();
  return TQorSecondaryForm::eventFilter(watched, event);
}

void TVNSWizardForm::FormUpdateUI() {
  // Kept once, before the title gains the page's caption; reading it later would add a caption at
  // every update.
  if (!FCaptionKept) {
    FBaseCaption = windowTitle();
    FCaptionKept = true;
  }
  SetWizardButtonStates(PageControl, BackButton, NextButton, FinishButton, false);
  setWindowTitle(FBaseCaption + QStringLiteral(" - ") + WizardPageCaption(PageControl));
}

void TVNSWizardForm::ChangePage(int delta) {
  const int target = ClampWizardPage(PageControl, PageControl->currentIndex() + delta);
  // SwitchPage decides whether the move happens, so an override can run the step for the page
  // being left and stay there.
  SwitchPage(PageControl->currentWidget(), PageControl->widget(target));
  // Runs after a refused move too, and then describes the page that is still current.
  FormUpdateUIAction();
}

// Jumps straight to a given page, which must already be in PageControl. In the inherited
// SwitchPage a null sheet leaves the current page showing.
void TVNSWizardForm::ChangePage(QWidget* sheet) {
  SwitchPage(PageControl->currentWidget(), sheet);
  FormUpdateUIAction();
}

void TVNSWizardForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (toSheet != nullptr) PageControl->setCurrentWidget(toSheet);
}

// QDialog sends both accept and reject through here, so a cancelled wizard also reloads if a step
// had set ReloadOnClose. The reload comes after the dialog has closed.
void TVNSWizardForm::done(int result) {
  TQorSecondaryForm::done(result);
  if (ReloadOnClose && FMainWindow != nullptr) FMainWindow->ReloadAfterToolWindowUpdate(ReloadKind);
}
