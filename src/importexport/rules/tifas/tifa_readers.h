#pragma once

#include <string>

#include "importexport/rules/importer/child_ascii_importer.h"
#include "importexport/rules/importer/import_targets.h"
#include "platform/spreadsheet/qor_excel.h"

class TVNSImportTIFAs;

// The readers of the special-levy import: each finds a row's parcel, code
// and amount texts its own way and stages them alike.
class TVNSTIFAReader : public TVNSChildASCIIImporter {
 public:
  bool Compatible() override { return true; }
  void GetContent(std::string& text) override;
  void ImportRow(const std::string& line) override;

 protected:
  virtual void FieldTexts(const std::string& line, std::string& parcel, std::string& code, std::string& amount) = 0;
  TVNSImportTIFAs& Importer() const;
  // A staged amount is a base value or multiplier, checked by the load row by row.
  bool StagesRollValues() const override { return false; }
};

class TVNSTIFAASCIIImporter : public TVNSTIFAReader {
 public:
  static const TVNSImportReaderClass Class;

 protected:
  void FieldTexts(const std::string& line, std::string& parcel, std::string& code, std::string& amount) override;
};

// Comma-separated (double-quoted fields may hold commas) or tab-separated.
class TVNSTIFADelimitedImporter : public TVNSTIFAReader {
 public:
  static const TVNSImportReaderClass Class;

 protected:
  void FieldTexts(const std::string& line, std::string& parcel, std::string& code, std::string& amount) override;
  bool TabsSeparateFields() const override;
};

// Every row of the workbook's first sheet, row numbers as line numbers.
class TVNSTIFAExcelImporter : public TVNSTIFAReader {
 public:
  static const TVNSImportReaderClass Class;

  void GetContent(std::string& text) override { text.clear(); }
  int RowCount() const { return FExcel.RowCount(); }

 protected:
  void FieldTexts(const std::string& line, std::string& parcel, std::string& code, std::string& amount) override;
  void FileOpen() override;
  void FileClose() override {}
  bool FileEOF() override;
  void ImportLine() override;
  void UpdateBytesProcessed() override {}
  int64_t FileCurrentPos() override { return FExcel.CurrentRow(); }

 private:
  TQorExcel FExcel;
};
