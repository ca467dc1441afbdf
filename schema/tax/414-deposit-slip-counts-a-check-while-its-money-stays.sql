-- A check counted +1 on the first line of its day and posting and -1 on the
-- first reversal of it, so one check paying three owners' bills read 0 once
-- one of its receipts was voided that day, though two thirds of it were
-- still in the deposit, and -1 on a later day that reversed a receipt of it.
-- The slip now counts a check once on a day while any of its money stays in
-- that day's deposit: the check money of the day's lines that hold it (by
-- number and posting, as before) less what the day's reversals give back.
-- The line that brings the check's money of the day above nothing counts
-- it, and a same-day reversal that gives the last of it back takes the
-- count back, so each day counts its checks that keep money and no day
-- counts below zero. A day that only gives a check's money back shows the
-- money going back on the reversal's line and counts no check.

-- The slip's checks by day, number and posting, with the money they keep in
-- the day's deposit so far.
ALTER TABLE DEPOSITSLIPCHECKS ADD NET NUMERIC(18,4) DEFAULT 0 NOT NULL#

CREATE OR ALTER PROCEDURE QV_RPT_DEPOSITSLIP_EXEC (
  COUNTONLYYN VARCHAR(1),
  WHERESQL BLOB SUB_TYPE TEXT)
RETURNS (
  TAXRECEIPTID INTEGER,
  UIRECEIPTNBR VARCHAR(8),
  TAXPERIOD VARCHAR(3),
  PARCELNBR VARCHAR(25),
  ACCOUNTINGDATE TIMESTAMP,
  PAYOFFDATE TIMESTAMP,
  RECEIPTNAME1 VARCHAR(40),
  PAYMENTMETHODCODE VARCHAR(10),
  CASHORDER INTEGER,
  TOTALCASH NUMERIC(18,4),
  TOTALCHECKS NUMERIC(18,4),
  TOTALCC NUMERIC(18,4),
  CHECKCOUNT INTEGER,
  CHECKNUMBERS VARCHAR(255),
  AMOUNTRECEIVED NUMERIC(18,4),
  TOTALOTHER NUMERIC(18,4),
  VOIDOFRECEIPTNBR VARCHAR(8))
AS
DECLARE CONDITION VARCHAR(32000);
DECLARE CATEGORY INTEGER;
DECLARE CHANGEGIVEN NUMERIC(18,4);
DECLARE CHECKSOF INTEGER;
DECLARE EPAYMENTYN VARCHAR(1);
DECLARE SIGN INTEGER;
DECLARE CHECKNBR VARCHAR(10);
DECLARE PAYER VARCHAR(40);
DECLARE POSTINGID INTEGER;
DECLARE POSTING VARCHAR(41);
DECLARE CHECKMONEY NUMERIC(18,4);
DECLARE KEPT NUMERIC(18,4);
BEGIN
  DELETE FROM DEPOSITSLIPCHECKS;
  CONDITION = TRIM(COALESCE(CAST(WHERESQL AS VARCHAR(32000)), ''));
  FOR EXECUTE STATEMENT
      'SELECT TaxReceiptID, uireceiptnbr, taxperiod, parcelnbr, accountingdate, payoffdate, ReceiptName1,'
      || ' PaymentMethodCode, PaymentCategoryID, TotalCash, TotalChecks, AmountReceived, ChangeReturned,'
      || ' ChecksOf, EPaymentYN, VoidOfReceiptNbr FROM ('
      || 'SELECT R.TAXRECEIPTID AS TaxReceiptID, R.UIRECEIPTNBR AS uireceiptnbr, R.TAXPERIOD AS taxperiod,'
      || ' R.PARCELNBR AS parcelnbr, R.ACCOUNTINGDATE AS accountingdate, R.PAYOFFDATE AS payoffdate,'
      || ' R.RECEIPTNAME1 AS ReceiptName1, R.TAXYETDUE AS taxyetdue, R.LASTEDITUSER AS lastedituser,'
      || ' R.RECEIPTTYPE AS receipttype, R.TAXBILLID AS TaxBillID, R.PROPERTYCLASS AS propertyclass,'
      || ' R.SCHOOLDISTRICT AS schooldistrict, R.TAXEXEMPTIONID_CURRENT AS taxexemptionid,'
      || ' R.HOMESTEADPERCENT_CURRENT AS homesteadpercent, CAST(''N'' AS VARCHAR(1)) AS HasBeenVoidedYn,'
      || ' R.PAYMENTMETHODID AS PaymentMethodID, M.PAYMENTMETHODCODE AS PaymentMethodCode,'
      || ' M.PAYMENTCATEGORYID AS PaymentCategoryID, COALESCE(R.TOTALCASH, 0) AS TotalCash,'
      || ' COALESCE(R.TOTALCHECKS, 0) AS TotalChecks, COALESCE(R.AMOUNTRECEIVED, 0) AS AmountReceived,'
      || ' COALESCE(R.CHANGERETURNED, 0) AS ChangeReturned,'
      || ' COALESCE(I.REVERSESTAXRECEIPTID, R.TAXRECEIPTID) AS ChecksOf,'
      || ' IIF(COALESCE(I.EPAYMENTRECORDID, O.EPAYMENTRECORDID) IS NULL, ''N'', ''Y'') AS EPaymentYN,'
      || ' V.UIRECEIPTNBR AS VoidOfReceiptNbr'
      || ' FROM QV_JXTAXRECEIPTS R LEFT JOIN PAYMENTMETHODS M ON M.PAYMENTMETHODID = R.PAYMENTMETHODID'
      || ' LEFT JOIN TAXRECEIPTINFO I ON I.TAXRECEIPTID = R.TAXRECEIPTID'
      || ' LEFT JOIN TAXRECEIPTINFO O ON O.TAXRECEIPTID = I.REVERSESTAXRECEIPTID'
      || ' LEFT JOIN QV_JXTAXRECEIPTS V ON V.TAXRECEIPTID = I.REVERSESTAXRECEIPTID) RECEIPTROWS'
      || IIF(CONDITION = '', '', ' WHERE ' || CONDITION) || ' ORDER BY TaxReceiptID'
      INTO :TAXRECEIPTID, :UIRECEIPTNBR, :TAXPERIOD, :PARCELNBR, :ACCOUNTINGDATE, :PAYOFFDATE, :RECEIPTNAME1,
           :PAYMENTMETHODCODE, :CATEGORY, :TOTALCASH, :TOTALCHECKS, :AMOUNTRECEIVED, :CHANGEGIVEN, :CHECKSOF,
           :EPAYMENTYN, :VOIDOFRECEIPTNBR
  DO
  BEGIN
    -- The money kept: the change went back out of the drawer's cash.
    AMOUNTRECEIVED = AMOUNTRECEIVED - CHANGEGIVEN;
    TOTALCASH = TOTALCASH - CHANGEGIVEN;
    TOTALCC = 0;
    TOTALOTHER = 0;
    CHECKCOUNT = 0;
    CHECKNUMBERS = NULL;
    IF (EPAYMENTYN = 'Y' OR CATEGORY = 3) THEN
    BEGIN
      TOTALOTHER = AMOUNTRECEIVED; TOTALCASH = 0; TOTALCHECKS = 0;
    END
    ELSE IF (CATEGORY = 2) THEN
    BEGIN
      TOTALCC = AMOUNTRECEIVED; TOTALCASH = 0; TOTALCHECKS = 0;
    END
    ELSE IF (TOTALCHECKS <> 0) THEN
    BEGIN
      -- A reversing receipt gives back the checks of the receipt it voids.
      -- The receipts come in the order they were written, so a posting's
      -- checks reach the day's deposit before any void gives them back.
      SIGN = IIF(CHECKSOF = TAXRECEIPTID, 1, -1);
      PAYER = UPPER(TRIM(COALESCE(RECEIPTNAME1, '')));
      SELECT LIST(TRIM(C.CHECKNBR), ', ') FROM TAXRECEIPTCHECKS C
       WHERE C.TAXRECEIPTID = :CHECKSOF AND TRIM(COALESCE(C.CHECKNBR, '')) <> ''
        INTO :CHECKNUMBERS;
      FOR SELECT TRIM(C.CHECKNBR), C.POSTINGID, SUM(COALESCE(C.CHECKAMOUNT, 0)) FROM TAXRECEIPTCHECKS C
       WHERE C.TAXRECEIPTID = :CHECKSOF AND TRIM(COALESCE(C.CHECKNBR, '')) <> ''
       GROUP BY 1, 2
        INTO :CHECKNBR, :POSTINGID, :CHECKMONEY DO
      BEGIN
        POSTING = IIF(POSTINGID IS NULL, 'N' || PAYER, 'P' || POSTINGID);
        KEPT = NULL;
        SELECT K.NET FROM DEPOSITSLIPCHECKS K WHERE K.ACCOUNTINGDAY = CAST(:ACCOUNTINGDATE AS DATE)
           AND K.CHECKNBR = :CHECKNBR AND K.POSTING = :POSTING
          INTO :KEPT;
        IF (KEPT IS NULL) THEN
        BEGIN
          KEPT = 0;
          INSERT INTO DEPOSITSLIPCHECKS (ACCOUNTINGDAY, CHECKNBR, POSTING, NET)
            VALUES (CAST(:ACCOUNTINGDATE AS DATE), :CHECKNBR, :POSTING, :SIGN * :CHECKMONEY);
        END
        ELSE
          UPDATE DEPOSITSLIPCHECKS K SET K.NET = K.NET + :SIGN * :CHECKMONEY
           WHERE K.ACCOUNTINGDAY = CAST(:ACCOUNTINGDATE AS DATE) AND K.CHECKNBR = :CHECKNBR AND K.POSTING = :POSTING;
        -- Counted while the check keeps money in the day's deposit.
        IF (KEPT <= 0 AND KEPT + SIGN * CHECKMONEY > 0) THEN
          CHECKCOUNT = CHECKCOUNT + 1;
        ELSE IF (KEPT > 0 AND KEPT + SIGN * CHECKMONEY <= 0) THEN
          CHECKCOUNT = CHECKCOUNT - 1;
      END
    END
    CASHORDER = CASE WHEN TOTALOTHER <> 0 THEN 3 WHEN TOTALCC <> 0 THEN 2 WHEN TOTALCHECKS <> 0 THEN 1
                     WHEN TOTALCASH <> 0 THEN 0 ELSE 3 END;
    SUSPEND;
  END
END#

ALTER TABLE DEPOSITSLIPCHECKS DROP CONSTRAINT PK_DEPOSITSLIPCHECKS#
ALTER TABLE DEPOSITSLIPCHECKS DROP DIRECTION#
ALTER TABLE DEPOSITSLIPCHECKS ADD CONSTRAINT PK_DEPOSITSLIPCHECKS PRIMARY KEY (ACCOUNTINGDAY, CHECKNBR, POSTING)#
