#pragma once

#include <vector>

class IQorBindToBR;
class TQORCustomBindableBusinessRules;

// Pairs every business-rules object of a screen with every bound UI that
// accepts it, and refreshes, writes back, validates, saves and cancels them
// all in one call each. Neither the rules nor the UIs are owned. The walk
// through a form's child controls that finds the UIs lives with the widgets
// (framework/screens/binding_walk.h).
class TQORBindingManager {
 public:
  // False when the rules' construction messages are refused: they are not added.
  bool AddBR(TQORCustomBindableBusinessRules* rules);
  // Binds a UI not yet known to every compatible rules object in turn, so the
  // last one stays bound. False when it was known already.
  bool AddUI(IQorBindToBR* ui);
  // Unbinds a known UI and forgets it.
  void RemoveUI(IQorBindToBR* ui);
  void RemoveBR(TQORCustomBindableBusinessRules* rules);
  void RemoveAllBR();

  // Refills every bound control and reapplies its metadata.
  void UpdateUI();
  // Writes every bound control into the data objects without validation.
  void UpdateBR();
  // Validates each rules object shown on some UI (unless checksOnly, which
  // judges the messages already collected) and shows the first failure.
  bool ValidateBR(bool checksOnly);
  bool CheckBRValidation() { return ValidateBR(true); }
  void SaveBO();
  void CancelBO();

  bool Started() const { return FStarted; }
  void SetStarted(bool value) { FStarted = value; }
  bool HasUIs() const { return !FUIs.empty(); }
  const std::vector<TQORCustomBindableBusinessRules*>& BusinessRules() const { return FRules; }
  const std::vector<IQorBindToBR*>& UIs() const { return FUIs; }

 private:
  std::vector<TQORCustomBindableBusinessRules*> FRules;
  std::vector<IQorBindToBR*> FUIs;
  bool FStarted = false;
};
