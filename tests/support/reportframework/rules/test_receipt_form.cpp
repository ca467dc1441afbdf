/*
 * Supplies a small receipt report for tests: a stored procedure that returns receipt lines, a
 * report class that calls it, a registration that makes the class available, and a template that
 * prints the result. The procedure must be created before the report runs. The class passes the
 * receipt key and sets the number of copies, and the template groups the ordered rows into one
 * page run per receipt with a total.
 */
#include "test_receipt_form.h"

#include <algorithm>
#include <cstdlib>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

TTestReceiptForm::TTestReceiptForm(const TReportConstruction& args) : TVNSQVRptCommonExec1(args.TemplateFile) {
  SetProcedureName("TEST_RPT_RECEIPT_FORM");
  SetParameterList(":TAXRECEIPTIDLIST_IN");
  // The template starts a new group when TaxReceiptID changes, so the rows of one receipt must
  // arrive together; another order would split its total.
  SetOrderBy("TaxReceiptID, UITaxCode");
}

void TTestReceiptForm::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  // One number is bound here: the TEMPDATAID under which SY_TEMP_DATA holds the receipt keys. An
  // empty field becomes 0, and text that does not start with a number makes std::stoll throw.
  qrySQL().ParamByName("TAXRECEIPTIDLIST_IN").SetInteger(std::stoll(FReceiptIDList.empty() ? "0" : FReceiptIDList));
}

void TTestReceiptForm::SetOtherOpts() {
  TVNSQVRptCommonExec1::SetOtherOpts();
  const std::string copies = TCustomSysOption().ReadOption("JX.RECEIPT.NUMBER", "1");
  // At least one copy is asked for: "3" gives 3, while "0", "-2" or text without a leading number
  // gives 1.
  DM().RunOptions().copies = std::max(1, std::atoi(copies.c_str()));
}

// CREATE OR ALTER lets this run again on the same database. The commit makes the procedure visible
// to other transactions. A missing amount counts as 0 and does not turn the sum null: a payment of
// 100, no penalty and interest of 2.5 give 102.5. The joins are inner, so a receipt without detail
// rows returns nothing.
void CreateTestReceiptProcedure(db::Database& database) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement(database, &transaction)
      .ExecuteText(
          "CREATE OR ALTER PROCEDURE TEST_RPT_RECEIPT_FORM (TAXRECEIPTIDLIST_IN INTEGER) RETURNS ("
          " TAXRECEIPTID INTEGER, UIRECEIPTNBR VARCHAR(20), PARCELNBR VARCHAR(25), PAYOFFDATE TIMESTAMP,"
          " UITAXCODE VARCHAR(10), PAYDTLAMOUNT NUMERIC(18,4)) AS BEGIN"
          " FOR SELECT r.TAXRECEIPTID, r.UIRECEIPTNBR, r.PARCELNBR, r.PAYOFFDATE, d.UITAXCODE,"
          " coalesce(d.PAYMENT, 0) + coalesce(d.PENALTY, 0) + coalesce(d.INTEREST, 0)"
          " FROM SY_TEMP_DATA t JOIN QV_JXTAXRECEIPTS r ON r.TAXRECEIPTID = t.KEYVALUE"
          " JOIN QV_TAXRECEIPTDETAILS d ON d.TAXRECEIPTID = r.TAXRECEIPTID"
          " WHERE t.TEMPDATAID = :TAXRECEIPTIDLIST_IN"
          " INTO :TAXRECEIPTID, :UIRECEIPTNBR, :PARCELNBR, :PAYOFFDATE, :UITAXCODE, :PAYDTLAMOUNT DO SUSPEND; END");
  transaction.Commit();
}

TTestReceiptFormRegistration::TTestReceiptFormRegistration()
    : registration_("TVNSQVRptReceiptExecUnit",
                    [](const TReportConstruction& args) { return std::make_unique<TTestReceiptForm>(args); }) {}

std::string TestReceiptTemplate() {
  return R"(object Receipt: Report
  ArchiveFileName = 'Tax Receipt'
  Tag = 0
  DataPipeline = ppDBParcels
  PaperName = 'Letter'
  Margins = [0.5, 0.5, 0.5, 0.5]
  Font.Name = 'Arial'
  Font.Size = 10
  object Binding: Label
    UserName = 'RTMDMNAME'
    Caption = 'JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC&HIDEWGPANELOVERRIDE'
  end
  object ReceiptGroup: Group
    DataField = 'TaxReceiptID'
    NewPage = True
  end
  object PageHead: HeaderBand
    Height = 0.45
    object County: Field
      Bounds = [0, 0, 7.5, 0.3]
      DataPipeline = ppDBSysOptions
      DataField = 'SYS.DEFAULT_COUNTY_NAME'
      Alignment = Center
    end
  end
  object ReceiptHead: GroupHeaderBand
    Group = ReceiptGroup
    Height = 0.5
    object RcptNbr: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'UIReceiptNbr'
    end
    object Parcel: Field
      Bounds = [2.5, 0, 2.5, 0.2]
      DataField = 'ParcelNbr'
    end
    object PaidOn: Field
      Bounds = [5.5, 0, 2, 0.2]
      DataField = 'PayoffDate'
      DisplayFormat = 'mm/dd/yyyy'
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object Code: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'UITaxCode'
    end
    object Amount: Field
      Bounds = [5.5, 0, 2, 0.2]
      DataField = 'PayDtlAmount'
      DisplayFormat = '#,0.00'
      Alignment = Right
    end
  end
  object ReceiptFoot: GroupFooterBand
    Group = ReceiptGroup
    Height = 0.4
    object Total: Calc
      Bounds = [5.5, 0.05, 2, 0.2]
      CalcType = Sum
      DataField = 'PayDtlAmount'
      ResetGroup = ReceiptGroup
      DisplayFormat = '#,0.00'
      Alignment = Right
    end
  end
end
)";
}
