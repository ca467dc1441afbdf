// The procedure calls of a posting made inside the engine: for each bill of
// the worked example, its identity, its pay in full as of 2025-02-10 and its
// posting, as the typed calls make them, in one EXECUTE BLOCK. What the
// program takes beyond this is its own cost.
#pragma once

#include <string>

// Bills 1 to count; `afterPayInFull` is PSQL run for each bill between its
// pay in full and its posting, where I is the bill, P its parcel, PAY, TAX,
// PEN, INTR and YET the pay in full's payment, tax, penalty, interest and
// tax yet due.
inline std::string InEnginePostingSql(int count, const std::string& afterPayInFull = "") {
  return "EXECUTE BLOCK AS\nDECLARE I INTEGER = 1;\nDECLARE P VARCHAR(25);\nDECLARE STAMP TIMESTAMP;\n"
         "DECLARE FIRSTROW BOOLEAN;\nDECLARE R INTEGER;\nDECLARE PAY NUMERIC(18,4);\nDECLARE TAX NUMERIC(18,4);\n"
         "DECLARE FEE NUMERIC(18,4);\nDECLARE PEN NUMERIC(18,4);\nDECLARE INTR NUMERIC(18,4);\n"
         "DECLARE YET NUMERIC(18,4);\nDECLARE CFEE NUMERIC(18,4);\nDECLARE LIST BLOB SUB_TYPE TEXT;\n"
         "DECLARE A NUMERIC(18,4);\nDECLARE B NUMERIC(18,4);\nDECLARE C NUMERIC(18,4);\n"
         "DECLARE D NUMERIC(18,4);\nDECLARE E NUMERIC(18,4);\nDECLARE F NUMERIC(18,4);\n"
         "DECLARE G NUMERIC(18,4);\nDECLARE H BLOB SUB_TYPE TEXT;\nDECLARE T TIMESTAMP;\nBEGIN\n"
         "  WHILE (I <= " + std::to_string(count) + ") DO\n  BEGIN\n"
         "    P = '12-345-' || I;\n    STAMP = NULL;\n"
         "    FOR SELECT LASTEDITDATE FROM JX_TAXPAY_IDENTITY_EXEC('W24', :P) INTO :T DO\n"
         "      IF (STAMP IS NULL) THEN STAMP = T;\n"
         "    FIRSTROW = TRUE;\n"
         "    FOR SELECT TOTALPAYMENT, TOTALTAXPAYMENT, TOTALADMINFEE, TOTALPENALTY, TOTALINTEREST, TAXYETDUE,\n"
         "        TOTALCOLLECTFEE, TAXDETAIL_LIST FROM JX_TAXPAY_PAYINFULL_EXEC(:I, DATE '2025-02-10', 'N')\n"
         "      INTO :A, :B, :C, :D, :E, :F, :G, :H DO\n"
         "      IF (FIRSTROW) THEN\n      BEGIN\n"
         "        PAY = A; TAX = B; FEE = C; PEN = D; INTR = E; YET = F; CFEE = G; LIST = H; FIRSTROW = FALSE;\n"
         "      END\n" +
         afterPayInFull +
         "    FOR SELECT TAXRECEIPTID FROM JX_TAXPAY_POSTPAYMENT_EXEC_UI(:I, 'R', :P, 'W24', 'S', DATE '2025-02-10',\n"
         "        DATE '2025-02-10', 'OWNER', '', '', '', '', :PAY, :TAX, :FEE, :PEN, :INTR, :PAY, 0, :PAY, :YET, :PAY,\n"
         "        0, 0, 0, 0, :PAY, :LIST, '10' || :I || '=' || CAST(:PAY AS NUMERIC(18,2)) || '/', :STAMP, 1, 0,\n"
         "        :CFEE) INTO :R DO\n"
         "      BEGIN END\n"
         "    I = I + 1;\n"
         "  END\n"
         "END";
}
