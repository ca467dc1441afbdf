#pragma once

#include <string>
#include <vector>

// How a procedure word matches a row: the whole word, or the word containing
// the row's text.
enum class TProcedureMatch { Equals, Contains };

// What a row sets up beyond creating its report class.
enum class TDispatchSetUp {
  None,
  TIFAParcel,         // land-bank mode, the TIFA dialog outside it
  WithinAuthority,    // Authority tab with its selections
  LeviedWithinList,   // Authority tab without selections
  UserSelected,       // Authority tab, selections and all levies
  PayList,            // never a dialog, never a re-filter
  EPayment,           // the e-payment filter step
};

struct TDispatchRow {
  int Number;
  const char* ProcedureWord;
  TProcedureMatch Match;
  const char* ClassName;
  TDispatchSetUp SetUp;
};

// The tax reports of data module "JXPARCELDM", in the order they are tried.
const std::vector<TDispatchRow>& ReportDispatchTable();

// The first row the (upper-case) procedure word matches; null when none.
const TDispatchRow* FindDispatchRow(const std::string& procedureWord);
