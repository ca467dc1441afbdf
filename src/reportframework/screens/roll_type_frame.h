#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "framework/screens/ui_frame.h"

class TQorListBoxFilterTopFrame;

// The tax-roll types a report is restricted to: "All Roll Types" or the
// selected ones of TAXROLLTYPES, as an "&" list for criteria lines, a quoted
// comma list, a condition on the property classes and a readable text.
class TVNSRollTypeFrame : public TQORUIFrame {
 public:
  explicit TVNSRollTypeFrame(QWidget* parent = nullptr);

  void SetInitialStates();
  // The selected codes, quoted, joined by the inner delimiter ("&").
  std::string GetSelectedRollTypesAre() const;
  // Selects the codes of an "&" list.
  void SetSelectedRollTypesAre(const std::string& text);
  void SetDefaults(const std::string& text) { SetSelectedRollTypesAre(text); }
  // The selected codes, quoted, joined by ",".
  std::string GetSelectedRollTypesSQLList() const;
  bool GetAllRollTypes() const;
  // Every code of the list, quoted, joined by ",".
  std::string GetAllRollTypesSQLList() const;
  // " and PropertyClass in (...)" over the selected roll types; empty for none.
  std::string GetSQLIs() const;
  // " Roll Type = <caption>" per selected type, joined by " or ".
  std::string GetEnglishSQLIs() const;
  // The clicks stop raising OnRollTypesChanged (the list still answers them).
  void DetachClickHandlers();
  // The clicks raise OnRollTypesChanged again.
  void AttachClickHandlers();
  // After the inner frame has answered a click: tells the host.
  void frameTaxRollTypesrbSelectedClick();
  void frameTaxRollTypesrbAllClick();
  void frameTaxRollTypeslbItemsClick();

  TQorListBoxFilterTopFrame* frameTaxRollTypes;
  std::function<void(QObject* sender)> OnRollTypesChanged;

 private:
  std::vector<std::string> SelectedCodes() const;
  void RollTypesChanged(QObject* sender);

  bool FClicksDetached = false;
};
