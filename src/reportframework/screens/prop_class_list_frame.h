#pragma once

#include <string>

#include "reportframework/screens/list_box_filter_top_frame.h"

class TTestQorCheckBoxv3;

// The property classes a report includes: all, only the selected ones, or
// all but the selected ones. "No Retired" and "No BLLs/LHIs" keep those
// classes out of the list; a roll-type filter limits it to some roll types.
class TVNSPropClassListFilterFrame : public TQorListBoxFilterTopFrame {
 public:
  explicit TVNSPropClassListFilterFrame(QWidget* parent = nullptr);

  // Refills the list from the cached classes under the filters.
  void UpdateListofClasses();
  // Includes only the retired and TIF classes the list holds; with none
  // listed, "Include Only" stays checked with nothing selected.
  void SetListToRetiredOnly();

  bool GetExcludeRetired() const;
  bool GetExcludeBLLLHIs() const;
  void SetExcludeRetired(bool value);
  void SetTaxRollTypesFilter(const std::string& value);
  void SetSelectedRetiredOnly(bool value);
  void SetShowBLLLHIs(bool value);
  void SetDefaultBLLLHIsFalse(bool value);
  bool GetDoExclude() const;
  void SetDoExclude(bool value);

  // The keys of every listed class.
  std::string GetNonRetiredClassList();
  // Exclude mode: the listed classes that are not selected; else empty.
  std::string GetExcludedClassList();
  // The classes the report includes, either way.
  std::string GetSelectedKeyValuesOrExclude();
  // Restores the text of GetSelectedKeyValuesOrExclude; set the exclude
  // mode first.
  void SetSelectedKeyValuesOrExclude(const std::string& text);

  TTestQorRadioButtonv3* rbExclude;
  TTestQorCheckBoxv3* ckExcludeRetired;
  TTestQorCheckBoxv3* ckbBLLs;

 protected:
  void rbSelAllClick(QObject* sender) override;

 private:
  // Adds the listed classes; answers the quoted keys of the retired and TIF
  // ones when marking.
  std::string FillList(bool applyBLLs, bool markRetiredAndTIF);
  std::string KeysWhere(bool selected, bool all);

  std::string TaxRollTypesFilter;
  bool RetiredOnly = false;
  bool ShowBLLLHIs = false;
  bool DefaultBLLLHIsFalse = false;
};
