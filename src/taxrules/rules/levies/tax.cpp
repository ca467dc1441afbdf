/*
 * Fills a string list with a levy's included or excluded parcel-number ranges; both methods share
 * one reader, which clears the list, queries the storage and differs only in the condition on
 * INCLUDEOREXCLUDE.
 */
#include "taxrules/rules/levies/tax.h"

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

void ReadParcelRanges(int taxID, bool included, TStringList& list) {
  list.Clear();
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("Levies need the tax storage");
  auto query = storage->GetNewQuery();
  query->SetSql(std::string("select RECORDID, BEGINPARCELNBR, ENDPARCELNBR from QV_TAXESPARCELRANGES "
                            "where TAXID = :TAXID and ") +
                (included ? "INCLUDEOREXCLUDE = 'I'" : "INCLUDEOREXCLUDE <> 'I'") + " order by RECORDID");
  query->ParamByName("TAXID").SetInt32(taxID);
  for (query->Execute(); !query->Eof(); query->Next()) {
    // The "=" is appended before the cut, so a begin of up to 25 characters keeps it: "100" and
    // "200" give "100=200", which still splits into name and value.
    const std::string line = ((query->FieldByName("BEGINPARCELNBR").AsString() + "=").substr(0, 26) +
                              query->FieldByName("ENDPARCELNBR").AsString())
                                 .substr(0, 51);
    list.AddObject(line, static_cast<int>(query->FieldByName("RECORDID").AsInteger()));
  }
}

}  // namespace

void TTax::IncludedParcelRanges(TStringList& list) const { ReadParcelRanges(GetTaxid(), true, list); }

void TTax::ExcludedParcelRanges(TStringList& list) const { ReadParcelRanges(GetTaxid(), false, list); }
