#pragma once

#include <cstdint>
#include <string>

// The layouts of the report options dialog, one per options function.
enum class TReportOptionsLayout {
  Barcode,
  LegalDescription,
  DetailOrSummary,
  DateOrMonth,
  NameCategory,
  SequenceNumber
};

// What the report options dialog starts with and gives back. Which of the
// values count depends on the layout.
struct TReportOptionsValues {
  std::string Notation;
  bool Flag = false;     // print barcode, print legal description
  bool Choice1 = true;   // detail, by date
  bool Choice2 = false;  // summary, by month
  std::string Category;  // "OWNER", "TBILL", "ADDR" or "ALL"
  int32_t SeqNbr = 0;
};

// The dialogs the report-language functions open. The program installs the
// windowed ones at start-up; until then every dialog closes at once and
// gives back what it was given.
class IReportFunctionDialogs {
 public:
  virtual ~IReportFunctionDialogs() = default;
  // The starting label of a sheet of rows x columns; row and column come in
  // at 1 and go out as entered.
  virtual void ShowStartingLabelForm(int rows, int columns, int& row, int& column) = 0;
  // Edits the letter beside the template and saves it when it closes.
  virtual void ShowReportLetterForm(const std::string& templateFileName) = 0;
  virtual TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout layout,
                                                     const TReportOptionsValues& values) = 0;
};

IReportFunctionDialogs& ReportFunctionDialogs();
// Installs the dialogs (not owned; nullptr restores the headless ones) and
// returns the ones they replace.
IReportFunctionDialogs* SetReportFunctionDialogs(IReportFunctionDialogs* dialogs);
