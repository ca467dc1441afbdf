#pragma once

#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/rtm_tables.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

// A money value of a report row as Currency: Money as it is, a whole number
// in units, a float rounded; 0 for null or text.
Currency MoneyOf(const report::Value& value);

// The data module of a tax report: the report's main table ("Parcels") and
// the tables every tax report shares, each behind a pipeline found by its
// user and its component name, the system options as one row, the authority
// and levy headings, the tax-code totals and the report's messages.
//
// The report's rows are read in the report transaction; counts, headings,
// system options and the procedure's outputs are read in short read-only
// transactions of the module's own. A report never touches the login
// connection's transaction.
class TQVParcelReportDataModule : public TQorReportBuilderDataModule {
 public:
  static constexpr int SysOptionNameLength = 31;
  static constexpr int HeadingLength = 10;
  // An authority's heading is kept whole (its templates print it on two lines).
  static constexpr int AuthorityHeadingLength = 30;

  // Reads the system options.
  TQVParcelReportDataModule();
  ~TQVParcelReportDataModule() override;

  // The columns of the list that are output parameters of the procedure (any
  // case), in list order and joined by ","; "*" for an empty list, empty when
  // none matches.
  std::string GetProcParameters(const std::string& procedureName, const TStringList& columns);
  // The output parameters of the last GetProcParameters, lower case.
  const TStringList& ProcParameters() const { return shParameters; }

  // One row, one text column per system option (not "INI." ones) named by the
  // option's first 31 characters: its value, or its default when blank. Of
  // two names alike in those characters the first wins (the clash is traced).
  void LoadSysOptions();
  // The template's message record into "ReportMessages", visible only when
  // the record has messages; without one the "NoMsgs" layout, invisible.
  void LoadReportMessages(const std::string& templateFileName);
  // "Heading1" to "Heading12" of jx_rpt_taxauthorities_headings, cut to 10.
  void LoadAuthorityHeadings(bool flag);
  // The titles of the listed levies (at most 50 IDs) and the heading given.
  void LoadLevyHeadings(const std::string& authorityHeading, const std::string& taxPeriod, std::string taxIDList);
  // "Levy_Current" and "Paid_Current" of the report rows summed per
  // "UITaxCode", in order of first appearance.
  void LoadTaxNumberTotals();

  // A short read-only transaction of the module's own, for counts and look-ups.
  void StartTransaction();
  void CommitTransaction();
  db::Transaction& ReadTransaction();
  // The report transaction, started when the criteria are applied and
  // committed when the module is freed.
  void StartReportTransaction();
  void CommitReportTransaction();
  db::Transaction& ReportTransaction();

  void LoadFromFile() override;

  report::Table& tblParcels() { return Parcels; }
  report::Table& cdsAuthHeadings() { return AuthHeadings; }
  report::Table& cdsTaxUnitTotals() { return TaxUnitTotals; }
  report::Table& cdsSysOptions() { return SysOptions; }
  report::Table& cdsTotals() { return Totals; }
  report::Table& cdsDetails() { return Details; }
  report::Table& qryDelinq() { return Delinq; }
  report::Table& cdsPayTotals() { return PayTotals; }
  report::Table& cdsErrors() { return Errors; }
  report::Table& cdsSpecialErrors() { return SpecialErrors; }
  report::Table& memSpecialErrors() { return MemSpecialErrors; }
  // The pipeline of that user or component name; raises when there is none.
  report::Pipeline& Pipeline(const std::string& name);

  // Links a detail pipeline ("Details", "DelInq") to the current report row
  // through a query whose ":Name" parameters are read from that row; the
  // pipeline becomes visible. The fixed parameters are bound as given.
  void LinkToParcels(const std::string& pipelineName, const std::string& sql, report::QueryParams fixed = {});
  db::Database& Database();

  // Replaces the report rows (a re-filter keeps the old ones until it succeeds).
  void SwapParcels(report::Table& rows);

  int Copies = 1;
  std::unique_ptr<TQORRtmTables> Tables;

 private:
  void AddPipelines();
  template <class Work>
  void InReadTransaction(Work&& work);
  // One row of twelve headings ("<prefix>1" to "<prefix>12" of the select),
  // each cut to headingLength characters; the parameters bound as text or null.
  void ReadHeadings(const std::string& sql, const std::string& prefix, const report::QueryParams& params,
                    const std::string& authorityHeading, int headingLength);

  report::Table Parcels;
  report::Table AuthHeadings;
  report::Table TaxUnitTotals;
  report::Table SysOptions;
  report::Table Totals;
  report::Table Details;
  report::Table Delinq;
  report::Table PayTotals;
  report::Table Errors;
  report::Table SpecialErrors;
  report::Table MemSpecialErrors;
  TStringList shParameters;
  std::unique_ptr<db::Transaction> trnRead;
  std::unique_ptr<db::Transaction> trnReports;
};
