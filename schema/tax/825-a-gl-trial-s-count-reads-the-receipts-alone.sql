-- The general-ledger trial's line count, taken by the report run before it
-- fetches: the lines JX_RPT_RCPT_GLEXPTRIAL_EXEC gives for the same three
-- inputs, counted from the marked receipts and their levy lines without
-- looking up control rows or accounts. A receipt gives a line for each of
-- its cash kept, collection fee with other payments, refund due and
-- adjustment that is not zero, and one for each levy line's tax, penalty
-- and interest that is not zero. One row: LINECOUNT.
CREATE OR ALTER PROCEDURE JX_RPT_RCPT_GLEXPTRIAL_COUNT (
  FLAGVALUE INTEGER,
  BEGINDATE TIMESTAMP,
  ENDDATE TIMESTAMP)
RETURNS (
  LINECOUNT INTEGER)
AS
BEGIN
  SELECT COALESCE(SUM(
           IIF(COALESCE(R.AMOUNTRECEIVED, 0) - COALESCE(R.CHANGERETURNED, 0) <> 0, 1, 0) +
           IIF(COALESCE(R.COLLECTFEEPAID, 0) + COALESCE(R.OTHERPAID1AMOUNT, 0) <> 0, 1, 0) +
           IIF(COALESCE(R.OVERPAYMENT, 0) <> 0, 1, 0) +
           IIF(COALESCE(R.ADJUSTMENT, 0) <> 0, 1, 0) +
           COALESCE((SELECT SUM(IIF(COALESCE(D.PAYMENT, 0) <> 0, 1, 0) + IIF(COALESCE(D.PENALTY, 0) <> 0, 1, 0) +
                                IIF(COALESCE(D.INTEREST, 0) <> 0, 1, 0))
                       FROM QV_TAXRECEIPTDETAILS D
                      WHERE D.TAXRECEIPTID = R.TAXRECEIPTID), 0)), 0)
    FROM QV_JXTAXRECEIPTS R
   WHERE ((:FLAGVALUE IS NULL AND R.GLEXPORTSTATUS IN (1, 2)) OR R.GLEXPORTSTATUS = :FLAGVALUE)
     AND (:BEGINDATE IS NULL OR R.ACCOUNTINGDATE >= CAST(:BEGINDATE AS DATE))
     AND (:ENDDATE IS NULL OR R.ACCOUNTINGDATE <= CAST(:ENDDATE AS DATE))
    INTO :LINECOUNT;
  SUSPEND;
END#
