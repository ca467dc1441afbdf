#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "report_forms_fixture.h"

// The worked example's four W24 bills with their five receipts and a parcel
// each, as the tax-bill reports read them; the templates of the tax bills.
class TaxBillReportsTest : public ReportFormsTest {
 protected:
  void SetUp() override;

  // The tax-bill template printed from the menu without the dialog, W24 in
  // parcel order and the given criteria; the text of its first page.
  std::string Print(const std::string& file, const std::vector<std::string>& lines = {});
  static void ExpectAmounts(const std::string& text, std::initializer_list<const char*> amounts);
};
