/*
 * Moves checked payment lines into the database in two steps: each line is inserted into
 * TAX_EPAY_STAGED_LINES, and STORE_LINES is then run from the first line of the chunk not yet
 * stored. staged_ and stored_ count the lines through the two steps, and their difference is what
 * still waits. The caller must call Flush after the last Add, since the destructor stores nothing.
 */
#include "cashiering/rules/epayment_line_stager.h"

#include "ground/db/statement.h"
#include "data/storage/storage.h"

namespace {

// Texts go cut to their column's width, as a procedure call cuts them.
std::string Cut(const std::string& text, size_t width) {
  return text.size() > width ? text.substr(0, width) : text;
}

}  // namespace

TEPaymentLineStager::TEPaymentLineStager(TStorage& storage, const std::string& taxPeriod, int32_t batchNbr,
                                         const std::string& agentCode, const std::string& canViewSecuredName)
    : stage_(storage.GetNewQuery()), store_(storage.GetNewQuery()) {
  // A line imported on its own may have left its line staged.
  auto clear = storage.GetNewQuery();
  clear->SetSql("delete from TAX_EPAY_STAGED_LINES");
  clear->Execute();
  stage_->SetSql(
      "insert into TAX_EPAY_STAGED_LINES (LINENO, PARCELNBR, TENDERED, AGENTUSE, PAID_BY1, PAID_BY2, PAID_BY3, "
      "PAID_BY4, PAYMENTDATE) values (:LINENO, :PARCELNBR, :TENDERED, :AGENTUSE, :PAID_BY1, :PAID_BY2, :PAID_BY3, "
      ":PAID_BY4, :PAYMENTDATE)");
  stage_->Prepare();
  // The count needs every row of the procedure, so fetching the single result row runs it to its
  // end.
  store_->SetSql(
      "select count(*) from TAX_EPAY_IMPORT.STORE_LINES(:TAXPERIOD, :BATCHNBR, :AGENTCODE, :CANVIEWSECUREDNAME, "
      ":FIRSTLINE)");
  store_->ParamByName("TAXPERIOD").SetString(Cut(taxPeriod, 3));
  store_->ParamByName("BATCHNBR").SetInt32(batchNbr);
  store_->ParamByName("AGENTCODE").SetString(Cut(agentCode, 5));
  store_->ParamByName("CANVIEWSECUREDNAME").SetString(canViewSecuredName);
  store_->Prepare();
}

TEPaymentLineStager::~TEPaymentLineStager() = default;

void TEPaymentLineStager::Add(const TStagedEPayment& payment) {
  stage_->Params(0).SetInt32(staged_ + 1);
  stage_->Params(1).SetString(Cut(payment.ParcelNbr, 25));
  stage_->Params(2).SetCurrency(payment.Amount);
  stage_->Params(3).SetString(Cut(payment.AgentUse, 30));
  for (int i = 0; i < 4; ++i) stage_->Params(4 + i).SetString(Cut(payment.PaidBy[i], 30));
  stage_->Params(8).SetDateTime(payment.PaymentDate);
  stage_->Execute();
  if (++staged_ - stored_ == ChunkLines) Flush();
}

void TEPaymentLineStager::Flush() {
  if (staged_ == stored_) return;
  store_->ParamByName("FIRSTLINE").SetInt32(stored_ + 1);
  store_->Execute();
  store_->Close();
  // Moved only after the call succeeded, so a failed chunk still counts as not stored.
  stored_ = staged_;
}
