#pragma once

#include "reports/report_forms_fixture.h"

// The report fixture's W24 bills and receipts with the parcels the parcel
// reports read: six parcels of units 010 and 020 with their 2024 values,
// certified and final (12-345-3's final taxable is 52,000), classes 201,
// 251, 401 and 402 (retired), village V01 (its name cut to the column's 30
// characters), districts 01 and 02 (02 with multipliers) and TIFA T1.
class ParcelReportTest : public ReportFormsTest {
 protected:
  void SetUp() override;
};
