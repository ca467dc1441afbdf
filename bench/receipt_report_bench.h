// What the receipt report benchmarks share: the receipts' five levy lines,
// the timed fetch into a table, the report line and the print to PDF.
#pragma once

#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/report_engine.h"
#include "ui/report/printer_device.h"

namespace receipt_bench {

using bench::Clock;
using bench::Seconds;

// The inserts of receipt :i's five levy lines (the fee first), for the body
// of an EXECUTE BLOCK loop.
inline std::string ReceiptLineInserts() {
  const char* const lines[][4] = {{"100", "FEE", "Admin fee", "13.53"},
                                  {"101", "CNTY", "County", "375.50"},
                                  {"104", "DRAIN", "Drain", "45.00"},
                                  {"102", "SCHOP", "School operating", "898.76"},
                                  {"103", "TWP", "Township", "79.16"}};
  std::string details;
  for (int i = 0; i < 5; ++i)
    details += std::string("    insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, TAXID, UITAXCODE, DESCRIPTION, ") +
               "PAYMENT, PENALTY, INTEREST, LASTEDITDATE, LASTEDITUSER) values (:i * 5 + " + std::to_string(i) +
               ", :i, " + lines[i][0] + ", '" + lines[i][1] + "', '" + lines[i][2] + "', " + lines[i][3] +
               ", 0, 0, current_timestamp, 'BENCH');\n";
  return details;
}

// Runs the statement and reads every row into a table; the seconds it took.
inline double Fetch(db::Database& database, const std::string& sql, report::Table& rows) {
  const Clock::time_point start = Clock::now();
  database.DefaultTransaction().Start();
  db::Statement query(database, sql);
  query.Execute();
  report::DbRowSource source(query);
  rows.fill(source, 500);
  database.DefaultTransaction().Commit();
  return Seconds(start);
}

inline void Report(bench::Verdict& verdict, const char* what, double procedure, double plain, size_t rows,
                   double expected) {
  std::printf("%s: procedure %.3f s, plain SELECT %.3f s (%zu rows), ratio %.2f\n", what, procedure, plain, rows,
              procedure / plain);
  verdict.AtMost(std::string(what) + ": procedure / plain SELECT", procedure / plain, expected);
}

// The county name the templates' page header prints.
inline report::Table CountyOptions() {
  report::Table sysOptions;
  sysOptions.defineColumns({{"SYS.DEFAULT_COUNTY_NAME", report::ColumnType::String, 50}});
  sysOptions.append().set("SYS.DEFAULT_COUNTY_NAME", report::Value::Text("Sample County")).post();
  return sysOptions;
}

// Lays the template out over the pipelines once, then prints it to the PDF
// file, timed; prints the pages per second.
inline void PrintToPdf(const char* what, const std::string& templateFile, report::PipelineSet& pipelines,
                       const std::string& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  ReportDevices().add({"Printer", "", "", [&printer] { return std::make_unique<report::PrinterDevice>(&printer); }});
  auto model = report::ReportModel::loadFile(std::string(TAX_SOURCE_DIR) + "/resources/reports/" + templateFile);
  report::ReportRunOptions options;
  options.device = report::PrinterDeviceName;
  const size_t pages = report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).pages().size();
  const Clock::time_point start = Clock::now();
  report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).print();
  const double printSeconds = Seconds(start);
  std::printf("%s to PDF: %zu pages in %.2f s, %.1f pages/s\n", what, pages, printSeconds, pages / printSeconds);
}

}  // namespace receipt_bench
