#pragma once

#include <string>

#include "data/models/views/view_classes.h"

// A property class (a VIEW_CLASSES row) with its derived texts and flags.
class TClasse : public TCustomViewClasse {
 public:
  // Class + " - " cut to 6, then the description, all cut to 31.
  std::string GetPropertyClassandDesc() const;
  // Class + " " cut to 4, then the description, all cut to 29.
  std::string GetPropertyClassandDescNoDash() const;
  // TAXROLLCODE exactly "IFT".
  bool GetIsIFTCFT() const;
  // TAXROLLCODE exactly "IFT" or "LBK".
  bool GetCertificateReq() const;
  // RETIREDYN as a yes/no flag ("y" counts).
  bool GetIsRetired() const;
  // BUILDINGSONLEASEDLANDYN or LEASEHOLDIMPROVEMENTYN exactly "Y".
  bool GetIsBLLorLHIClass() const;
};

// A code and a description joined for lists: code + separator cut to
// `codeWidth`, then the description, all cut to `totalWidth`.
std::string CodeAndDescription(const std::string& code, const std::string& separator,
                               const std::string& description, std::size_t codeWidth, std::size_t totalWidth);
