#pragma once

#include <string>
#include <vector>

#include "data/models/rows/taxrolltypes.h"

// A TAXROLLTYPES row: the certificate flag also as a Boolean, and the code
// with its description for lists.
class TTblTaxRollTypes : public TCustomTaxrolltype {
 public:
  const TPropTable& PropTable() const override;

  bool GetCertificaterequiredYnBool() const;
  void SetCertificaterequiredYnBool(bool value);
  // The code, " - " and the description, at most 46 characters.
  std::string GetCodeandDescription() const;
  static std::string CodeandDescriptionOf(const std::string& code, const std::string& description);
};

// One row of the rules' memory table of tax-roll types.
struct TTaxRollTypeMemRow {
  std::string TaxRollCode;
  std::string Description;
  std::string CodeandDescription;
  std::string AllowLeased = "N";
  std::string InheritYN = "N";
  std::string Certificaterequired = "N";
};

// What the page shows of a tax-roll type and gives back to store.
struct TTaxRollTypeEntry {
  std::string TaxRollCode;
  std::string Description;
  bool Certificaterequired = false;
  bool AllowLeased = false;
};

// The tax-roll types edited all at once: a working copy of every type, the
// checks of a change, the guard on deleting a type a class uses, and the
// write-back of the deleted codes and every row in one unit of work.
class TTblTaxRollTypesBusinessRules {
 public:
  enum TMode { mBrowse = 0, mEdit = 1, mAdd = 2 };

  // The messages of the last CanSave, in order.
  std::vector<std::string> Messages;
  // Codes removed since the rules were made, in the order removed.
  std::vector<std::string> DeletedCodes;
  // The rows read at the last load (the storage's).
  TTaxrolltypes* Rows = nullptr;
  // The working copy; Current is the row shown (-1 for none).
  std::vector<TTaxRollTypeMemRow> MemTable;
  int Current = -1;
  TMode Mode = mBrowse;

  // Reads every type by code into the working copy; codes and display get
  // each code and its "code - description", same index. Current is the first row.
  void LoadDataToMemTable(std::vector<std::string>& codes, std::vector<std::string>& display);
  // The current row; a blank entry with no row or while adding.
  TTaxRollTypeEntry LoadData() const;
  // Editing: the entry into the current row; adding: a new row, not built in.
  void SaveData(const TTaxRollTypeEntry& entry);
  // A built-in type may not be edited.
  bool CanEdit() const;
  // Fills Messages; true when there are none.
  bool CanSave(const std::string& code, const std::string& description);
  // While adding: no row has this code (exact case). Always true otherwise.
  bool IsTaxRollCodeUnique(const std::string& code);
  // False with the message when a property class uses the code.
  bool CanDelete(const std::string& code, std::string& message) const;
  // Drops the row of that code, keeping the code among DeletedCodes, and its
  // item from codes and display.
  void Delete(const std::string& code, std::vector<std::string>& codes, std::vector<std::string>& display);
  // Deletes the deleted codes' rows, then writes every row, in one unit of
  // work; on an error nothing is written and the error is raised again.
  void SaveDataFrommemTable();
};
