-- The lines the general-ledger export posts, per receipt marked with
-- FLAGVALUE (null: the trial marks, 1 for a first
-- export and 2 for a re-export) whose accounting date lies between
-- BEGINDATE and ENDDATE (null: no bound): a debit of the control row's cash
-- account for the amount received less change returned; credits of each
-- levy's tax, penalty and interest accounts (the fee line's to the control
-- row's admin accounts), of the other-payments account for the collection
-- fee and other payments, of the over-payment account for a refund due; the
-- adjustment account debited for a shortfall written off and credited for an
-- over-payment kept. A negative amount goes to the other side; zero lines are
-- left out. ACCT2 to ACCT7 stay empty: the export splits ACCT1. A village
-- receipt takes its village's control row, else its unit's.
-- One pass: the control row is looked up once per period, unit and village
-- in turn, each receipt's levy lines are read through their receipt's index,
-- and nothing is sorted (the report sorts by account). PAYMENTMETHODID lets
-- the export keep the chosen payment methods.
CREATE OR ALTER PROCEDURE JX_RPT_RCPT_GLEXPTRIAL_EXEC (
  FLAGVALUE INTEGER,
  BEGINDATE TIMESTAMP,
  ENDDATE TIMESTAMP)
RETURNS (
  ACCT1 VARCHAR(50),
  ACCT2 VARCHAR(50),
  ACCT3 VARCHAR(50),
  ACCT4 VARCHAR(50),
  ACCT5 VARCHAR(50),
  ACCT6 VARCHAR(50),
  ACCT7 VARCHAR(50),
  DRAMOUNT NUMERIC(18,4),
  CRAMOUNT NUMERIC(18,4),
  TAXRECEIPTID INTEGER,
  UIRECEIPTNBR VARCHAR(8),
  TAXPERIOD VARCHAR(3),
  ACCOUNTINGDATE TIMESTAMP,
  UITAXCODE VARCHAR(8),
  ACCOUNTKIND VARCHAR(20),
  LINEORDER INTEGER,
  PAYMENTMETHODID INTEGER)
AS
DECLARE TAXUNIT VARCHAR(3);
DECLARE VILLAGECODE VARCHAR(3);
DECLARE CONTROLKEY VARCHAR(12);
DECLARE CACHEDKEY VARCHAR(12);
DECLARE CASHACCT VARCHAR(50);
DECLARE ADMINTAXACCT VARCHAR(50);
DECLARE ADMINPENACCT VARCHAR(50);
DECLARE ADMININTACCT VARCHAR(50);
DECLARE OTHERACCT VARCHAR(50);
DECLARE OVERACCT VARCHAR(50);
DECLARE ADJUSTACCT VARCHAR(50);
DECLARE CASH NUMERIC(18,4);
DECLARE OTHERS NUMERIC(18,4);
DECLARE OVERPAID NUMERIC(18,4);
DECLARE ADJUSTED NUMERIC(18,4);
DECLARE ISFEE SMALLINT;
DECLARE TAXACCT VARCHAR(50);
DECLARE PENACCT VARCHAR(50);
DECLARE INTACCT VARCHAR(50);
DECLARE PAID NUMERIC(18,4);
DECLARE PENALTY NUMERIC(18,4);
DECLARE INTEREST NUMERIC(18,4);
DECLARE K SMALLINT;
DECLARE AMOUNT NUMERIC(18,4);
BEGIN
  ACCT2 = ''; ACCT3 = ''; ACCT4 = ''; ACCT5 = ''; ACCT6 = ''; ACCT7 = '';
  FOR SELECT R.TAXRECEIPTID, R.UIRECEIPTNBR, R.TAXPERIOD, R.ACCOUNTINGDATE, R.TAXUNIT, R.VILLAGECODE,
             R.PAYMENTMETHODID,
             COALESCE(R.AMOUNTRECEIVED, 0) - COALESCE(R.CHANGERETURNED, 0),
             COALESCE(R.COLLECTFEEPAID, 0) + COALESCE(R.OTHERPAID1AMOUNT, 0),
             COALESCE(R.OVERPAYMENT, 0), COALESCE(R.ADJUSTMENT, 0)
        FROM QV_JXTAXRECEIPTS R
       WHERE ((:FLAGVALUE IS NULL AND R.GLEXPORTSTATUS IN (1, 2)) OR R.GLEXPORTSTATUS = :FLAGVALUE)
         AND (:BEGINDATE IS NULL OR R.ACCOUNTINGDATE >= CAST(:BEGINDATE AS DATE))
         AND (:ENDDATE IS NULL OR R.ACCOUNTINGDATE <= CAST(:ENDDATE AS DATE))
        INTO :TAXRECEIPTID, :UIRECEIPTNBR, :TAXPERIOD, :ACCOUNTINGDATE, :TAXUNIT, :VILLAGECODE, :PAYMENTMETHODID,
             :CASH, :OTHERS,
             :OVERPAID, :ADJUSTED
  DO
  BEGIN
    -- A village receipt takes its village's control row, else its unit's.
    CONTROLKEY = COALESCE(TAXPERIOD, '') || '|' || COALESCE(TRIM(TAXUNIT), '') || '|' || COALESCE(TRIM(VILLAGECODE), '');
    IF (CACHEDKEY IS DISTINCT FROM CONTROLKEY) THEN
    BEGIN
      CASHACCT = NULL; ADMINTAXACCT = NULL; ADMINPENACCT = NULL; ADMININTACCT = NULL;
      OTHERACCT = NULL; OVERACCT = NULL; ADJUSTACCT = NULL;
      SELECT FIRST 1 C.CASHDEBITACCOUNTNBR, C.ADMINTAXACCOUNTNBR, C.ADMINPENACCOUNTNBR, C.ADMININTACCOUNTNBR,
             C.OTHERPAYACCOUNTNBR, C.OVERPAYACCOUNTNBR, C.ADJUSTPAYACCOUNTNBR
        FROM TAXUNITCONTROL C
       WHERE C.TAXPERIOD = :TAXPERIOD
         AND ((COALESCE(TRIM(:VILLAGECODE), '') <> '' AND C.VILLAGECODE = :VILLAGECODE)
              OR (C.TAXUNIT = :TAXUNIT AND COALESCE(TRIM(C.VILLAGECODE), '') = ''))
       ORDER BY IIF(COALESCE(TRIM(C.VILLAGECODE), '') <> '', 0, 1)
        INTO :CASHACCT, :ADMINTAXACCT, :ADMINPENACCT, :ADMININTACCT, :OTHERACCT, :OVERACCT, :ADJUSTACCT;
      CACHEDKEY = CONTROLKEY;
    END
    IF (CASH <> 0) THEN
    BEGIN
      ACCT1 = COALESCE(CASHACCT, ''); UITAXCODE = ''; ACCOUNTKIND = 'Cash'; LINEORDER = 0;
      DRAMOUNT = IIF(CASH > 0, CASH, 0);
      CRAMOUNT = IIF(CASH < 0, -CASH, 0);
      SUSPEND;
    END
    -- Each levy line's tax, penalty and interest, credited.
    FOR SELECT T.UITAXCODE, IIF(T.CALCULATIONMETHOD = 'A', 1, 0), T.TAXACCOUNTNBR, T.PENALTYACCOUNTNBR,
               T.INTERESTACCOUNTNBR, COALESCE(D.PAYMENT, 0), COALESCE(D.PENALTY, 0), COALESCE(D.INTEREST, 0)
          FROM QV_TAXRECEIPTDETAILS D
          LEFT JOIN TAXES T ON T.TAXID = D.TAXID
         WHERE D.TAXRECEIPTID = :TAXRECEIPTID
          INTO :UITAXCODE, :ISFEE, :TAXACCT, :PENACCT, :INTACCT, :PAID, :PENALTY, :INTEREST
    DO
    BEGIN
      K = 1;
      WHILE (K <= 3) DO
      BEGIN
        AMOUNT = -DECODE(K, 1, PAID, 2, PENALTY, INTEREST);
        IF (AMOUNT <> 0) THEN
        BEGIN
          IF (ISFEE = 1) THEN
          BEGIN
            ACCT1 = DECODE(K, 1, ADMINTAXACCT, 2, ADMINPENACCT, ADMININTACCT);
            ACCOUNTKIND = DECODE(K, 1, 'Admin Fee', 2, 'Admin Fee Penalty', 'Admin Fee Interest');
          END
          ELSE
          BEGIN
            ACCT1 = DECODE(K, 1, TAXACCT, 2, PENACCT, INTACCT);
            ACCOUNTKIND = DECODE(K, 1, 'Tax', 2, 'Penalty', 'Interest');
          END
          ACCT1 = COALESCE(ACCT1, '');
          LINEORDER = (1 - ISFEE) * 10 + K;
          DRAMOUNT = IIF(AMOUNT > 0, AMOUNT, 0);
          CRAMOUNT = IIF(AMOUNT < 0, -AMOUNT, 0);
          SUSPEND;
        END
        K = K + 1;
      END
    END
    -- The collection fee and other payments, a refund due, the adjustment.
    UITAXCODE = '';
    K = 1;
    WHILE (K <= 3) DO
    BEGIN
      AMOUNT = DECODE(K, 1, -OTHERS, 2, -OVERPAID, ADJUSTED);
      IF (AMOUNT <> 0) THEN
      BEGIN
        ACCT1 = COALESCE(DECODE(K, 1, OTHERACCT, 2, OVERACCT, ADJUSTACCT), '');
        ACCOUNTKIND = DECODE(K, 1, 'Other Payments', 2, 'Overpayment', 'Adjustment');
        LINEORDER = 19 + K;
        DRAMOUNT = IIF(AMOUNT > 0, AMOUNT, 0);
        CRAMOUNT = IIF(AMOUNT < 0, -AMOUNT, 0);
        SUSPEND;
      END
      K = K + 1;
    END
  END
END#
