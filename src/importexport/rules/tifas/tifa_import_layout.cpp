/*
 * Carries the setup page's choices from the first change of file type to the importer that runs
 * the trial. ChangeFileType adjusts the positions, CheckNext uses PositionsComplete to decide
 * whether the page may be left, and ApplyTo then copies the settings over. They share the struct's
 * plain fields, and file types are compared as exact upper-case keys.
 */
#include "importexport/rules/tifas/tifa_import_layout.h"

#include "ground/values/text_basics.h"
#include "importexport/rules/tifas/import_tifas.h"

const char* const TTIFAImportLayout::TifaPositionsMissing =
    "You must enter the TIFA Base Amount Start and Length before continuing.";
const char* const TTIFAImportLayout::MultiplierPositionsMissing =
    "You must enter the Multiplier Start and Length before continuing.";
const char* const TTIFAImportLayout::MultiplierOfOneQuestion =
    "If you do not provide a location for the multiplier, a multiplier of one will be assigned if the district "
    "requires a multiplier.  Do you wish to continue?";

void TTIFAImportLayout::ChangeFileType(const std::string& type) {
  FileType = type;
  if (FileType == "FIXED") {
    // Moves a start only while it holds the other kind's default, so a position the user typed
    // stays: a CodeStart of 12 is left at 12 by every switch.
    if (CodeStart == 2) CodeStart = 30;
    if (AmountStart == 3) AmountStart = 40;
    return;
  }
  // A change between separated types alters nothing here, since 2 and 3 are already in place.
  if (CodeStart == 30) CodeStart = 2;
  if (AmountStart == 40) AmountStart = 3;
  if (FileType == "EXCEL") {
    if (Trim(ParcelLetter).empty()) ParcelLetter = "A";
    if (Trim(CodeLetter).empty()) CodeLetter = "B";
    if (Trim(AmountLetter).empty()) AmountLetter = "C";
  }
}

std::string TTIFAImportLayout::FileMask() const {
  if (FileType == "FIXED") return "*.*";
  if (FileType == "TAB") return "*.tsv;*.txt";
  if (FileType == "EXCEL") return "*.xls;*.xlsx";
  return "*.csv;*.txt";
}

bool TTIFAImportLayout::PositionsComplete() const {
  // The amount's position: a fixed-width file needs its start and length, a
  // separated file its column, a workbook its letter.
  if (FileType == "FIXED") return AmountStart != 0 && AmountLength != 0;
  // The letter alone decides for a workbook; a start left over from another file type does not
  // count.
  if (FileType == "EXCEL") return !Trim(AmountLetter).empty();
  return AmountStart != 0;
}

bool TTIFAImportLayout::CodePositionComplete() const {
  if (FileType == "FIXED") return CodeStart != 0 && CodeLength != 0;
  if (FileType == "EXCEL") return !Trim(CodeLetter).empty();
  return CodeStart != 0;
}

TTIFAImportLayout::TNextCheck TTIFAImportLayout::CheckNext(bool districtCanUseMultiplier, std::string& message) const {
  message.clear();
  // With the amount's position known, neither mode has anything more to check.
  if (PositionsComplete()) return TNextCheck::Go;
  if (!District()) {
    message = TifaPositionsMissing;
    return TNextCheck::Refuse;
  }
  // Each record names its own district here, so whether a multiplier is needed is unknown until
  // the rows are read; hence a question and not a refusal.
  if (!SetCodeForAll) {
    message = MultiplierOfOneQuestion;
    return TNextCheck::Ask;
  }
  // One known district for all rows: the missing amount matters only if that district can use a
  // multiplier.
  if (!districtCanUseMultiplier) return TNextCheck::Go;
  message = MultiplierPositionsMissing;
  return TNextCheck::Refuse;
}

void TTIFAImportLayout::ApplyTo(TVNSImportTIFAs& importer) const {
  importer.ParcelStart = ParcelStart;
  importer.ParcelLength = ParcelLength;
  importer.CodeStart = CodeStart;
  importer.CodeLength = CodeLength;
  importer.AmountStart = AmountStart;
  importer.AmountLength = AmountLength;
  importer.DeleteMissing = DeleteMissing;
  importer.DistrictMode = District();
  importer.ImportTaxUnit = TaxUnitKey == "ALL" ? "" : TaxUnitKey;
  // A code still in the box is passed on only while it applies to all rows.
  importer.FixedCode = SetCodeForAll ? Code : "";
  importer.FileType = FileType == "COMMA" ? TVNSImportTIFAs::ftComma
                      : FileType == "TAB" ? TVNSImportTIFAs::ftTab
                      : FileType == "EXCEL" ? TVNSImportTIFAs::ftExcel
                                            : TVNSImportTIFAs::ftFixed;
  const bool workbook = importer.FileType == TVNSImportTIFAs::ftExcel;
  // Letters kept from an earlier workbook choice are blanked for the other file types.
  importer.ParcelColumn = workbook ? ParcelLetter : "";
  importer.CodeColumn = workbook ? CodeLetter : "";
  importer.AmountColumn = workbook ? AmountLetter : "";
}
