#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "framework/rules/bind_to_br.h"
#include "framework/rules/ui_publisher.h"
#include "ui/widgets/focus_control.h"

class QTableView;
class QTreeWidget;
class QWidget;
class TCustomModels;
class TQORCXGDataSource;
class TQORUIBinder;

// The binder's subscriber: refills and re-reads the metadata of its UI's
// controls and lets the UI show validation messages that name them.
class TQORUIBinderUpdater : public TQORUIUpdater {
 public:
  explicit TQORUIBinderUpdater(QWidget* ui) { SetUI(ui); }

  void DoUpdates(const TQorUIFlags& flags) override;
  void DoUpdates(const TStringList& names) override;
  void DoMetadataUpdates() override;
  void ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) override;
  void RequestFocus(const std::string& propName, bool& focused) override;
  // The UI must be an IQorBindToBR; nullptr drops it.
  void SetUI(QObject* ui) override;

 private:
  QPointer<QWidget> FUI;
  IQorBindToBR* FBindToBR = nullptr;
  IQorBindToBRControlUpdates* FControlUpdates = nullptr;
};

// Ties the controls of one container to the properties of the data object of
// bound rules by the controls' names: edtTaxYear shows taxyear, owner_city
// shows city of the object in property owner. Fills the controls when the
// rules publish changes, hands a control's value to the rules' validated
// setter when the focus leaves it, shows validation messages and applies the
// data's metadata. The container owns it.
class TQORUIBinder : public QObject, public IQorBindToBR {
 public:
  explicit TQORUIBinder(QWidget* container);
  ~TQORUIBinder() override;

  // The map name of a control: its name without the lower-case type prefix,
  // in lower case.
  static std::string MapName(const QObject* control);
  // msg with the property part of its first line replaced by newPropName
  // (leading marks such as "?" kept, the rest cut to 255 characters).
  static std::string ReplaceErrPropName(const std::string& msg, const std::string& newPropName);

  virtual void BuildControlMap(QWidget* container);
  // For controls added later: group boxes are mapped as controls, and each
  // control's name is queued on the bound rules' publisher.
  virtual void BuildControlMapAndNotify(QWidget* container);
  virtual void RemoveFromControlMap(QWidget* container);
  virtual void UpdateControls(IQORUISubscriber* sender, const TStringList* names);
  virtual void UpdateControlMetadata(IQORUISubscriber* sender);
  // Hands the control's value to the rules' validated setter (the whole
  // validation group once the focus leaves the group).
  virtual void BindPropAndValidate(QWidget* control);

  std::shared_ptr<IQORUISubscriber> GetUIUpdater() override;
  void SetBusinessRules(TQORCustomBindableBusinessRules* rules) override;
  TQORCustomBindableBusinessRules* GetBusinessRules() const override { return FRules; }
  void UpdateBR() override;
  bool DispatchError(std::string& msg) override;
  bool DispatchErrorIfMappable(std::string& msg) override;
  bool FocusError(const std::string& msg) override;
  bool BRCompatible(TQORCustomBusinessRules* rules) const override;

  // Lines of a map name, "=" and a group number that a screen adds.
  TStringList& ValidateGroups() { return FValidateGroups; }
  int PropValidateGroup(const std::string& mapName) const;
  const TControlMap& ControlMap() const { return FControlMap; }
  QObject* MappedControl(const std::string& mapName) const;
  const std::vector<std::unique_ptr<TQORCXGDataSource>>& GetGridBinders() const { return FGridSources; }

  // Fills the list view from the collection through the string holder named
  // "map" + the list's name on the container: every row, or only row index.
  void UpdateListControlFromCollection(QTreeWidget* listView, TCustomModels* collection, int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MapContainer(QWidget* container, bool notify, bool remove);
  void AddToMap(QObject* control, bool notify);
  int IndexOfMapName(const std::string& mapName) const;
  bool InsideOtherBoundUI(const QObject* control) const;
  void UpdateEntry(const TControlMapEntry& entry, int itemIndex);
  void ApplyMetadata(const TControlMapEntry& entry, bool editable);
  bool HasBoundData() const;
  // A row the rules refuse stays the grid's current row.
  void KeepRowUntilChecked(QTableView* grid, TQORCXGDataSource* source);

  QWidget* FContainer;
  TQORCustomBindableBusinessRules* FRules = nullptr;
  std::shared_ptr<TQORUIBinderUpdater> FUpdater;
  TControlMap FControlMap;
  TStringList FValidateGroups;
  std::vector<std::unique_ptr<TQORCXGDataSource>> FGridSources;
  bool FBinding = false;
};
