/*
 * Holds the fixed table of activity kinds and translates codes into captions. ActivityRowOfCode
 * searches the table, ActivityCodeName takes the caption of the row found, and
 * ActivityCodesToEnglish does this for each piece of a comma-separated list.
 */
#include "reportframework/rules/activity_codes.h"

#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"

const std::vector<TActivityRow>& ActivityRows() {
  // Built once on the first call and constant afterwards, so row pointers handed out stay valid
  // while the program runs. Codes are matched letter for letter; respelling one here means texts
  // holding the old spelling no longer find their row.
  static const std::vector<TActivityRow> rows = {
      {"Accounting Date", "ACCOUNTINGDATE", "TAXBILL", "Accounting Date"},
      {"Appraisal Date", "APPRASIALDATE", "PARCEL&IPVVAL", "Appraisal Date"},
      {"Re-assignment/Ownership Change", "NAME", "PARCEL&OWNERHIST", "Re-assignment/Ownership Change Last Edit Date"},
      {"Name/Address Edit", "CONTACTS", "PARCEL", "Name/Address Last Edit Date"},
      {"Parcel Description Changes", "LEGAL", "PARCEL", "Parcel Description Changes Last Edit Date"},
      {"Parcel General Information Edits", "PARCEL", "PARCEL&DS4410A",
       "Parcel General Information Edits Last Edit Date"},
      {"Parcel Note Auto Expire Date", "NOTEEXPIREDATE", "DENIAL", "Parcel Note Auto Expire Date"},
      {"Parcel Note Changes", "NOTES", "PARCEL&DENIAL", "Parcel Note Changes Last Edit Date"},
      {"Parcel Note Date", "PRCLNOTE", "PARCEL&DENIAL", "Parcel Note Date"},
      {"Parcel Value Changes", "VALUE", "PARCEL", "Parcel Value Changes Last Edit Date"},
      {"Payoff Date", "PAYOFFDATE", "TAXBILL", "Payoff Date"},
      {"Sale Date", "PURCHASEDATE", "PARCEL&IPVVAL", "Sale Date"},
      {"Split Date", "SPLITS", "PARCEL&IPVVAL&DS4410A", "Splits Last Edit Date"},
      {"Tax Bill Edits", "TAXBILL", "TAXBILL&DENIAL", "Tax Bill Edits Last Edit Date"},
      {"Transfers", "TRANSFERS", "PARCEL&IPVVAL", "Transfers Last Edit Date"},
  };
  return rows;
}

const TActivityRow* ActivityRowOfCode(const std::string& code) {
  // Only the blanks are forgiven: " SPLITS " finds its row, "splits" does not.
  const std::string key = Trim(code);
  for (const TActivityRow& row : ActivityRows())
    if (key == row.Code) return &row;
  return nullptr;
}

std::string ActivityCodeName(const std::string& code) {
  const TActivityRow* row = ActivityRowOfCode(code);
  // The name is the list caption, not the Readable text.
  return row ? row->Caption : std::string();
}

std::string ActivityCodesToEnglish(const std::string& codes) {
  TStringList pieces;
  Split(codes, ",", pieces);
  std::string text;
  for (int i = 0; i < pieces.Count(); ++i) {
    const std::string name = ActivityCodeName(pieces[i]);
    if (name.empty()) continue;
    // Tested on the text built so far, so a dropped code leaves no stray comma: "SPLITS,XYZ,NAME"
    // gives "Split Date,Re-assignment/Ownership Change".
    if (!text.empty()) text += ",";
    text += name;
  }
  return text;
}
