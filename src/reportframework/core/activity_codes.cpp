/*
 * Translates activity codes into readable names through a fixed table. The list version splits at
 * commas and looks up each piece by the single-code version, whose empty result marks an unknown
 * code.
 */
#include "reportframework/core/activity_codes.h"

#include <utility>

#include "foundation/values/qor_strings_lists.h"
#include "foundation/values/text_basics.h"

namespace {

constexpr std::pair<const char*, const char*> ActivityNames[] = {
    {"ACCOUNTINGDATE", "Accounting Date"},
    {"APPRASIALDATE", "Appraisal Date"},
    {"NAME", "Re-assignment/Ownership Change"},
    {"CONTACTS", "Name/Address Edit"},
    {"LEGAL", "Parcel Description Changes"},
    {"PARCEL", "Parcel General Information Edits"},
    {"NOTEEXPIREDATE", "Parcel Note Auto Expire Date"},
    {"NOTES", "Parcel Note Changes"},
    {"PRCLNOTE", "Parcel Note Date"},
    {"VALUE", "Parcel Value Changes"},
    {"PAYOFFDATE", "Payoff Date"},
    {"PURCHASEDATE", "Sale Date"},
    {"SPLITS", "Split Date"},
    {"TAXBILL", "Tax Bill Edits"},
    {"TRANSFERS", "Transfers"},
};

}  // namespace

std::string ActivityCodeName(const std::string& code) {
  const std::string key = Trim(code);
  // The match is exact and case counts; only outer spaces are forgiven, so " NOTES" is found and
  // "notes" is not.
  for (const auto& [activity, name] : ActivityNames)
    if (key == activity) return name;
  return {};
}

std::string ActivityCodesToEnglish(const std::string& codes) {
  TStringList pieces;
  Split(codes, ",", pieces);
  std::string text;
  for (int i = 0; i < pieces.Count(); ++i) {
    const std::string name = ActivityCodeName(pieces[i]);
    // Unknown codes leave no gap: "NOTES,XYZ, SPLITS" becomes "Parcel Note Changes,Split Date".
    if (name.empty()) continue;
    if (!text.empty()) text += ",";
    text += name;
  }
  return text;
}
