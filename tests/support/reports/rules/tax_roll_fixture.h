#pragma once

#include <string>
#include <vector>

// Village V01 ("Sample Village", in unit 010) with a W24 control row of its
// own, beside the worked example's row of unit 010.
inline std::vector<std::string> SampleVillageWithControlRowSql() {
  return {"insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('V01', 'Sample Village', '010')",
          "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, VILLAGECODE, ADMINFEETAXID, SENDPAYMENTTO_1, "
          "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
          "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
          "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (2, null, 'W24', "
          "'V01', 900, '', '', '', '', '2024-12-01', '2025-03-01', '2025-03-01', '', '', '', '', '', '', '', "
          "'2024-12-01')"};
}
