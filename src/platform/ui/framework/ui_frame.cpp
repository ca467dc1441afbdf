/*
 * Connects a frame's controls to business rules through a binder that is created once, on first
 * demand, and then does the work for nearly every call. Values travel from a control through the
 * binder to the rules, singly or for a whole container, while grid rows are validated on their own
 * model item and report failures as an exception. Asking for the rules, or clearing them, does not
 * create a binder.
 */
#include "platform/ui/framework/ui_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

#include "foundation/model/custom_model.h"
#include "foundation/values/string_list.h"
#include "framework/business_rule_errors.h"
#include "framework/business_rules.h"
#include "platform/ui/framework/grid_data_source.h"
#include "platform/ui/framework/control_values.h"
#include "platform/ui/framework/ui_binder.h"

TQORFrame::TQORFrame(QWidget* parent) : QFrame(parent) {
  setProperty("qorContainer", true);
}

TQORUIFrame::TQORUIFrame(QWidget* parent) : TQORFrame(parent) {}

TQORUIFrame::~TQORUIFrame() = default;

TQORUIBinder& TQORUIFrame::GetUIBinder() {
  if (FBinder == nullptr) FBinder = new TQORUIBinder(this);
  return *FBinder;
}

void TQORUIFrame::BindPropAndValidate(QWidget* sender) {
  GetUIBinder().BindPropAndValidate(sender);
}

void TQORUIFrame::ValidateGridRowBeforePost(QTableView* grid) {
  auto* source = dynamic_cast<TQORCXGDataSource*>(grid->model());
  // Another kind of model, or no current row, means there is nothing to check, so the method
  // returns without an error.
  if (source == nullptr || !grid->currentIndex().isValid()) return;
  TCustomModel* item = source->Item(grid->currentIndex().row());
  if (item == nullptr) return;
  TStringList messages;
  item->Validate(&messages);
  // Validate collects its messages first, so one exception carries them all.
  if (!messages.IsEmpty()) DoRaiseException(messages);
}

void TQORUIFrame::DoRaiseException(const TStringList& messages) {
  throw EValidationException(messages.Text());
}

void TQORUIFrame::BindContainerAndValidate(QWidget* container) {
  const TQORUIBinder& binder = GetUIBinder();
  // Only direct children are listed; deeper controls are reached by recursion. An exception from
  // one control ends the walk and leaves the later ones unbound.
  for (QObject* child : container->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || qobject_cast<QTableView*>(control) || qobject_cast<QTreeWidget*>(control)) continue;
    if (dynamic_cast<IQorBindToBR*>(control) != nullptr) continue;  // a nested bound frame binds its own
    // This test has to come after the one for nested bound frames, or the walk would descend into
    // them and look up their controls in this frame's binder.
    if (IsContainerControl(control)) {
      BindContainerAndValidate(control);
    } else if (control->focusPolicy() != Qt::NoFocus) {
      for (const TControlMapEntry& entry : binder.ControlMap())
        if (entry.Control == control) {
          BindPropAndValidate(control);
          // A control mapped more than once is still bound only once per walk.
          break;
        }
    }
  }
}

bool TQORUIFrame::SupportsBR(TQORCustomBusinessRules* rules) const {
  // Null rules give false as well.
  return dynamic_cast<TQORCustomBindableBusinessRules*>(rules) != nullptr;
}

std::shared_ptr<IQORUISubscriber> TQORUIFrame::GetUIUpdater() {
  return GetUIBinder().GetUIUpdater();
}

void TQORUIFrame::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  // Clearing rules that were never set must not create the binder, since that would fix its moment
  // of creation too early.
  if (rules == nullptr && FBinder == nullptr) return;
  GetUIBinder().SetBusinessRules(rules);
}

TQORCustomBindableBusinessRules* TQORUIFrame::GetBusinessRules() const {
  return FBinder == nullptr ? nullptr : FBinder->GetBusinessRules();
}

void TQORUIFrame::UpdateBR() {
  GetUIBinder().UpdateBR();
}

bool TQORUIFrame::DispatchError(std::string& msg) {
  return GetUIBinder().DispatchError(msg);
}

bool TQORUIFrame::DispatchErrorIfMappable(std::string& msg) {
  return GetUIBinder().DispatchErrorIfMappable(msg);
}

bool TQORUIFrame::FocusError(const std::string& msg) {
  return GetUIBinder().FocusError(msg);
}

void TQORUIFrame::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  GetUIBinder().UpdateControls(sender, names);
}

void TQORUIFrame::UpdateControlMetadata(IQORUISubscriber* sender) {
  GetUIBinder().UpdateControlMetadata(sender);
}

TVNSHeaderParcelNumberFrame::TVNSHeaderParcelNumberFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName("TVNSHeaderParcelNumberFrame");
  auto* layout = new QHBoxLayout(this);
  lblParcelNbrCaption = new QLabel("Parcel Number:", this);
  // The object name differs from the member name, so a lookup by name has to use Label1.
  lblParcelNbrCaption->setObjectName("Label1");
  lblParcelNbr = new QLabel("00-000-M00-000-000-00", this);
  lblParcelNbr->setObjectName("lblParcelNbr");
  // font() returns a copy, so the bold version must be set back on the label.
  QFont bold = lblParcelNbr->font();
  bold.setBold(true);
  lblParcelNbr->setFont(bold);
  layout->addWidget(lblParcelNbrCaption);
  layout->addWidget(lblParcelNbr, 1);
}
