#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/screens/ui_frame.h"

class QLineEdit;
class TQORTestCustomComboBox;
class TQVRptTaxReportSearchCriteria;

// Street number, direction and street name of a property address, turned
// into a condition over the sort address, saved-filter lines or readable
// text for the quick searches that embed it.
class TQVPropertyAddressFrame : public TQORUIFrame {
 public:
  using TChangeHandler = std::function<void(TQVPropertyAddressFrame*)>;

  explicit TQVPropertyAddressFrame(QWidget* parent = nullptr);
  ~TQVPropertyAddressFrame() override;

  std::string GetSQL() const;
  void AddSQL(std::string& lines) const;
  void AddEnglishSQL(std::string& text) const;
  void Clear();

  std::string GetstreetNbr() const;
  std::string Getstreetdir() const;
  std::string GetStreetname() const;
  void SetStreetNbr(const std::string& value);
  void SetStreetDir(const std::string& value);
  void SetStreetname(const std::string& value);

  void SetOnChange(TChangeHandler handler) { FOnChange = std::move(handler); }
  // The criteria that write the condition, without a default table prefix.
  TQVRptTaxReportSearchCriteria& SearchCriteria() const { return *FSearchCriteria; }

  // Leaving the direction: a text that is not one of the directions empties
  // the combo, focuses it and raises the direction message.
  void DirectionExit();

  QLineEdit* edtStreetNbr;
  TQORTestCustomComboBox* cbStreetDir;
  QLineEdit* edtStreetName;

 private:
  TChangeHandler FOnChange;
  std::unique_ptr<TQVRptTaxReportSearchCriteria> FSearchCriteria;
  const std::string FTablePrefix;
};
