#pragma once

#include <string>

#include "framework/screens/ui_frame.h"

class QLabel;
class TTaxPeriodUnit;

// Two lines above the tax roll lists: the period and the tax unit (or
// village) of a row, and a title line for the levy view.
class TVNSTaxPeriodUnitHeaderFrame : public TQORFrame {
 public:
  explicit TVNSTaxPeriodUnitHeaderFrame(QWidget* parent = nullptr);

  void ClearFields();
  // Empties both texts; with a row, its period and its village ("Village:")
  // or tax unit ("Tax Unit:") with the name.
  void DisplayData(const TTaxPeriodUnit* row);
  void DisplayData(const std::string& periodText, const std::string& unitText);

  QLabel* lblTitle;
  QLabel* lblTaxPeriodCaption;
  QLabel* lblTaxPeriod;
  QLabel* lblTaxUnitCaption;
  QLabel* lblTaxUnit;
};
