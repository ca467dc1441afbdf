#pragma once

#include <string>

#include "data/models/all_table_rows.h"

// An import batch row: what was imported and with which options.
class TTblImpBatch : public TCustomImpBatch {
 public:
  // Stores IMPORTTYPE for an import format number; raises EImportFormatError
  // for a number without a supported format.
  void SetImportTypeEnum(int importFormat);
  bool Validate(TStringList* messages) override;
};

// The batch rows; Delete also drops the row from the storage's cache.
class TTblImpBatches : public TImpBatch {
 public:
  TTblImpBatches();
  TTblImpBatch* GetItem(int index) const;
  void Delete(int index);
};

inline constexpr const char* kImportFormatNotSupported = "Import format not supported at this time.";

class EImportFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The IMPORTTYPE code of an import format number.
std::string ImportTypeCode(int importFormat);
