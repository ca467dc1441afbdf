#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "importexport/rules/bills/custom_import_bills.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

// A levy of period W24, subject to the admin fee, penalty and interest.
struct TW24Levy {
  int TaxId;
  const char* Code;
  const char* Method;
  const char* Rate;
};
// The levies of the worked example's bill: CNTY (101), SCHOP (102), TWP
// (103), DRAIN (104) and the fee levy FEE (900).
extern const std::vector<TW24Levy> WorkedExampleLevies;
// The inserts of period W24 with the levies and of unit 010, which combines
// special assessments.
std::vector<std::string> W24Unit010Sql(const std::vector<TW24Levy>& levies);
// The insert of unit 010's W24 control row: the worked example's rates and
// dates, with the minimum admin fee, the fee's levy and interest on the fee.
std::string W24Unit010ControlSql(const std::string& minAdminFee = "0", int adminFeeTaxID = 900,
                                 bool interestOnAdminFee = false);

// Sets the importer for a full load of unit 010 into W24 as of 12/01/2024:
// parcels added, master file, names, legal descriptions and bills updated.
void SetFullLoadOfW24Unit010(TVNSCustomImportBills& importer);

// Period W24 with the levies CNTY, SCHOP, TWP, DRAIN and FEE, unit 010 and
// its control row, an empty delivery folder and the importer of a county
// format set for a full load of unit 010.
class CountyImportTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The importer of the import type; parcel numbers masked as 99-999-999.
  TVNSCustomImportBills& NewImporter(int importType, const std::string& folder);
  // Writes the lines (CR LF ended) into the delivery folder.
  void Deliver(const std::string& name, const std::vector<std::string>& lines);
  // Empties the delivery folder.
  void ClearDelivery();
  // Parses the delivery folder with a new importer of the type, set up
  // further by `prepare` when given.
  TVNSCustomImportBills& Parse(int importType, const std::function<void(TVNSCustomImportBills&)>& prepare = {});

  // Finds the files of the importer's folder (names and contents as the
  // wizard lists them, each joined by "|"), then parses, validates and
  // imports them, running `afterParse` between; false after the first step
  // that logged an error.
  bool LoadAll(TVNSCustomImportBills& importer, std::string& names, std::string& contents,
               const std::function<void()>& afterParse = {});
  // A loaded parcel's legal text and its bill's levies ("CODE=amount,...").
  std::string LoadedLegal(const std::string& parcel);
  std::string LoadedLevies(const std::string& parcel);

  std::string Value(const std::string& sql);
  int Count(const std::string& sql);
  // The staged rows of the batch as the expression gives them, joined by ","
  // in parcel and source-line order; `where` narrows them ("and ...").
  std::string Staged(const std::string& table, const std::string& columns, const std::string& where = "");
  // The parse's findings other than information: "type|text".
  std::vector<std::string> Logged();

  static std::string Fixtures(const std::string& format);
  // A fixed-width line of `length` blanks with the texts placed at their
  // positions (from 1); a `right` text is right-aligned in its width.
  struct TPlaced {
    int Position;
    int Width;
    std::string Text;
    bool Right = false;
  };
  static std::string Line(int length, const std::vector<TPlaced>& texts);

  std::string Source;
  std::unique_ptr<TVNSCustomImportBills> Importer;
};
