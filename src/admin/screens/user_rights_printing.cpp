/*
 * Prints the user rights report of the open database. The data module's RunReport is handed two
 * functions: one asks for the filter, the other prints and receives in turn a function for
 * searching again. Layout, pipelines and run options are locals of the printing function.
 */
#include "admin/screens/user_rights_printing.h"

#include <QFile>
#include <stdexcept>

#include "admin/rules/user_report_data_module.h"
#include "admin/screens/user_report_filter_form.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "reportframework/rules/report_engine.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

std::unique_ptr<report::ReportModel> UserRightsReportLayout() {
  QFile file(":/reports/builtin/user_rights.rtm");
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("The user rights report's layout is missing.");
  const QByteArray text = file.readAll();
  return report::ReportModel::loadText(std::string(text.constData(), text.size()), "user_rights.rtm");
}

void PrintUserRightsReport() {
  TStorage* storage = Storage();
  if (storage == nullptr || !storage->GetActive()) throw std::runtime_error("No database is open.");
  TQorUserReportDataModule module(storage->Database(), DbAliasService ? DbAliasService->GetSuite() : "vns");
  module.RunReport(
      [](const std::vector<std::string>& codes, TUserReportFilter& filter) {
        // The form writes straight into the module's filter, and only on OK.
        return ShowUserReportFilterForm(codes, filter.BeginCode, filter.EndCode, filter.GroupBreakdown,
                                        filter.Details);
      },
      [](TQorUserReportDataModule& filled, const std::function<bool()>& searchData) {
        std::unique_ptr<report::ReportModel> layout = UserRightsReportLayout();
        filled.ApplyFilterToLayout(*layout);
        report::PipelineSet pipelines;
        filled.AddPipelines(pipelines);
        report::ReportRunOptions options;
        // A false answer leaves the layout as it is; after a true one the filter may differ, so it
        // is applied again to the same layout the run was given. Capturing by reference works
        // because print() is called while these locals are alive.
        options.onSearchData = [&] {
          if (!searchData()) return false;
          filled.ApplyFilterToLayout(*layout);
          return true;
        };
        report::ReportRun(*layout, pipelines, ReportFunctions(), ReportDevices(), options).print();
      });
}
