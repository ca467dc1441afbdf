/*
 * Gives the bills their parcels first; the fixture statements then adjust or add parcels.
 */
#include "parcel_report_fixture.h"

#include <string>

#include "parcel_rows.h"

void ParcelReportTest::SetUp() {
  ReportFormsTest::SetUp();
  PostFiveReceipts();
  AddParcelsOfTheBills();
  for (const std::string& statement : ParcelFixtureSql()) Commit(statement);
}
