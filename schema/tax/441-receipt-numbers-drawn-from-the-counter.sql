-- The receipt counter takes over from the generator, and the procedures
-- that write receipts draw their numbers from it.

-- The series goes on from the generator that numbered receipts until now,
-- or from the highest number a receipt holds when that is higher.
INSERT INTO JX_RECEIPTCOUNTER (COUNTERID, LASTSEQUENCENBR)
  SELECT 1, MAXVALUE(GEN_ID(JX_RECEIPTSEQUENCE, 0),
                     COALESCE((SELECT MAX(RECEIPTSEQUENCENBR) FROM TAXRECEIPTINFO), 0))
    FROM RDB$DATABASE#

-- Takes the counter for the caller's transaction before a procedure that
-- writes receipts reads its bill: postings then run one after another, each
-- seeing what the one before it wrote. Another's posting is waited for; when
-- it ended while this one waited, or is still going when the wait is up, the
-- call is refused with E_RECEIPT_NUMBERS_BUSY and may be made again.
CREATE PROCEDURE RECEIPT_NUMBERS_HOLD
AS
DECLARE LASTNBR INTEGER;
BEGIN
  SELECT LASTSEQUENCENBR FROM JX_RECEIPTCOUNTER WHERE COUNTERID = 1 WITH LOCK INTO :LASTNBR;
  WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
    EXCEPTION E_RECEIPT_NUMBERS_BUSY;
END#

RECREATE PACKAGE BODY TAX_RULES AS
BEGIN
  FUNCTION R2(X NUMERIC(18,6)) RETURNS NUMERIC(18,4)
  AS
  BEGIN
    RETURN ROUND(X, 2);
  END

  FUNCTION T2(X NUMERIC(18,6)) RETURNS NUMERIC(18,4)
  AS
  BEGIN
    RETURN TRUNC(X, 2);
  END

  FUNCTION MONTHS_BEGUN(A DATE, D DATE) RETURNS INTEGER
  AS
  BEGIN
    IF (A IS NULL OR D IS NULL OR D < A) THEN
      RETURN 0;
    RETURN 12 * (EXTRACT(YEAR FROM D) - EXTRACT(YEAR FROM A)) + EXTRACT(MONTH FROM D) - EXTRACT(MONTH FROM A) + 1;
  END

  FUNCTION WEEKDAY_SHIFT(D DATE) RETURNS DATE
  AS
  BEGIN
    IF (EXTRACT(WEEKDAY FROM D) = 6) THEN
      RETURN DATEADD(2 DAY TO D);
    IF (EXTRACT(WEEKDAY FROM D) = 0) THEN
      RETURN DATEADD(1 DAY TO D);
    RETURN D;
  END

  FUNCTION CYCLE_AS_OF(TAXROLLDATE DATE, SETTLEMENTDATE DATE, D DATE) RETURNS VARCHAR(1)
  AS
  BEGIN
    IF (TAXROLLDATE IS NULL OR TAXROLLDATE > D) THEN
      RETURN 'O';
    IF (SETTLEMENTDATE IS NULL OR SETTLEMENTDATE > D) THEN
      RETURN 'S';
    RETURN 'P';
  END

  FUNCTION PERIOD_YEAR(TAXPERIOD VARCHAR(3)) RETURNS INTEGER
  AS
  DECLARE YY INTEGER;
  BEGIN
    IF (TAXPERIOD IS NULL OR CHAR_LENGTH(TAXPERIOD) <> 3 OR SUBSTRING(TAXPERIOD FROM 2 FOR 2) NOT SIMILAR TO '[0-9]{2}') THEN
      EXCEPTION E_TAX_PERIOD_SEASON 'Tax period ' || COALESCE(TAXPERIOD, '') || ' is not a season letter and a two-digit year.';
    -- Two-digit years above 39 are of the 1900s, the others of the 2000s.
    YY = CAST(SUBSTRING(TAXPERIOD FROM 2 FOR 2) AS INTEGER);
    RETURN IIF(YY > 39, 1900, 2000) + YY;
  END

  PROCEDURE NEXT_RECEIPT_NUMBER RETURNS (SEQUENCENBR INTEGER, PREFIX VARCHAR(1), UIRECEIPTNBR VARCHAR(8))
  AS
  DECLARE NEXTVALUE BIGINT;
  BEGIN
    -- The counter stays locked until the transaction ends: its number
    -- returns to the series when the transaction is rolled back.
    BEGIN
      UPDATE JX_RECEIPTCOUNTER SET LASTSEQUENCENBR = LASTSEQUENCENBR + 1 WHERE COUNTERID = 1
        RETURNING LASTSEQUENCENBR INTO :NEXTVALUE;
      WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
        EXCEPTION E_RECEIPT_NUMBERS_BUSY;
    END
    IF (NEXTVALUE IS NULL) THEN
      EXCEPTION E_RECEIPT_NUMBERS_EXHAUSTED 'The receipt number counter is missing.';
    IF (NEXTVALUE > 9999999) THEN
      EXCEPTION E_RECEIPT_NUMBERS_EXHAUSTED 'Receipt sequence number ' || NEXTVALUE || ' is above 9,999,999.';
    SEQUENCENBR = NEXTVALUE;
    PREFIX = NULL;
    SELECT UPPER(LEFT(TRIM(OPTIONVALUE), 1)) FROM QV_SYSOPTIONS WHERE OPTIONNAME = 'JX.RECEIPT.PREFIX_PAYMENT'
      INTO :PREFIX;
    IF (PREFIX IS NULL OR PREFIX = '') THEN
      PREFIX = 'E';
    UIRECEIPTNBR = PREFIX || LPAD(SEQUENCENBR, 7, '0');
  END
END#
