-- The counters whose numbers leave the database: receipt numbers printed on
-- taxpayers' receipts, and the keys of receipts, tax bills, e-payment
-- batches and lines that reports print and files send out. A restore of an
-- older backup carries each forward from the database it replaces into the
-- restored one (never back), so that no number is handed out twice.
-- COUNTERCOLUMN names the column of a one-row counter table, and is empty
-- for a generator. RECEIPTNUMBERS marks the receipt series: the first such
-- row tells what a backup holds, and an administrator's last receipt number
-- is carried into them when the database replaced cannot be read. The
-- generators are read with the caller's rights: only an administrator's
-- restore reads them.
CREATE PROCEDURE SY_RESTORE_COUNTERS
RETURNS (COUNTERNAME VARCHAR(63), COUNTERCOLUMN VARCHAR(63), LASTVALUE BIGINT, RECEIPTNUMBERS VARCHAR(1))
AS
DECLARE RECEIPTS BIGINT;
BEGIN
  COUNTERNAME = 'JX_RECEIPTCOUNTER';
  COUNTERCOLUMN = 'LASTSEQUENCENBR';
  RECEIPTNUMBERS = 'Y';
  SELECT LASTSEQUENCENBR FROM JX_RECEIPTCOUNTER WHERE COUNTERID = 1 INTO :RECEIPTS;
  LASTVALUE = COALESCE(RECEIPTS, 0);
  SUSPEND;
  -- The generator that numbered receipts before the counter row: a backup
  -- made before the row takes up the series after it.
  COUNTERNAME = 'JX_RECEIPTSEQUENCE';
  COUNTERCOLUMN = NULL;
  EXECUTE STATEMENT 'SELECT GEN_ID(JX_RECEIPTSEQUENCE, 0) FROM RDB$DATABASE' INTO :LASTVALUE;
  LASTVALUE = MAXVALUE(LASTVALUE, COALESCE(RECEIPTS, 0));
  SUSPEND;
  -- Every key generator; the rights mark holds an attachment, not a key.
  RECEIPTNUMBERS = 'N';
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
         AND RDB$GENERATOR_NAME NOT IN ('JX_RECEIPTSEQUENCE', 'SY_ATH_RIGHTS_TAKEN_MARK')
       ORDER BY 1
      INTO :COUNTERNAME DO
  BEGIN
    EXECUTE STATEMENT 'SELECT GEN_ID("' || REPLACE(COUNTERNAME, '"', '""') || '", 0) FROM RDB$DATABASE'
      INTO :LASTVALUE;
    SUSPEND;
  END
END#

-- What was posted in this database after a backup whose receipt series
-- ended at RECEIPTNBR: its receipts (every kind, each with its number) and
-- the money of its payments (voids taking theirs back).
CREATE PROCEDURE SY_RESTORE_POSTED_AFTER (RECEIPTNBR BIGINT)
RETURNS (RECEIPTS INTEGER, AMOUNT NUMERIC(18,4))
AS
BEGIN
  SELECT COUNT(*), COALESCE(SUM(IIF(R.RECEIPTTYPE = 'R', R.COMPUTATIONPAYMENT, 0)), 0)
    FROM TAXRECEIPTINFO I
    JOIN QV_JXTAXRECEIPTS R ON R.TAXRECEIPTID = I.TAXRECEIPTID
   WHERE I.RECEIPTSEQUENCENBR > :RECEIPTNBR
    INTO :RECEIPTS, :AMOUNT;
  SUSPEND;
END#

GRANT SELECT ON JX_RECEIPTCOUNTER TO PROCEDURE SY_RESTORE_COUNTERS#
GRANT SELECT ON TAXRECEIPTINFO TO PROCEDURE SY_RESTORE_POSTED_AFTER#
GRANT SELECT ON QV_JXTAXRECEIPTS TO PROCEDURE SY_RESTORE_POSTED_AFTER#
