/*
 * Connects the list-and-detail forms to the main window's View list and to the linked quick
 * search. View clicks are passed to a handler the screen sets, and filter parameters go to the
 * quick search if it is of the product's kind. The grid variant also takes its context from the
 * main window handed to it.
 */
#include "framework/screens/vns_business_rollup_forms.h"

#include "framework/screens/quick_search_form.h"

TVNSBusinessRollupForm::TVNSBusinessRollupForm(QWidget* owner) : TQORBusinessRollupForm(owner) {}

void TVNSBusinessRollupForm::SetFilterParameters(const IQorDefaultFilterParams& params) {
  // The cast gives null for a missing search form or one of another kind, and the parameters are
  // then ignored.
  if (auto* search = dynamic_cast<TVNSQuickSearchForm*>(QuickSearchForm())) search->SetFilterParameters(params);
}

IVNSFilterCriteria* TVNSBusinessRollupForm::GetFilterParamsInteface() const {
  return dynamic_cast<IVNSFilterCriteria*>(QuickSearchForm());
}

void TVNSBusinessRollupForm::FilterWithoutFocus() {
  auto* search = dynamic_cast<TVNSQuickSearchForm*>(QuickSearchForm());
  if (!search) return;
  std::string sql;
  // The search writes its statement into sql and the form filters by it directly, without the
  // search form being shown or focused.
  search->CreateSQL(sql);
  SetFilter(sql);
}

void TVNSBusinessRollupForm::DoViewClick(IVNSMainForm&, int viewIndex) {
  // The main window argument is not passed on: the handler receives this form as sender, and an
  // unset handler makes the click do nothing.
  if (OnViewClick) OnViewClick(*this, viewIndex);
}

TQVBusinessRollupForm::TQVBusinessRollupForm(QWidget* owner) : TVNSBusinessRollupForm(owner) {
  EmptyListView = false;
}

void TQVBusinessRollupForm::RolloutExpand() {
  TVNSBusinessRollupForm::RolloutExpand();
  // The main window is the window that hosts the form.
  if (auto* mainForm = dynamic_cast<IVNSMainForm*>(window())) mainForm->SwitchToView(-1);
}

// The member still holds its null initial value here, so the form has no context until
// SetVNSMainForm is called.
TVNSDevExBusinessRollupForm::TVNSDevExBusinessRollupForm(QWidget* owner) : TQORDevExBusinessRollupForm(owner) {
  // The context comes from the main window handed over, not the program-wide one.
  SetContext(FVNSMainForm);
}

void TVNSDevExBusinessRollupForm::SetVNSMainForm(IVNSMainForm* mainForm) {
  FVNSMainForm = mainForm;
  // Pointer and context change together, so handing over null also takes the context away.
  SetContext(mainForm);
}

void TVNSDevExBusinessRollupForm::SetFilterParameters(const IQorDefaultFilterParams& params) {
  if (auto* search = dynamic_cast<TVNSQuickSearchForm*>(QuickSearchForm())) search->SetFilterParameters(params);
}

IVNSFilterCriteria* TVNSDevExBusinessRollupForm::GetFilterParamsInteface() const {
  return dynamic_cast<IVNSFilterCriteria*>(QuickSearchForm());
}

void TVNSDevExBusinessRollupForm::DoViewClick(IVNSMainForm&, int viewIndex) {
  if (OnViewClick) OnViewClick(*this, viewIndex);
}
