-- The deposit slip lists the money the office kept on the receipts of its
-- accounting dates. A slip is what went to the bank that day: a receipt voided
-- later stays on the slip of its own date, and the reversing receipt of the
-- void is a line of its own on the void's accounting date, its money negative.
-- So no row of the slip counts as voided, whatever condition the caller
-- passes on HasBeenVoidedYn. The money kept is net of the change given back
-- (always in cash); the money of an e-payment (a receipt posted from an
-- e-payment batch, or paid by a method of the e-payment category) shows
-- under Other with its method, a card payment under Card. Check counts are
-- those of the checks in the line's Checks money, negative on a reversal.
-- CASHORDER: 0 cash only, 1 with checks, 2 card, 3 other.
-- COUNTONLYYN belongs to the report's parameter list and is not used.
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
BEGIN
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
      || IIF(CONDITION = '', '', ' WHERE ' || CONDITION)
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
      SIGN = IIF(CHECKSOF = TAXRECEIPTID, 1, -1);
      SELECT COUNT(*) * :SIGN, LIST(TRIM(CHECKNBR), ', ') FROM TAXRECEIPTCHECKS
       WHERE TAXRECEIPTID = :CHECKSOF AND TRIM(COALESCE(CHECKNBR, '')) <> ''
        INTO :CHECKCOUNT, :CHECKNUMBERS;
    END
    CASHORDER = CASE WHEN TOTALOTHER <> 0 THEN 3 WHEN TOTALCC <> 0 THEN 2 WHEN TOTALCHECKS <> 0 THEN 1
                     WHEN TOTALCASH <> 0 THEN 0 ELSE 3 END;
    SUSPEND;
  END
END#
