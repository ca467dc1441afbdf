#pragma once

#include <functional>
#include <string>

// A tax unit or village code with its kind; serialized as "Y" (village) or
// "N" (tax unit) followed by the code. A new holder is a village with an
// empty code. Codes compare exactly.
class TVNSTaxUnitVillage {
 public:
  using TChangeEvent = std::function<void(TVNSTaxUnitVillage& sender)>;

  TVNSTaxUnitVillage() = default;
  // The tax unit, then the village: both given ends as the village.
  TVNSTaxUnitVillage(const std::string& taxunit, const std::string& villagecode);
  explicit TVNSTaxUnitVillage(const std::string& serialized);

  // Copies the description, then the serialized form (OnChange only when it differs).
  void Assign(const TVNSTaxUnitVillage& source);
  void DoChange();

  // "villagecode" or "taxunit".
  std::string GetColumnName() const { return GetIsVillage() ? "villagecode" : "taxunit"; }
  bool GetIsVillage() const { return !FIsTaxUnit; }
  void SetIsVillage(bool value);
  std::string GetSerialized() const { return (GetIsVillage() ? "Y" : "N") + FCode; }
  void SetSerialized(const std::string& value);
  std::string GetTaxunit() const { return GetIsVillage() ? std::string() : FCode; }
  void SetTaxunit(const std::string& value);
  std::string GetVillagecode() const { return GetIsVillage() ? FCode : std::string(); }
  void SetVillagecode(const std::string& value);
  const std::string& GetCode() const { return FCode; }
  void SetCode(const std::string& value);

  TChangeEvent OnChange;
  std::string UIDescription;

 private:
  std::string FCode;
  bool FIsTaxUnit = false;
};
