#pragma once

#include "ground/db/database.h"

// The test-only report procedure: ROWS_IN rows (3 by default) of 15 typed
// columns, money among them, kept to one owner with OWNER_IN; with
// COUNTONLY_IN 'Y' one row whose ROWNBR is the count. Every call counts in
// the sequence TEST_RPT_CALLS.
inline constexpr const char* ReportTestProcedure = R"(
create procedure TEST_RPT_EXEC (ROWS_IN integer = 3, OWNER_IN varchar(50) = null, PAYOFFDATE_IN varchar(10) = null,
                                COUNTONLY_IN varchar(1) = null)
returns (ROWNBR integer, PARCELNBR varchar(25), OWNERNAME varchar(50), UITAXCODE varchar(8), DESCRIPTION varchar(25),
         LEVY_CURRENT numeric(18,4), PAID_CURRENT numeric(18,4), DUE_CURRENT numeric(18,4), PAYOFFDATE date,
         PAYOFFTEXT varchar(10), TAXYEAR integer, CLASSCODE varchar(3), ACRES double precision, TAXPERIOD varchar(3),
         C integer)
as
declare I integer = 0;
declare CALLS bigint;
begin
  CALLS = gen_id(TEST_RPT_CALLS, 1);
  if (COUNTONLY_IN = 'Y') then
  begin
    ROWNBR = coalesce(ROWS_IN, 0);
    suspend;
    exit;
  end
  while (I < coalesce(ROWS_IN, 0)) do
  begin
    I = I + 1;
    ROWNBR = I;
    PARCELNBR = 'P' || lpad(I, 6, '0');
    OWNERNAME = decode(mod(I, 4), 0, 'ADAMS', 1, 'BAKER', 2, 'CLARK', 'DAVIS');
    UITAXCODE = 'T' || mod(I, 3);
    DESCRIPTION = 'Levy ' || mod(I, 3);
    LEVY_CURRENT = iif(mod(I, 5) = 0, 0, I * 1.25);
    PAID_CURRENT = iif(mod(I, 5) = 0, 0, I * 0.5);
    DUE_CURRENT = LEVY_CURRENT - PAID_CURRENT;
    PAYOFFDATE = date '2025-03-15';
    PAYOFFTEXT = PAYOFFDATE_IN;
    TAXYEAR = 2024;
    CLASSCODE = '401';
    ACRES = I / 4.0;
    TAXPERIOD = '24W';
    C = mod(I, 2);
    if (OWNER_IN is null or OWNERNAME = OWNER_IN) then suspend;
  end
end)";

// Adds the sequence and the procedure to a database. No user holds a
// generator, so the procedure holds its own right to count.
inline void AddReportTestProcedure(db::Database& database) {
  database.ExecuteImmediate("create sequence TEST_RPT_CALLS");
  database.ExecuteImmediate(ReportTestProcedure);
  database.ExecuteImmediate("grant usage on sequence TEST_RPT_CALLS to procedure TEST_RPT_EXEC");
}
