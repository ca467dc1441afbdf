/*
 * Ties the controls of a form or frame to properties of the data behind its business rules,
 * matching them by name. Building the map collects the controls under the container, and
 * SetBusinessRules subscribes an updater to the rules' publisher. Changes then come in through
 * that updater to UpdateControls and UpdateControlMetadata. In the other direction, leaving a
 * control runs BindPropAndValidate, while UpdateBR writes back all editable controls without
 * validating. Errors that name a property are led back through the same map to the control that
 * shows it.
 */
#include "framework/screens/ui_binder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <any>
#include <climits>

#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/business_rules.h"
#include "framework/screens/control_values.h"
#include "framework/screens/enabler.h"
#include "framework/screens/grid_data_source.h"
#include "framework/screens/string_holder_component.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_pieces.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/number_cell_delegate.h"
#include "ui/widgets/forms/secondary_form.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

constexpr const char* WindowedProperty = "qorBinderWindowed";

// A control that can take the focus; labels and displays cannot. Judged when
// the binder first meets it: a combo or button made read-only gives up its
// focus for the while and must still be made editable again.
bool BinderWindowedControl(const QObject* control) {
  const auto* widget = qobject_cast<const QWidget*>(control);
  if (widget == nullptr) return false;
  const QVariant judged = widget->property(WindowedProperty);
  return judged.isValid() ? judged.toBool() : widget->focusPolicy() != Qt::NoFocus;
}

// The verdict is stored on the control once, so later changes of its focus policy do not alter it.
void JudgeWindowedControl(QObject* control) {
  if (!control->property(WindowedProperty).isValid())
    control->setProperty(WindowedProperty, BinderWindowedControl(control));
}

// Qt gives helper widgets inside its own controls names that start with "qt_"; they are no fields
// of the form.
bool IsQtInternalName(const QObject* control) {
  return control->objectName().isEmpty() || control->objectName().startsWith(QStringLiteral("qt_"));
}

// The property a map name shows; owner becomes the object that holds it.
const TPropInfo* BinderBoundProperty(TPersistent*& owner, const std::string& mapName) {
  // The caller's pointer is moved for a nested property, so callers fetch the data object afresh
  // for each lookup.
  return GetSubPropInfo(owner, mapName);
}

}  // namespace

// The pointers are cleared first, so null simply leaves the updater without a target. Any other
// object has to implement IQorBindToBR, while the control updates interface is optional.
void TQORUIBinderUpdater::SetUI(QObject* ui) {
  FUI = qobject_cast<QWidget*>(ui);
  FBindToBR = nullptr;
  FControlUpdates = nullptr;
  if (ui == nullptr) return;
  FBindToBR = dynamic_cast<IQorBindToBR*>(ui);
  if (FBindToBR == nullptr) throw EAssertionFailed("UI must support IQorBindToBR");
  FControlUpdates = dynamic_cast<IQorBindToBRControlUpdates*>(ui);
}

void TQORUIBinderUpdater::DoUpdates(const TQorUIFlags& flags) {
  // Which flags are set makes no difference: any flag refreshes all mapped controls, as null names
  // ask for.
  if (FUI && flags.any() && FControlUpdates) FControlUpdates->UpdateControls(this, nullptr);
}

void TQORUIBinderUpdater::DoUpdates(const TStringList& names) {
  if (FUI && FControlUpdates) FControlUpdates->UpdateControls(this, &names);
}

void TQORUIBinderUpdater::DoMetadataUpdates() {
  if (FUI && FControlUpdates) FControlUpdates->UpdateControlMetadata(this);
}

void TQORUIBinderUpdater::ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) {
  // The text is copied first because the dispatch may rewrite it; handled keeps the caller's value
  // when no UI is attached.
  newMsg = msg;
  if (FUI && FBindToBR) handled = FBindToBR->DispatchErrorIfMappable(newMsg);
}

void TQORUIBinderUpdater::RequestFocus(const std::string& propName, bool& focused) {
  if (FUI && FBindToBR) focused = FBindToBR->FocusError(propName);
}

TQORUIBinder::TQORUIBinder(QWidget* container) : QObject(container), FContainer(container) {
  // No rules are attached yet, so the first map is built without notifying.
  BuildControlMap(container);
}

TQORUIBinder::~TQORUIBinder() {
  // The updater is shared with the publisher and may outlive the binder, so it has to let go of
  // the UI here.
  if (FUpdater) FUpdater->DetachUI();
}

// "edtClientName" and "lblClientName" both give "clientname", which is how a label and its edit
// compete for one entry. A name with lower-case letters only gives an empty string, and AddToMap
// skips it.
std::string TQORUIBinder::MapName(const QObject* control) {
  // Every leading lower-case letter goes, whatever follows ("edit1" maps to "1").
  const std::string name = ToLatin1(control->objectName());
  size_t prefix = 0;
  while (prefix < name.size() && name[prefix] >= 'a' && name[prefix] <= 'z') ++prefix;
  return LowerCase(name.substr(prefix));
}

// Leading marks and the text from "=" on are kept, only the name between them changes: "*Rate=Too
// low" with "Price" gives "*Price=Too low". Without "=" whatever follows the marks is dropped. The
// kept tail is cut at 255 characters, "=" included.
std::string TQORUIBinder::ReplaceErrPropName(const std::string& msg, const std::string& newPropName) {
  size_t marks = 0;
  while (marks < msg.size() && !std::isalnum(static_cast<unsigned char>(msg[marks]))) ++marks;
  const size_t equals = msg.find('=');
  const std::string rest = equals == std::string::npos ? std::string() : msg.substr(equals, 255);
  return msg.substr(0, marks) + newPropName + rest;
}

void TQORUIBinder::BuildControlMap(QWidget* container) {
  MapContainer(container, false, false);
}

void TQORUIBinder::BuildControlMapAndNotify(QWidget* container) {
  MapContainer(container, true, false);
}

void TQORUIBinder::RemoveFromControlMap(QWidget* container) {
  MapContainer(container, true, true);
}

// Walks the widget tree for building, extending and removing alike. Only direct children are
// looked at in each call; containers are entered by recursion.
void TQORUIBinder::MapContainer(QWidget* container, bool notify, bool remove) {
  const auto* pages = qobject_cast<const QStackedWidget*>(container);
  for (QObject* child : container->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr) continue;
    // Only the active page of a page control is mapped.
    if (pages != nullptr && control != pages->currentWidget()) continue;
    // When notify is set, a group box is treated as a control of its own and its children are not
    // visited.
    const bool descend = IsContainerControl(control) && !(notify && qobject_cast<QGroupBox*>(control));
    // A container with a "text" property is both mapped and searched; one without it is only
    // searched.
    if (!descend || control->metaObject()->indexOfProperty("text") >= 0) {
      if (remove) {
        const int index = IndexOfMapName(MapName(control));
        if (index >= 0 && !IsQtInternalName(control)) FControlMap.erase(FControlMap.begin() + index);
      } else {
        // A container that is searched further is added without a notification of its own.
        AddToMap(control, notify && !descend);
      }
    }
    if (descend) MapContainer(control, notify, remove);
  }
}

void TQORUIBinder::AddToMap(QObject* control, bool notify) {
  if (IsQtInternalName(control)) return;
  const std::string name = MapName(control);
  if (name.empty()) return;
  JudgeWindowedControl(control);
  // One entry exists per name, and a control that can take the focus wins. A label met first gives
  // way to a later edit; once a focusable control holds the name, later ones are left out and not
  // hooked up.
  const int index = IndexOfMapName(name);
  if (index < 0) {
    FControlMap.push_back({name, control});
  } else if (!BinderWindowedControl(FControlMap[index].Control)) {
    FControlMap[index].Control = control;
  } else {
    return;
  }
  // Labels and displays have no typed value to hand over, so they get no exit hook.
  if (BinderWindowedControl(control) && !InsideOtherBoundUI(control)) {
    // A money or date edit is bound once it has read (or refused) what was typed.
    if (auto* edit = qobject_cast<TQorComboEdit*>(control))
      connect(edit, &TQorComboEdit::OnExit, this, [this, edit] { BindPropAndValidate(edit); });
    else
      control->installEventFilter(this);
  }
  // By the time destroyed is emitted the derived parts of the object are gone, so the pointer is
  // only compared, never used.
  connect(control, &QObject::destroyed, this, [this](QObject* gone) {
    std::erase_if(FControlMap, [gone](const TControlMapEntry& entry) { return entry.Control == gone; });
  });
  // Controls added later ask for their value this way, since the refresh that filled the others
  // has already passed.
  if (notify && FRules != nullptr) FRules->GetPublisher().NotifyPubProp(name);
}

// The walk stops at FContainer, so the binder's own frame does not count as a nested one.
bool TQORUIBinder::InsideOtherBoundUI(const QObject* control) const {
  // A control of a nested bound frame hands its value over through that frame.
  for (const QObject* parent = control->parent(); parent != nullptr && parent != FContainer; parent = parent->parent())
    if (dynamic_cast<const IQorBindToBR*>(parent) != nullptr) return true;
  return false;
}

int TQORUIBinder::IndexOfMapName(const std::string& mapName) const {
  for (size_t i = 0; i < FControlMap.size(); ++i)
    if (SameText(FControlMap[i].Name, mapName)) return static_cast<int>(i);
  return -1;
}

QObject* TQORUIBinder::MappedControl(const std::string& mapName) const {
  const int index = IndexOfMapName(mapName);
  return index < 0 ? nullptr : FControlMap[index].Control;
}

// Groups are stored as name and number pairs. 0 stands for no group, and a missing name or a value
// that is no number ends up there too.
int TQORUIBinder::PropValidateGroup(const std::string& mapName) const {
  const int index = FValidateGroups.IndexOfName(mapName);
  if (index < 0) return 0;
  const Variant group(FValidateGroups.ValueFromIndex(index));
  try {
    return group.AsInteger();
  } catch (const std::exception&) {
    return 0;
  }
}

bool TQORUIBinder::HasBoundData() const {
  return FRules != nullptr && FRules->GetData() != nullptr;
}

std::shared_ptr<IQORUISubscriber> TQORUIBinder::GetUIUpdater() {
  // Created on first use and then reused, so subscribing and unsubscribing deal with the same
  // object.
  if (!FUpdater) FUpdater = std::make_shared<TQORUIBinderUpdater>(FContainer);
  return FUpdater;
}

void TQORUIBinder::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  // Null detaches the binder: the updater leaves the publisher while FRules still points to the
  // old rules.
  if (rules == nullptr && FRules != nullptr && FUpdater) FRules->GetPublisher().UnSubscribe(FUpdater.get());
  FRules = rules;
  if (rules != nullptr) rules->GetPublisher().Subscribe(GetUIUpdater());
}

bool TQORUIBinder::BRCompatible(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TQORCustomBindableBusinessRules*>(rules) != nullptr;
}

// UserConfirmError may change the text, and what it returns decides: empty means nothing remains
// to report, so no control is focused and the result is false.
bool TQORUIBinder::DispatchError(std::string& msg) {
  msg = UserConfirmError(msg);
  if (!msg.empty()) FocusError(msg);
  return !msg.empty();
}

bool TQORUIBinder::DispatchErrorIfMappable(std::string& msg) {
  // The check comes before any confirmation, so an error that fits no mapped control goes back
  // untouched for the caller to handle. For a mappable one the result is true even if the
  // confirmation empties the text.
  if (!IsErrorMappable(FControlMap, msg)) return false;
  DispatchError(msg);
  return true;
}

bool TQORUIBinder::FocusError(const std::string& msg) {
  return MapPropErrToCtrl(FControlMap, msg);
}

// Null names refresh every entry; otherwise only those named, directly or through a parent.
void TQORUIBinder::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  if (!HasBoundData()) return;
  const TControlMap entries = FControlMap;  // a refill may change the map
  for (const TControlMapEntry& entry : entries) {
    int itemIndex = -1;
    if (names != nullptr) {
      // A nested entry is also refreshed when a parent is named: "client_address_city" is tried
      // first, then "client_address", then "client".
      std::string part = entry.Name;
      int found = names->IndexOf(part);
      while (found < 0 && part.find('_') != std::string::npos) {
        part.erase(part.rfind('_'));
        found = names->IndexOf(part);
      }
      if (found < 0) continue;
      // The name's object may hold an int, the row that changed. The pointer form of any_cast
      // gives null for anything else, and -1 then stands for all rows.
      if (const int* index = std::any_cast<int>(&names->Objects(found))) itemIndex = *index;
    }
    UpdateEntry(entry, itemIndex);
  }
}

void TQORUIBinder::UpdateEntry(const TControlMapEntry& entry, int itemIndex) {
  TPersistent* owner = FRules->GetData();
  const TPropInfo* property = BinderBoundProperty(owner, entry.Name);
  if (property == nullptr) return;
  if (auto* grid = qobject_cast<QTableView*>(entry.Control)) {
    // A grid has no data source until ApplyMetadata creates one, and is passed over until then.
    if (auto* source = dynamic_cast<TQORCXGDataSource*>(grid->model())) {
      source->SetBusinessRules(FRules);
      source->RefreshModel();
    }
    return;
  }
  if (auto* list = qobject_cast<QTreeWidget*>(entry.Control)) {
    // A tree can only show a collection, so other kinds of property leave it unchanged.
    if (property->Kind == TPropKind::Object)
      UpdateListControlFromCollection(list, dynamic_cast<TCustomModels*>(property->Get(*owner).AsObject()),
                                      itemIndex);
    return;
  }
  SetControlFromProperty(entry.Control, *owner, *property);
}

void TQORUIBinder::UpdateListControlFromCollection(QTreeWidget* listView, TCustomModels* collection, int index) {
  // The holder lists property names, and the position of a name is its column. Without a holder
  // the list is not filled.
  const auto* columns = FContainer->findChild<TQorStringHolderComponent*>(QStringLiteral("map") + listView->objectName());
  if (columns == nullptr || collection == nullptr) return;
  const TStringList& names = columns->Holder.GetStrings();
  // A row outside the collection falls back to a full refill: with 5 models, index 5 or -1 reloads
  // all, while 4 rewrites only the last row.
  const bool allRows = index < 0 || index >= collection->Count();
  if (allRows) listView->clear();
  const int first = allRows ? 0 : index;
  const int last = allRows ? collection->Count() - 1 : index;
  for (int row = first; row <= last; ++row) {
    while (listView->topLevelItemCount() <= row) listView->addTopLevelItem(new QTreeWidgetItem());
    // Items have been appended up to this row, so the lookup finds one.
    QTreeWidgetItem* item = listView->topLevelItem(row);
    TCustomModel* model = collection->GetItem(row);
    for (int column = 0; column < names.Count(); ++column)
      item->setText(column, ToQString(GetPropAsString(model, GetPropInfo(*model, names.Strings(column)), false)));
  }
}

// Hands the contents of the mapped controls to the data in one go. Properties are set directly,
// without the validation that BindPropAndValidate asks for.
void TQORUIBinder::UpdateBR() {
  if (!HasBoundData()) return;
  TQORUIPublisher& publisher = FRules->GetPublisher();
  // A refresh set off by the first property could overwrite controls that have not been read yet,
  // so updates are held back until the loop is done.
  publisher.SuspendUpdates();
  // Resuming in a destructor also covers a setter that throws.
  struct Resume {
    TQORUIPublisher& publisher;
    ~Resume() { publisher.ResumeUpdates(); }
  } resume{publisher};
  for (const TControlMapEntry& entry : FControlMap) {
    if (!BinderWindowedControl(entry.Control)) continue;
    TPersistent* owner = FRules->GetData();
    const TPropInfo* property = BinderBoundProperty(owner, entry.Name);
    if (property == nullptr || property->Kind == TPropKind::Object || property->IsReadOnly()) continue;
    Variant value = ControlToVariant(entry.Control, *property);
    if (value.IsEmpty()) continue;  // a radio group without selection
    // Such a combo yields the key of the chosen item, which must be turned into an enumeration
    // value before it is set.
    if (property->Kind == TPropKind::Enumeration && IsKeyValueCombo(entry.Control))
      value = EnumerationFromComboKey(value);
    SetPropFromVariant(*owner, property->Name, value);
  }
}

// Runs when a control is left. It may do nothing, wait for the rest of a validate group, or send
// one value or a whole group to the rules for validation.
void TQORUIBinder::BindPropAndValidate(QWidget* control) {
  // Validating can itself move the focus, for instance through a message, and would come back
  // here; FBinding stops that second round.
  if (!HasBoundData() || FBinding) return;
  if (control == nullptr) throw EAssertionFailed("Cannot bind unless TWinControl ");
  const auto entry = std::find_if(FControlMap.begin(), FControlMap.end(),
                                  [control](const TControlMapEntry& e) { return e.Control == control; });
  if (entry == FControlMap.end()) return;
  // Copied, so the name stays good if the map changes while the rules work.
  const std::string mapName = entry->Name;

  QWidget* active = QApplication::focusWidget();
  if (TQorSecondaryForm* form = TQorSecondaryForm::FindParentQORSecondaryForm(control)) {
    // If the focus is nowhere or in another window, the form's own focus widget is taken as the
    // control being entered.
    if (active == nullptr || active->window() != form) active = form->focusWidget();
    const bool leftButtonDown = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
    // A target that blocks validation, as the form judges it, lets the user leave without a check.
    // A button counts only while the left mouse button is down, so reaching it with the Tab key
    // still validates.
    if (form->BlocksValidation(active) && (qobject_cast<QAbstractButton*>(active) == nullptr || leftButtonDown))
      return;
  }
  const int group = PropValidateGroup(mapName);
  // Values that depend on each other are checked together. With two dates in group 2, moving from
  // one to the other binds nothing; moving on to a control outside the group sends both.
  if (group > 0) {
    if (active == nullptr) throw EAssertionFailed("Active control needed to check validate group");
    const auto activeEntry = std::find_if(FControlMap.begin(), FControlMap.end(),
                                          [active](const TControlMapEntry& e) { return e.Control == active; });
    if (activeEntry != FControlMap.end() && PropValidateGroup(activeEntry->Name) == group) return;
  }

  // The flag is reset on every way out, including an exception from the rules.
  struct BindingScope {
    bool& flag;
    explicit BindingScope(bool& f) : flag(f) { flag = true; }
    ~BindingScope() { flag = false; }
  } scope(FBinding);
  // Returns false when the property cannot take a value; value is then left as it was.
  auto readValue = [this](QObject* member, const std::string& name, Variant& value) {
    TPersistent* owner = FRules->GetData();
    const TPropInfo* property = BinderBoundProperty(owner, name);
    // A display of a read-only or object property has nothing to hand back.
    if (property == nullptr || property->IsReadOnly() || property->Kind == TPropKind::Object) return false;
    value = ControlToVariant(member, *property);
    if (property->Kind == TPropKind::Enumeration && IsKeyValueCombo(member))
      value = EnumerationFromComboKey(value);
    return true;
  };
  if (group > 0) {
    TNamedVariantList values;
    for (int i = 0; i < FValidateGroups.Count(); ++i) {
      // The list holds the members of all groups, so those of other groups are passed over.
      if (PropValidateGroup(FValidateGroups.Names(i)) != group) continue;
      const std::string memberName = FValidateGroups.Names(i);
      QObject* member = MappedControl(memberName);
      // Each member needs a mapped control, since the rules would otherwise check an incomplete
      // group.
      if (member == nullptr) throw EAssertionFailed("Grouped item not in main map");
      Variant value;
      // Empty values are left out of the list, as a single empty value is not sent either.
      if (readValue(member, memberName, value) && !value.IsEmpty()) values.AddVariant(memberName, value);
    }
    FRules->SetPropertyGroupWithValidate(group, values);
    return;
  }
  Variant value;
  if (!readValue(control, mapName, value) || value.IsEmpty()) return;
  FRules->SetPropertyWithValidate(mapName, value);
}

void TQORUIBinder::UpdateControlMetadata(IQORUISubscriber* sender) {
  if (!HasBoundData()) return;
  const auto* model = dynamic_cast<const TCustomModel*>(FRules->GetData());
  // Data that is no TCustomModel cannot be marked read-only as a whole.
  const bool editable = model == nullptr || !model->GetModelReadOnly();
  for (const TControlMapEntry& entry : FControlMap) ApplyMetadata(entry, editable);
}

// Sets up the control by its type from what the property declares, then enables or disables it. It
// can run repeatedly: combo items and grid sources are only made when there are none.
void TQORUIBinder::ApplyMetadata(const TControlMapEntry& entry, bool editable) {
  TPersistent* owner = FRules->GetData();
  const TPropInfo* property = BinderBoundProperty(owner, entry.Name);
  if (property == nullptr) return;
  if (auto* combo = qobject_cast<QComboBox*>(entry.Control)) {
    // A combo that already has items keeps them.
    if (combo->count() == 0 && property->Kind == TPropKind::Enumeration && property->EnumType != nullptr) {
      const auto& names = property->EnumType->Values;
      // The ordinal is stored as the item's key because positions shift when "NULL" is skipped:
      // with "NULL" at ordinal 0, the first item shown has key "1".
      for (size_t ordinal = 0; ordinal < names.size(); ++ordinal) {
        if (SameText(names[ordinal], "NULL")) continue;
        std::string caption = StripHungarianPrefix(names[ordinal]);
        std::replace(caption.begin(), caption.end(), '_', ' ');
        combo->addItem(ToQString(caption), QString::number(ordinal));
      }
      // The value shown before the members were listed is shown now.
      SetControlFromProperty(combo, *owner, *property);
    }
  } else if (property->MaxLength > 0 && entry.Control->metaObject()->indexOfProperty("maxLength") >= 0) {
    // A negative maxLength on the control is left alone.
    if (entry.Control->property("maxLength").toInt() >= 0) entry.Control->setProperty("maxLength", property->MaxLength);
  } else if (property->MaxLength > 0 &&
             (qobject_cast<QPlainTextEdit*>(entry.Control) || qobject_cast<QTextEdit*>(entry.Control))) {
    SetMemoMaxLength(static_cast<QWidget*>(entry.Control), property->MaxLength);
  } else if (auto* spin = qobject_cast<QSpinBox*>(entry.Control)) {
    const Variant minimum = FRules->GetPropertyMinValue(entry.Name);
    const Variant maximum = FRules->GetPropertyMaxValue(entry.Name);
    // The Boolean value false means there is no bound. The type is tested as well, so that a
    // numeric 0 still counts as a real limit; a missing bound opens that side to the full int
    // range.
    const bool hasMinimum = !(minimum.VarType() == TVarType::Boolean && !minimum.AsBoolean());
    const bool hasMaximum = !(maximum.VarType() == TVarType::Boolean && !maximum.AsBoolean());
    spin->setRange(hasMinimum ? minimum.AsInteger() : INT_MIN, hasMaximum ? maximum.AsInteger() : INT_MAX);
  } else if (auto* grid = qobject_cast<QTableView*>(entry.Control)) {
    if (property->Kind == TPropKind::Object && grid->model() == nullptr) {
      if (auto* collection = dynamic_cast<TCustomModels*>(property->Get(*owner).AsObject())) {
        // The source is made once per grid and named after the property in lower case.
        auto source = std::make_unique<TQORCXGDataSource>(grid, collection, FRules, LowerCase(property->Name));
        grid->setModel(source.get());
        // An amount cell takes a number with no more decimals than it is edited with.
        for (const auto& [column, decimals] : source->NumberColumnDecimals())
          grid->setItemDelegateForColumn(
              column, new TQorNumberCellDelegate(grid, {column}, [decimals = decimals](QWidget* parent) {
                return NewRateEdit(parent, "", decimals, false);
              }));
        // Must follow setModel, because that call gives the grid the selection model connected to
        // here.
        KeepRowUntilChecked(grid, source.get());
        // The view does not own its model, so the binder keeps the source alive. The raw pointer
        // is used above, before the move empties source.
        FGridSources.push_back(std::move(source));
      }
    }
  }
  const auto* model = dynamic_cast<const TCustomModel*>(FRules->GetData());
  auto* widget = qobject_cast<QWidget*>(entry.Control);
  if (model == nullptr || !BinderWindowedControl(widget)) return;
  std::string reason;
  const bool readOnly = model->IsPropReadOnly(std::string(property->Name), reason);
  // An object property without a setter stays editable, since edits change what is inside the
  // object and not the property itself.
  const bool canEdit = editable && (!property->IsReadOnly() || property->Kind == TPropKind::Object) && !readOnly;
  Enabler().SetEnabled(widget, canEdit);
  // An empty reason clears the tooltip left from an earlier read-only state.
  widget->setToolTip(ToQString(reason));
}

void TQORUIBinder::KeepRowUntilChecked(QTableView* grid, TQORCXGDataSource* source) {
  // Moving within a row, or selecting for the first time, checks nothing. The way back is put off
  // to the next turn of the event loop because the view is still in the middle of changing its
  // current row.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [grid, source](const QModelIndex& current, const QModelIndex& previous) {
            if (!previous.isValid() || current.row() == previous.row()) return;
            // A refused row stays current, without a second message.
            if (!source->CheckRowBeforePost(previous.row()))
              QTimer::singleShot(0, grid, [grid, previous] { grid->setCurrentIndex(previous); });
          });
}

// Binding happens before the control handles the event itself, which is why edits that convert
// their text on exit are bound through OnExit instead. The event is passed on in any case, so the
// control still sees its focus loss.
bool TQORUIBinder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the window for a dialog or a menu is no exit from the control.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      BindPropAndValidate(static_cast<QWidget*>(watched));
  }
  return QObject::eventFilter(watched, event);
}
