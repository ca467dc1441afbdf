-- The activity filter of the reports selects each kind of activity by its own
-- date: the parcel's or bill's own last edit for PARCEL and TAXBILL, and for
-- every other kind the parcels whose related rows carry a date (and user) in
-- the range, as "<table>.parcelnbr in (select ...)". The kinds are joined by
-- OPERATOR_IN. A range runs from its first day to before the day after its
-- last; a parcel date never set (30 December 1899) is outside every range.
CREATE OR ALTER PROCEDURE JX_RPT_EDITDATES_SQL (
  OPERATOR_IN VARCHAR(10),
  TBLNAME VARCHAR(20),
  FILTER_LASTEDITDATE_LOWER TIMESTAMP,
  FILTER_LASTEDITDATE_UPPER TIMESTAMP,
  FILTER_LASTEDITDATETYPE BLOB SUB_TYPE TEXT,
  FILTER_USERNAME1 VARCHAR(30),
  FILTER_USERNAME2 VARCHAR(30))
RETURNS (
  OPERATOR VARCHAR(10),
  SELECTSQL BLOB SUB_TYPE TEXT)
AS
DECLARE JOINER VARCHAR(10);
DECLARE TYPES VARCHAR(8191);
DECLARE CODE VARCHAR(8191);
DECLARE P INTEGER;
DECLARE LOWERDAY VARCHAR(10);
DECLARE UPPERDAY VARCHAR(10);
DECLARE USER1 VARCHAR(70);
DECLARE USER2 VARCHAR(70);
DECLARE OWNROW VARCHAR(2000);
DECLARE USERS VARCHAR(400);
DECLARE OWNDONE BOOLEAN;
DECLARE SRC VARCHAR(200);
DECLARE DATECOL VARCHAR(40);
DECLARE USERCOL VARCHAR(40);
DECLARE UNSET BOOLEAN;
DECLARE PART VARCHAR(2000);
DECLARE OUTERCOL VARCHAR(40);
DECLARE RESULTSQL VARCHAR(16000);
BEGIN
  OPERATOR = OPERATOR_IN;
  JOINER = LOWER(TRIM(COALESCE(OPERATOR_IN, '')));
  IF (JOINER NOT IN ('and', 'or')) THEN
    EXCEPTION E_EDITDATES_FILTER 'The operator must be "and" or "or".';
  IF (COALESCE(TBLNAME, '') <> '' AND TRIM(TBLNAME) NOT SIMILAR TO '[A-Za-z_][A-Za-z0-9_$]*') THEN
    EXCEPTION E_EDITDATES_FILTER 'The table name is not a plain table name or alias.';
  OUTERCOL = 'parcelnbr';
  IF (TRIM(COALESCE(TBLNAME, '')) <> '') THEN OUTERCOL = TRIM(TBLNAME) || '.parcelnbr';
  -- A date of 0 (30 December 1899) is no bound.
  FILTER_LASTEDITDATE_LOWER = NULLIF(FILTER_LASTEDITDATE_LOWER, TIMESTAMP '1899-12-30 00:00:00');
  FILTER_LASTEDITDATE_UPPER = NULLIF(FILTER_LASTEDITDATE_UPPER, TIMESTAMP '1899-12-30 00:00:00');
  LOWERDAY = NULL;
  UPPERDAY = NULL;
  IF (FILTER_LASTEDITDATE_LOWER IS NOT NULL) THEN
    LOWERDAY = CAST(CAST(FILTER_LASTEDITDATE_LOWER AS DATE) AS VARCHAR(10));
  IF (FILTER_LASTEDITDATE_UPPER IS NOT NULL) THEN
    UPPERDAY = CAST(DATEADD(1 DAY TO CAST(FILTER_LASTEDITDATE_UPPER AS DATE)) AS VARCHAR(10));
  USER1 = NULL;
  USER2 = NULL;
  IF (TRIM(COALESCE(FILTER_USERNAME1, '')) <> '') THEN USER1 = TAX_SETUP.QUOTED(TRIM(FILTER_USERNAME1));
  IF (TRIM(COALESCE(FILTER_USERNAME2, '')) <> '') THEN USER2 = TAX_SETUP.QUOTED(TRIM(FILTER_USERNAME2));

  -- The own row's form, which the callers qualify with their table's name.
  OWNROW = '';
  IF (LOWERDAY IS NOT NULL) THEN OWNROW = '(lasteditdate >= ''' || LOWERDAY || ''')';
  IF (UPPERDAY IS NOT NULL) THEN
  BEGIN
    IF (OWNROW <> '') THEN OWNROW = OWNROW || ' and ';
    OWNROW = OWNROW || '(lasteditdate < ''' || UPPERDAY || ''')';
  END
  USERS = '';
  IF (USER1 IS NOT NULL) THEN USERS = '(lastedituser = ' || USER1 || ')';
  IF (USER2 IS NOT NULL) THEN
  BEGIN
    IF (USERS <> '') THEN USERS = USERS || ' ' || JOINER || ' ';
    USERS = USERS || '(lastedituser = ' || USER2 || ')';
  END
  IF (USERS <> '') THEN
  BEGIN
    IF (OWNROW <> '') THEN OWNROW = OWNROW || ' and ';
    OWNROW = OWNROW || '(' || USERS || ')';
  END

  RESULTSQL = '';
  OWNDONE = FALSE;
  TYPES = TRIM(COALESCE(FILTER_LASTEDITDATETYPE, ''));
  -- Without types every row is filtered by its own last edit.
  IF (TYPES = '') THEN RESULTSQL = OWNROW;
  WHILE (TYPES <> '') DO
  BEGIN
    P = POSITION(',' IN TYPES);
    IF (P = 0) THEN P = CHAR_LENGTH(TYPES) + 1;
    CODE = UPPER(TRIM(LEFT(TYPES, P - 1)));
    TYPES = TRIM(SUBSTRING(TYPES FROM P + 1));
    SRC = NULL;
    UNSET = FALSE;
    USERCOL = 'x.lastedituser';
    DATECOL = 'x.lasteditdate';
    IF (CODE IN ('PARCEL', 'TAXBILL')) THEN
    BEGIN
      IF (NOT OWNDONE AND OWNROW <> '') THEN
      BEGIN
        IF (RESULTSQL <> '') THEN RESULTSQL = RESULTSQL || ' ' || JOINER || ' ';
        RESULTSQL = RESULTSQL || '(' || OWNROW || ')';
        OWNDONE = TRUE;
      END
    END
    ELSE IF (CODE = 'APPRASIALDATE') THEN
    BEGIN SRC = 'parcels x'; DATECOL = 'x.appraisaldate'; UNSET = TRUE; END
    ELSE IF (CODE = 'PURCHASEDATE') THEN
    BEGIN SRC = 'parcels x'; DATECOL = 'x.purchasedate'; UNSET = TRUE; END
    ELSE IF (CODE = 'SPLITS') THEN
    BEGIN SRC = 'parcels x'; DATECOL = 'x.splitdate'; UNSET = TRUE; END
    ELSE IF (CODE = 'TRANSFERS') THEN
    BEGIN SRC = 'parcels x'; DATECOL = 'x.transferdateforcapped'; UNSET = TRUE; END
    ELSE IF (CODE = 'NAME') THEN
      SRC = 'parcelcontacts x where x.categorycode = ''OWNER'' and';
    ELSE IF (CODE = 'CONTACTS') THEN
      SRC = 'parcelcontacts y join qv_contacts x on x.contactid = y.contactid';
    ELSE IF (CODE = 'LEGAL') THEN
      SRC = 'parcellegals x';
    ELSE IF (CODE = 'VALUE') THEN
      SRC = 'parcelvalues x';
    ELSE IF (CODE = 'NOTES') THEN
      SRC = 'parcelnotes x';
    ELSE IF (CODE = 'PRCLNOTE') THEN
    BEGIN SRC = 'parcelnotes x'; DATECOL = 'x.createdate'; USERCOL = 'x.createuser'; END
    ELSE IF (CODE = 'NOTEEXPIREDATE') THEN
    BEGIN SRC = 'parcelnotes x'; DATECOL = 'x.autoexpiredate'; END
    ELSE IF (CODE = 'ACCOUNTINGDATE') THEN
    BEGIN SRC = 'qv_jxtaxreceipts x'; DATECOL = 'x.accountingdate'; END
    ELSE IF (CODE = 'PAYOFFDATE') THEN
    BEGIN SRC = 'qv_jxtaxreceipts x'; DATECOL = 'x.payoffdate'; END
    ELSE
      EXCEPTION E_EDITDATES_FILTER 'The edit-date type ' || LEFT(CODE, 40) || ' is not a known one.';

    IF (SRC IS NOT NULL AND (LOWERDAY IS NOT NULL OR UPPERDAY IS NOT NULL OR USERS <> '')) THEN
    BEGIN
      PART = '';
      IF (LOWERDAY IS NOT NULL) THEN PART = '(' || DATECOL || ' >= ''' || LOWERDAY || ''')';
      ELSE IF (UNSET AND UPPERDAY IS NOT NULL) THEN PART = '(' || DATECOL || ' > ''1899-12-30'')';
      IF (UPPERDAY IS NOT NULL) THEN
      BEGIN
        IF (PART <> '') THEN PART = PART || ' and ';
        PART = PART || '(' || DATECOL || ' < ''' || UPPERDAY || ''')';
      END
      IF (USERS <> '') THEN
      BEGIN
        IF (PART <> '') THEN PART = PART || ' and ';
        PART = PART || '(' || REPLACE(USERS, '(lastedituser', '(' || USERCOL) || ')';
      END
      IF (SRC NOT CONTAINING ' where ') THEN SRC = SRC || ' where';
      IF (CODE = 'CONTACTS') THEN
        PART = '(' || OUTERCOL || ' in (select y.parcelnbr from ' || SRC || ' ' || PART || '))';
      ELSE
        PART = '(' || OUTERCOL || ' in (select x.parcelnbr from ' || SRC || ' ' || PART || '))';
      IF (RESULTSQL <> '') THEN RESULTSQL = RESULTSQL || ' ' || JOINER || ' ';
      RESULTSQL = RESULTSQL || PART;
    END
  END
  SELECTSQL = RESULTSQL;
END#
