/*
 * Runs an edit dialog, and a wizard built on it, over one rules object bound through the form's
 * binding manager. Saving moves the focus, writes the controls into the rules, validates, saves,
 * applies and closes, and a refusal at any check ends it early. The wizard adds its pages and
 * buttons to the panels the base constructor made, and changes pages through SwitchPage, which
 * writes the values and, except when going back, validates first. Events of the bottom panel drive
 * the size and place of the buttons.
 */
#include "framework/screens/br_edit_forms.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/rules/binding_manager.h"
#include "framework/screens/binding_walk.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/wizard_keys.h"
#include "framework/screens/wizard_pages.h"
#include "ui/widgets/focus_control.h"

namespace {

// A button of the bottom panel as wide as its caption needs, 75 at least;
// answers whether its width changed.
bool FitBREditButton(QPushButton* button) {
  const int width = std::max(75, button->sizeHint().width());
  // An unchanged width answers false, so a layout request that needs no more room does not place
  // the buttons again.
  if (width == button->width()) return false;
  button->resize(width, button->height());
  return true;
}

QPushButton* BREditButton(QWidget* panel, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedHeight(25);
  button->setMinimumWidth(75);
  button->resize(75, 25);
  FitBREditButton(button);
  return button;
}

QAction* BREditAction(QWidget* form, const char* name, const QString& caption) {
  auto* action = new QAction(caption, form);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

TQORBREditForm::TQORBREditForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  layout->addWidget(pnlClient, 1);
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom->setFixedHeight(41);
  pnlBottom->setMinimumWidth(180);
  // The panel has no layout of its own: its resize and layout requests arrive in eventFilter,
  // which has the buttons placed by hand.
  pnlBottom->installEventFilter(this);
  layout->addWidget(pnlBottom);
  SaveButton = BREditButton(pnlBottom, "SaveButton", tr("&Save"));
  CancelButton = BREditButton(pnlBottom, "CancelButton", tr("&Cancel"));
  FormSaveAction = BREditAction(this, "FormSaveAction", SaveButton->text());
  FormCancelAction = BREditAction(this, "FormCancelAction", CancelButton->text());
  connect(FormSaveAction, &QAction::triggered, this, [this] { FormSaveActionExecute(); });
  connect(FormCancelAction, &QAction::triggered, this, [this] { FormCancelActionExecute(); });
  connect(SaveButton, &QPushButton::clicked, FormSaveAction, &QAction::trigger);
  connect(CancelButton, &QPushButton::clicked, FormCancelAction, &QAction::trigger);
  // With auto-default on, Qt could let Enter press one of these buttons while the focus is in
  // another control.
  SaveButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  new TQorWizardKeys(this);
}

bool TQORBREditForm::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  TQORBindingManager& manager = GetBinder();
  // The dialog's UIs are detached before the rules are exchanged and attached again only after the
  // new ones are accepted. On a refusal the old rules are already gone, FRules is null and the UIs
  // stay detached.
  RemoveUI(manager, this);
  if (FRules != nullptr && FRules != rules) manager.RemoveBR(FRules);
  FRules = nullptr;
  if (!manager.AddBR(rules)) return false;
  FRules = rules;
  AddUI(manager, this);
  // Before the start no push is needed here, because FormStarted adds the tree and pushes the
  // values itself.
  if (manager.Started()) manager.UpdateUI();
  return true;
}

bool TQORBREditForm::BlocksValidation(QWidget* activeControl) const {
  return TQorSecondaryForm::BlocksValidation(activeControl) || activeControl == CancelButton;
}

void TQORBREditForm::FormSaveActionExecute() {
  if (!FocusLeavesValidly(SaveButton)) return;
  TQORBindingManager& manager = GetBinder();
  // The values must reach the rules before they are validated; otherwise the check would judge the
  // state before the last edits.
  manager.UpdateBR();
  if (!manager.ValidateBR(false)) return;
  // A failure from here on leaves the dialog open and the unit of work as
  // it is: the user may still cancel it.
  StartUpdates();
  manager.SaveBO();
  BeforeApplyUpdates();
  ApplyUpdates();
  accept();
}

// A button whose policy is NoFocus counts as passed wherever the focus ended up, because it is not
// expected to hold it.
bool TQORBREditForm::FocusLeavesValidly(QPushButton* button) {
  SimFocus(button);
  // The control left refused its value and took the focus back: its message
  // was shown, and nothing may go on behind it.
  return button->focusPolicy() == Qt::NoFocus || focusWidget() == button;
}

void TQORBREditForm::FormCancelActionExecute() {
  reject();
}

void TQORBREditForm::reject() {
  // The Cancel action calls reject as well, so each way of cancelling drops the edit in the rules
  // first, then the unit of work, and closes last.
  GetBinder().CancelBO();
  CancelUpdates();
  TQorSecondaryForm::reject();
}

void TQORBREditForm::LayOutBottomButtons() {
  AlignButtonsRight(pnlBottom, {CancelButton, SaveButton});
}

bool TQORBREditForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlBottom && event->type() == QEvent::Resize) LayOutBottomButtons();
  // A button given another caption asks its panel for room: the buttons take
  // the widths their captions need and are placed again.
  if (watched == pnlBottom && event->type() == QEvent::LayoutRequest) {
    bool changed = false;
    // The fit stands left of the ||, so every button is fitted even after one has already changed;
    // the placing waits until all widths are known.
    for (QPushButton* button : pnlBottom->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
      changed = FitBREditButton(button) || changed;
    if (changed) LayOutBottomButtons();
  }
  return TQorSecondaryForm::eventFilter(watched, event);
}

TQORBREditWizardForm::TQORBREditWizardForm(QWidget* parent) : TQORBREditForm(parent) {
  // The cast relies on the base constructor having installed a QVBoxLayout. Index 0 puts the
  // header above pnlClient.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  HeaderPanel = new QWidget(this);
  HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
  layout->insertWidget(0, HeaderPanel);
  auto* clientLayout = new QVBoxLayout(pnlClient);
  clientLayout->setContentsMargins(8, 8, 8, 8);
  PageControl = new QStackedWidget(pnlClient);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  clientLayout->addWidget(PageControl);
  pnlBottom->setMinimumWidth(340);  // room for all four buttons
  BackButton = BREditButton(pnlBottom, "BackButton", tr("<< &Back"));
  NextButton = BREditButton(pnlBottom, "NextButton", tr("&Next >>"));
  BackButton->setAutoDefault(false);
  NextButton->setAutoDefault(false);
  FormBackAction = BREditAction(this, "FormBackAction", BackButton->text());
  FormNextAction = BREditAction(this, "FormNextAction", tr("&Next"));
  connect(FormBackAction, &QAction::triggered, this, [this] { FormBackActionExecute(); });
  connect(FormNextAction, &QAction::triggered, this, [this] { FormNextActionExecute(); });
  connect(BackButton, &QPushButton::clicked, FormBackAction, &QAction::trigger);
  connect(NextButton, &QPushButton::clicked, FormNextAction, &QAction::trigger);
  // Finish saves through the wizard's own handler.
  disconnect(SaveButton, &QPushButton::clicked, FormSaveAction, &QAction::trigger);
  // Only the button is rewired: FormSaveAction, triggered in another way, still runs the plain
  // save.
  connect(SaveButton, &QPushButton::clicked, this, [this] { FormFinishActionExecute(); });
  SaveButton->setText(tr("&Finish"));
  // The base constructor copied the earlier caption into the action, so the new one has to be
  // copied too.
  FormSaveAction->setText(SaveButton->text());
  // The buttons were created as Save, Cancel, Back, Next; the chain makes Tab follow Back, Next,
  // Finish, Cancel.
  setTabOrder(BackButton, NextButton);
  setTabOrder(NextButton, SaveButton);
  setTabOrder(SaveButton, CancelButton);
  FMainWindow = QorMainWindow();
  if (FMainWindow != nullptr) FMainWindow->SaveBeforeToolWindowOpen();
}

QWidget* TQORBREditWizardForm::AddPage(const char* name, const QString& caption) {
  QWidget* page = AddWizardPage(PageControl, name, caption);
  // Keeps the first page in front however many are added. It sets the index directly, so building
  // the wizard writes and validates nothing.
  PageControl->setCurrentIndex(0);
  FormUpdateUIAction();
  return page;
}

void TQORBREditWizardForm::SetShowBackButton(bool value) {
  FShowBack = value;
  SetupButtons();
}

void TQORBREditWizardForm::SetShowSaveButton(bool value) {
  FShowSave = value;
  SetupButtons();
}

void TQORBREditWizardForm::SetShowNextButton(bool value) {
  FShowNext = value;
  SetupButtons();
}

void TQORBREditWizardForm::LayOutBottomButtons() {
  // Save has to be placed first, because SetupButtons takes its position as the reference for Back
  // and Next.
  TQORBREditForm::LayOutBottomButtons();
  SetupButtons();
}

void TQORBREditWizardForm::SetupButtons() {
  BackButton->move(BackButton->x(), SaveButton->y());
  NextButton->move(NextButton->x(), SaveButton->y());
  LayOutWizardButtons(SaveButton, FShowSave, NextButton, FShowNext, BackButton, FShowBack);
}

void TQORBREditWizardForm::FormUpdateUI() {
  // The title is read once, before a page caption is added to it. With title Order and page Items
  // the result is Order - Items; reading it again on the next refresh would give Order - Items -
  // Items. A title set after the first refresh is overwritten.
  if (!FCaptionKept) {
    FBaseCaption = windowTitle();
    FCaptionKept = true;
  }
  SetWizardButtonStates(PageControl, BackButton, NextButton, SaveButton, false);
  FormBackAction->setEnabled(BackButton->isEnabled());
  FormNextAction->setEnabled(NextButton->isEnabled());
  FormSaveAction->setEnabled(SaveButton->isEnabled());
  setWindowTitle(FBaseCaption + QStringLiteral(" - ") + WizardPageCaption(PageControl));
}

void TQORBREditWizardForm::ChangePage(int delta) {
  const int target = ClampWizardPage(PageControl, PageControl->currentIndex() + delta);
  SwitchPage(PageControl->currentWidget(), PageControl->widget(target));
  FormUpdateUIAction();
}

void TQORBREditWizardForm::ChangePage(QWidget* sheet) {
  SwitchPage(PageControl->currentWidget(), sheet);
  FormUpdateUIAction();
}

void TQORBREditWizardForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (toSheet == nullptr) return;
  TQORBindingManager& manager = GetBinder();
  bool valid = true;
  try {
    manager.UpdateBR();
    // From page 1 to 2, or from 1 to itself, the page is validated; from 1 to 0 the values are
    // only written. A target that is not in PageControl has index -1 and counts as going back.
    if (PageControl->indexOf(toSheet) >= PageControl->indexOf(fromSheet)) {
      ValidatePage(fromSheet);
      valid = manager.CheckBRValidation();
    }
  } catch (...) {
    // On a failure the controls are set back to what the rules hold before the exception travels
    // on, and the page does not change.
    manager.UpdateUI();
    throw;
  }
  if (!valid) return;
  // Pushed before the page is shown, so that its controls already display what the write changed
  // in the rules. The focus comes last, because a control on a hidden page cannot hold it.
  manager.UpdateUI();
  PageControl->setCurrentWidget(toSheet);
  FocusFirstActiveControlWithin(toSheet);
}

void TQORBREditWizardForm::FormBackActionExecute() {
  // The outcome of the focus move is not asked for, so a control that refuses its value does not
  // by itself stop the way back.
  SimFocus(BackButton);
  ChangePage(-1);
}

void TQORBREditWizardForm::FormNextActionExecute() {
  if (FocusLeavesValidly(NextButton)) ChangePage(1);
}

void TQORBREditWizardForm::FormFinishActionExecute() {
  // A refused save returns normally, so the focus move below follows in that case too; only an
  // exception skips it.
  FormSaveActionExecute();
  SimFocus(SaveButton);
}
