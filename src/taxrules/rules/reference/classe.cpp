/*
 * Builds the list texts of a property class and reads its column codes as flags. Both texts go
 * through CodeAndDescription and differ only in separator and widths.
 */
#include "taxrules/rules/reference/classe.h"

#include "ground/values/qor_strings_flags.h"

std::string CodeAndDescription(const std::string& code, const std::string& separator,
                               const std::string& description, std::size_t codeWidth, std::size_t totalWidth) {
  // The widths only cut and never pad: with width 6, "101" gives "101 - " in full, "10" gives "10
  // - " and its description starts one place earlier.
  return ((code + separator).substr(0, codeWidth) + description).substr(0, totalWidth);
}

std::string TClasse::GetPropertyClassandDesc() const {
  return CodeAndDescription(GetPropertyclass(), " - ", GetClassDesc(), 6, 31);
}

std::string TClasse::GetPropertyClassandDescNoDash() const {
  return CodeAndDescription(GetPropertyclass(), " ", GetClassDesc(), 4, 29);
}

bool TClasse::GetIsIFTCFT() const { return GetTaxrollcode() == "IFT"; }

bool TClasse::GetCertificateReq() const { return GetTaxrollcode() == "IFT" || GetTaxrollcode() == "LBK"; }

bool TClasse::GetIsRetired() const { return StrYNToBoolean(GetRetiredyn()); }

bool TClasse::GetIsBLLorLHIClass() const {
  return GetBuildingsonleasedlandyn() == "Y" || GetLeaseholdimprovementyn() == "Y";
}
