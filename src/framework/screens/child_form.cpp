/*
 * Builds the forms a main window hosts and keeps each one linked to its quick search. Construction
 * links the quick search and stores the filter parameters before FormCreate runs, and destruction
 * goes through FormDestroy, which undoes the link. Each show event applies the standard colours
 * and then calls the virtual FormShow, where TQVChildForm fits itself to its parent unless it is a
 * tool window.
 */
#include "framework/screens/child_form.h"

#include <QAction>

#include "framework/screens/quick_search_form.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/gradients.h"

TQORChildForm::TQORChildForm(QWidget* owner, TQORQuickSearchForm* quickSearchForm,
                             std::shared_ptr<IQorDefaultFilterParams> defaultFilterParams)
    : TQorSecondaryForm(owner) {
  // Recorded once from the form given here; a later SetQuickSearchForm does not change it, and it
  // stays empty when no form was given.
  if (quickSearchForm) FQuickSearchClassName = quickSearchForm->metaObject()->className();
  SetQuickSearchForm(quickSearchForm);
  FDefaultFilterParams = std::move(defaultFilterParams);
  FormGradient = new TQorGradient(this);
  FormGradient->setObjectName("FormGradient");
  FormGradient->lower();
  FormSetColorAction = new QAction(QStringLiteral("FormSetColorAction"), this);
  FormSetColorAction->setObjectName(QStringLiteral("FormSetColorAction"));
  connect(FormSetColorAction, &QAction::triggered, this, [this] { FormSetColorActionExecute(); });
  FormCreate();
}

TQORChildForm::~TQORChildForm() {
  FormDestroy();
}

TQORQuickSearchForm* TQORChildForm::QuickSearchForm() const { return FQuickSearchForm.data(); }

void TQORChildForm::SetQuickSearchForm(TQORQuickSearchForm* form) {
  FQuickSearchForm = form;
  if (form) form->SetRelatedForm(this);
}

void TQORChildForm::SetShowAsToolWindow(bool value) {
  FShowAsToolWindow = value;
  // The window type bits and the frameless hint are both cleared first, so switching modes leaves
  // nothing of the other one behind. setWindowFlags hides a visible widget, so the form must be
  // shown again afterwards.
  Qt::WindowFlags flags = windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint);
  setWindowFlags(value ? flags | Qt::Tool : flags | Qt::Widget | Qt::FramelessWindowHint);
}

void TQORChildForm::FormCreate() {
  TQorSecondaryForm::FormCreate();
  setMinimumSize(0, 0);
  FEditModeSetter = std::make_unique<TQorSetControlEditMode>();
}

void TQORChildForm::FormDestroy() {
  FEditModeSetter.reset();
  // The quick search may already be gone, or be related to another form by now; its link is
  // cleared only while it still points here.
  if (FQuickSearchForm && FQuickSearchForm->RelatedForm() == this) FQuickSearchForm->SetRelatedForm(nullptr);
}

void TQORChildForm::FormSetColorActionExecute() {
  if (TQorSetControlColors* colors = ControlColors()) colors->SetStandardColors(this);
}

void TQORChildForm::showEvent(QShowEvent* event) {
  TQorSecondaryForm::showEvent(event);
  FormSetColorAction->trigger();
  FormShow();
}

TQVChildForm::TQVChildForm(QWidget* owner, TQORQuickSearchForm* quickSearchForm,
                           std::shared_ptr<IQorDefaultFilterParams> defaultFilterParams)
    : TVNSChildForm(owner, quickSearchForm, std::move(defaultFilterParams)) {
  ChildFormGradient = new TQorGradient(this);
  ChildFormGradient->setObjectName("ChildFormGradient");
  ChildFormGradient->lower();
  setAttribute(Qt::WA_DeleteOnClose);
}

void TQVChildForm::CalcSizeOfForm(int& width, int& height) const {
  const QWidget* host = parentWidget();
  const QSize size = host ? host->contentsRect().size() : this->size();
  width = size.width();
  height = size.height();
}

void TQVChildForm::FitToHostPanel() {
  int width = 0;
  int height = 0;
  CalcSizeOfForm(width, height);
  setGeometry(0, 0, width, height);
}

void TQVChildForm::FormShow() {
  if (!ShowAsToolWindow()) FitToHostPanel();
}
