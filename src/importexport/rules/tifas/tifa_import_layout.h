#pragma once

#include <string>

class TVNSImportTIFAs;

// What the special-levy wizard's setup page holds, with its rules: the
// defaults a file type brings, whether the positions are complete, the check
// that Next makes and the settings a trial hands to the importer. Keys as the
// page's boxes keep them: file types "FIXED", "COMMA", "TAB", "EXCEL"; code
// types "PARCELTIFA", "PARCELDISTRICT"; tax unit "ALL" for every unit.
struct TTIFAImportLayout {
  std::string FileType = "FIXED";
  std::string CodeType = "PARCELTIFA";
  int ParcelStart = 1, ParcelLength = 25;
  int CodeStart = 30, CodeLength = 9;
  int AmountStart = 40, AmountLength = 10;
  std::string ParcelLetter, CodeLetter, AmountLetter;  // workbooks
  bool SetCodeForAll = false;
  std::string Code;  // the code box's key
  bool DeleteMissing = true;
  std::string TaxUnitKey = "ALL";

  static const char* const TifaPositionsMissing;
  static const char* const MultiplierPositionsMissing;
  static const char* const MultiplierOfOneQuestion;

  bool District() const { return CodeType == "PARCELDISTRICT"; }
  // Switches the file type and applies its defaults: separated files and
  // workbooks count columns (30 and 40 become 2 and 3, blank letters A, B,
  // C), fixed-width files characters (2 and 3 become 30 and 40).
  void ChangeFileType(const std::string& type);
  // The files the extract frame lists for the type.
  std::string FileMask() const;
  bool PositionsComplete() const;
  // Where the code stands when each record carries it: start and length of a
  // fixed-width file, a separated file's column, a workbook's letter.
  bool CodePositionComplete() const;

  // Next's check of the positions: Go, or an error to show and stay, or a
  // question whose No stays. `districtCanUseMultiplier` is the chosen
  // district's CANUSEMULTIPLIERYN = "Y".
  enum class TNextCheck { Go, Refuse, Ask };
  TNextCheck CheckNext(bool districtCanUseMultiplier, std::string& message) const;

  // The settings of a trial (the list and the source folder aside).
  void ApplyTo(TVNSImportTIFAs& importer) const;
};
