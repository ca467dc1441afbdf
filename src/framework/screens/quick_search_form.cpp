/*
 * Builds the quick search panel: a gradient area above a footer with the Search and Advanced
 * buttons. A click on Search goes through the virtual btnSearchClick, which calls Validate and so
 * throws unless SetRelatedForm has supplied a live form. The derived form adds access to filter
 * parameters by name, reading and writing them as properties of itself.
 */
#include "framework/screens/quick_search_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/qor_strings_chars.h"
#include "ui/widgets/forms/gradients.h"
#include "framework/screens/child_form.h"

TQORQuickSearchForm::TQORQuickSearchForm(QWidget* parent) : TQorSecondaryForm(parent) {
  auto* layout = new QVBoxLayout(this);
  QuickSearchGradient = new TQorGradient(this);
  QuickSearchGradient->setObjectName("QuickSearchGradient");
  layout->addWidget(QuickSearchGradient, 1);
  Panel17 = new QWidget(this);
  Panel17->setObjectName("Panel17");
  auto* footer = new QHBoxLayout(Panel17);
  QuickSearchFooterGradient = new TQorGradient(Panel17);
  QuickSearchFooterGradient->setObjectName("QuickSearchFooterGradient");
  btnSearch = new QPushButton("&Search", Panel17);
  btnSearch->setObjectName("btnSearch");
  btnAdvanced = new QPushButton("Ad&vanced", Panel17);
  btnAdvanced->setObjectName("btnAdvanced");
  footer->addWidget(btnSearch);
  footer->addWidget(btnAdvanced);
  // The gradient is a child of Panel17 outside its layout, so it must be lowered or it would cover
  // the buttons.
  QuickSearchFooterGradient->lower();
  layout->addWidget(Panel17);
  // The lambda calls a virtual method, so a derived screen's btnSearchClick runs without a
  // connection of its own.
  connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
  FormCreate();
}

void TQORQuickSearchForm::FormCreate() {
  TQorSecondaryForm::FormCreate();
  Title = "Quick Search";
}

TQORChildForm* TQORQuickSearchForm::RelatedForm() const { return FRelatedForm.data(); }

void TQORQuickSearchForm::SetRelatedForm(TQORChildForm* form) { FRelatedForm = form; }

// FRelatedForm is a QPointer, so a related form that has been destroyed fails here just like one
// never set.
void TQORQuickSearchForm::Validate() {
  if (!FRelatedForm)
    throw EAssertionFailed(std::string("Related form for ") + metaObject()->className() + " not set");
}

void TQORQuickSearchForm::btnSearchClick() { Validate(); }

// This and OfferAdvanced both set btnAdvanced's enabled state; the later call decides it.
void TQORQuickSearchForm::SetDisableButtons(bool value) {
  FDisableButtons = value;
  btnSearch->setEnabled(!value);
  btnAdvanced->setEnabled(!value);
}

void TQORQuickSearchForm::SetActive(QWidget* container, bool enabled) {
  // Direct children are enough: Qt disables deeper widgets along with their parent and keeps their
  // own setting for when it is enabled again.
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(enabled);
}

void TQORQuickSearchForm::ClearRelatedFormListView() {
  if (FRelatedForm) FRelatedForm->ClearListForNewCriteria();
}

void TQORQuickSearchForm::OfferAdvanced(bool installed) {
  btnAdvanced->setEnabled(installed);
  btnAdvanced->setToolTip(installed ? QString() : QString::fromLatin1(AdvancedFiltersUnavailable));
}

TVNSQuickSearchForm::TVNSQuickSearchForm(QWidget* parent) : TQORQuickSearchForm(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

std::string TVNSQuickSearchForm::GetFilterParameter(const std::string& name) const {
  const TPropInfo* property = GetPropInfo(*this, name);
  if (property == nullptr) throw EAssertionFailed("Unknown filter parameter " + name);
  return GetPropAsString(this, property, false);
}

void TVNSQuickSearchForm::SetFilterParameters(const IQorDefaultFilterParams& params) {
  // Parameters apply one by one, so with a repeated name the last value stands, and a throw leaves
  // the earlier ones set.
  for (int i = 0; i < params.Count(); ++i) {
    SetPropFromVariant(*this, LowerCase(params.Name(i)), Variant(params.Value(i)));
  }
}
