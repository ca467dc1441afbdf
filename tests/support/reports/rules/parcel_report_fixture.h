#pragma once

#include "report_forms_fixture.h"

// The report fixture's W24 bills and receipts with the parcels of
// ParcelFixtureSql, which the parcel reports read.
class ParcelReportTest : public ReportFormsTest {
 protected:
  void SetUp() override;
};
