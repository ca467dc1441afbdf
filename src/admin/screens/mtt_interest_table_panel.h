#pragma once

#include <string>
#include <vector>

#include "admin/screens/code_table_panel.h"

// "MTT Interest Table": the tax tribunal's average interest rates by
// effective date, newest first. A date is typed or picked from its cell's
// calendar (F4); the rates stand right. A date already in another line is
// refused; a deleted line shows "<DELETED>" until OK writes the deletions and
// every line in one transaction (Cancel drops them).
class TQVMTTInterestTableForm : public TQVBandedCodePanel {
 public:
  TQVMTTInterestTableForm();

  enum { colDate, colRate, colID };

  // Asks the delete warning; Yes marks the focused line, keeping its key.
  void DeleteFocusedLine();
  const std::vector<std::string>& DeletedKeys() const { return FDeletedKeys; }
  // The effective date texts as loaded, newest first.
  const std::vector<std::string>& DateTexts() const { return FDateTexts; }

 protected:
  void LoadRows() override;
  void SaveRows() override;
  // The rate rows changed in the storage, written in one unit of work.
  void ApplyRows() override;

 private:
  std::vector<std::string> FDeletedKeys;
  std::vector<std::string> FDateTexts;
};

// A rate as the grid shows it: two decimals at least, four at most, negative
// in parentheses; read back it gives the stored rate unchanged.
std::string InterestRateText(Currency rate);
