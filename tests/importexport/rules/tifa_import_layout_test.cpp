/*
 * Tests the layout a clerk sets for reading parcel, code and amount from an import file. Changing
 * the file type brings default positions and a file mask, and the checks then decide whether the
 * positions suffice. CheckNext answers Go, Ask or Refuse and hands back the message to show, while
 * CodePositionComplete judges the code's position alone. What counts as a position depends on the
 * file type: start and length, start alone, or a column letter.
 */
#include "importexport/rules/tifas/tifa_import_layout.h"

#include <gtest/gtest.h>

namespace {

std::string Positions(const TTIFAImportLayout& l) {
  return std::to_string(l.ParcelStart) + "/" + std::to_string(l.CodeStart) + "/" + std::to_string(l.AmountStart) + " " +
         l.ParcelLetter + l.CodeLetter + l.AmountLetter + " " + l.FileMask();
}

TEST(TifaImportLayout, AFileTypeBringsItsDefaultPositionsAndBack) {
  struct Step {
    const char* type;
    const char* positions;
  } steps[] = {{"COMMA", "1/2/3  *.csv;*.txt"},
               {"FIXED", "1/30/40  *.*"},
               {"TAB", "1/2/3  *.tsv;*.txt"},
               {"EXCEL", "1/2/3 ABC *.xls;*.xlsx"},
               {"FIXED", "1/30/40 ABC *.*"}};
  // One layout goes through the steps in order, so state carries over: the letters A, B and C that
  // EXCEL sets are still there when FIXED returns.
  TTIFAImportLayout layout;
  for (const Step& s : steps) {
    layout.ChangeFileType(s.type);
    EXPECT_EQ(Positions(layout), s.positions) << s.type;
  }
  // Neither 31 nor 5 is a default of FIXED, so the change to COMMA leaves both as they are instead
  // of setting 2 and 3.
  layout.CodeStart = 31;
  layout.AmountStart = 5;
  layout.ChangeFileType("COMMA");
  EXPECT_EQ(Positions(layout), "1/31/5 ABC *.csv;*.txt") << "positions the clerk set are kept";
}

TEST(TifaImportLayout, NextRefusesOrAsksWhenTheAmountHasNoPosition) {
  using Check = TTIFAImportLayout::TNextCheck;
  struct Case {
    const char* codeType;
    const char* fileType;
    bool setForAll;
    bool canUseMultiplier;
    Check check;
    std::string message;
  } cases[] = {
      {"PARCELTIFA", "FIXED", false, false, Check::Refuse, TTIFAImportLayout::TifaPositionsMissing},
      {"PARCELDISTRICT", "FIXED", true, true, Check::Refuse, TTIFAImportLayout::MultiplierPositionsMissing},
      {"PARCELDISTRICT", "FIXED", true, false, Check::Go, ""},
      {"PARCELDISTRICT", "FIXED", false, true, Check::Ask, TTIFAImportLayout::MultiplierOfOneQuestion},
      {"PARCELDISTRICT", "COMMA", true, true, Check::Refuse, TTIFAImportLayout::MultiplierPositionsMissing},
      {"PARCELTIFA", "EXCEL", false, false, Check::Refuse, TTIFAImportLayout::TifaPositionsMissing},
  };
  for (const Case& c : cases) {
    TTIFAImportLayout layout;
    layout.CodeType = c.codeType;
    layout.ChangeFileType(c.fileType);
    layout.SetCodeForAll = c.setForAll;
    // The three forms of the amount's position are cleared after ChangeFileType, because that call
    // would put the defaults back in.
    layout.AmountStart = 0;
    layout.AmountLength = 0;
    layout.AmountLetter = "";
    std::string message;
    EXPECT_EQ(layout.CheckNext(c.canUseMultiplier, message), c.check) << c.codeType << " " << c.fileType;
    EXPECT_EQ(message, c.message) << c.codeType << " " << c.fileType;
  }
  TTIFAImportLayout complete;
  std::string message;
  EXPECT_EQ(complete.CheckNext(true, message), Check::Go);
  complete.AmountLength = 0;
  EXPECT_EQ(complete.CheckNext(true, message), Check::Refuse) << "a fixed-width amount needs its length too";
}

TEST(TifaImportLayout, TheCodeTakenFromEachRecordNeedsItsPosition) {
  struct Case {
    const char* fileType;
    int start, length;
    const char* letter;
    bool complete;
  } cases[] = {{"FIXED", 30, 9, "", true}, {"FIXED", 30, 0, "", false}, {"FIXED", 0, 9, "", false},
               {"COMMA", 2, 0, "", true},  {"TAB", 0, 9, "", false},    {"EXCEL", 0, 0, "B", true},
               {"EXCEL", 2, 9, " ", false}};
  for (const Case& c : cases) {
    TTIFAImportLayout layout;
    // Set directly and not through ChangeFileType, so the positions under test come from the case
    // alone. A delimited code needs no length (COMMA with 2 and 0 passes), and a letter that is
    // one blank counts as missing.
    layout.FileType = c.fileType;
    layout.CodeStart = c.start;
    layout.CodeLength = c.length;
    layout.CodeLetter = c.letter;
    EXPECT_EQ(layout.CodePositionComplete(), c.complete) << c.fileType << " " << c.start << "/" << c.length;
  }
}

}  // namespace
