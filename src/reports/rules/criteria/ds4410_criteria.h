#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"

// How the DS4410 report opens its filter dialog and what the dialog gives
// back; the dialogs themselves are the windows' layer's.
struct TDS4410InputOptions {
  // A re-filter from the preview: "Print Directly to Printer" is hidden.
  bool Refiltering = false;
  // Roll-type codes, each followed by "&", preselected on the Selection page.
  std::string RollTypeDefaults;
  // Tabulate From offers "Current" ("Z") and "Prior Tax Year" ("Y").
  bool Report2010 = false;
  // Tabulate From starts on its second choice.
  bool DefaultToPrior = false;
};

struct TDS4410OutputOptions {
  // The dialog's NAME=VALUE lines, filled also after Cancel.
  TStringList Criteria;
};

namespace ds4410 {

// The header texts of the form: the labels and the values, a line each.
struct THeaderLines {
  std::string Labels;
  std::string Values;
};

// Tabulate From ("C"/"Z" current, "P" prior period, "Y" prior year) with
// the year or period shown, Tabulate For ("C", "S", "O"), the parcel bounds
// (already emptied when blank) and the TIFA code.
THeaderLines HeaderLines(const std::string& tabulateFrom, const std::string& taxPeriodValue,
                         const std::string& tabulateFor, const std::string& beginParcel,
                         const std::string& endParcel, const std::string& tifaCode);

// The entry points of the two dialogs, installed by the windows' layer;
// each answers whether OK closed it. Empty until installed.
std::function<bool(const TDS4410InputOptions&, TDS4410OutputOptions&)>& FilterDialog();
// The TIFA districts chosen and the parcel districts kept as the user's
// default, each comma-separated without quotes.
std::function<bool(std::string& tifaList, std::string& districtList)>& TIFAAndDistrictDialog();

}  // namespace ds4410
