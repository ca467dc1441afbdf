-- The members of a group, each classed by what the rights of his groups let
-- the programs do:
--   A  holds sy_admin_auth: every privilege, and the database's administrator
--      role, with which a save takes away what any user granted before;
--   W  holds a right that changes data (any right but the look-only ones);
--   R  holds only look-only rights: reads, and writes only his own rows of
--      the report and look-up work tables.
-- QV_View is not look-only: holding it opens the screens' edits.
CREATE VIEW SY_ATH_USER_CLASSES (USER_NAME, USER_CLASS) AS
WITH
  MEMBERS AS (
    SELECT DISTINCT UPPER(TRIM(GU.USER_CODE)) AS USER_NAME
      FROM SY_ATH_GROUPS_USERS GU
     WHERE LOWER(TRIM(GU.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')),
  HELD AS (
    SELECT UPPER(TRIM(UR.USER_CODE)) AS USER_NAME, LOWER(TRIM(UR.RIGHT_CODE)) AS RIGHT_CODE
      FROM SY_ATH_USER_RIGHTS UR)
SELECT M.USER_NAME,
       CASE WHEN EXISTS (SELECT 1 FROM HELD H WHERE H.USER_NAME = M.USER_NAME AND H.RIGHT_CODE = 'sy_admin_auth')
            THEN 'A'
            WHEN EXISTS (SELECT 1 FROM HELD H
                          WHERE H.USER_NAME = M.USER_NAME
                            AND H.RIGHT_CODE NOT IN ('qv_public', 'qv_view_reports', 'qv_view_secured_notes',
                                                     'qv_view_secured_images', 'qv_view_payoffcalculator',
                                                     'qv_mpr_print', 'qv_receipt_print', 'qv_tbc_print',
                                                     'qv_name_view_adddtl', 'qv_mtt_calc', 'jx.name_view_secured'))
            THEN 'W'
            ELSE 'R' END
  FROM MEMBERS M#

-- Who made each list of the work tables (the rows of one TEMPDATAID, of one
-- PARAM_USER_ID, one saved filter with its parcels): a look-only user may
-- change only his own. Kinds: T SY_TEMP_DATA, P SY_RPT_PARAMS, F a saved
-- report filter.
CREATE TABLE SY_ATH_WORK_OWNERS (
  WORK_KIND  VARCHAR(1)  NOT NULL,
  WORK_ID    INTEGER     NOT NULL,
  OWNER_USER VARCHAR(63) NOT NULL,
  CONSTRAINT PK_SY_ATH_WORK_OWNERS PRIMARY KEY (WORK_KIND, WORK_ID)
)#
CREATE INDEX SY_RPT_PARAMS_USER_ID ON SY_RPT_PARAMS (PARAM_USER_ID)#
CREATE EXCEPTION E_WORK_ROW_OF_ANOTHER_USER
  'This row was made by another user: only a user whose rights change data may change it.'#

-- A row of a list of the kind is changed (OLD_ID the list it leaves, NEW_ID
-- the list it joins; null for an insert or a delete, as the triggers' OLD
-- and NEW are). The current user must have made the lists, unless he may
-- change data; a list nobody made yet becomes his when CLAIMS is 1, and
-- claiming one forgets the user's lists of the kind that hold no rows any
-- more (a saved filter is forgotten when it is deleted).
CREATE PROCEDURE SY_ATH_WORK_ROW_CHECK (WORK_KIND VARCHAR(1), OLD_ID INTEGER, NEW_ID INTEGER, CLAIMS SMALLINT)
AS
  DECLARE FUNCTION OWNER_OF (KIND VARCHAR(1), ID INTEGER) RETURNS VARCHAR(63)
  AS
  BEGIN
    RETURN (SELECT O.OWNER_USER FROM SY_ATH_WORK_OWNERS O WHERE O.WORK_KIND = :KIND AND O.WORK_ID = :ID);
  END
  -- SYSDBA, the database's owner, its administrators and the users whose
  -- rights change data may change every user's rows.
  DECLARE FUNCTION MAY_CHANGE_ALL RETURNS BOOLEAN
  AS
  BEGIN
    RETURN CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
        OR EXISTS (SELECT 1 FROM RDB$RELATIONS R
                    WHERE R.RDB$RELATION_NAME = 'RDB$DATABASE' AND TRIM(R.RDB$OWNER_NAME) = CURRENT_USER)
        OR EXISTS (SELECT 1 FROM SY_ATH_USER_CLASSES C
                    WHERE C.USER_NAME = CURRENT_USER AND C.USER_CLASS IN ('A', 'W'));
  END
DECLARE VARIABLE OWNER VARCHAR(63);
BEGIN
  IF (OLD_ID IS NOT NULL) THEN
    IF (OWNER_OF(WORK_KIND, OLD_ID) IS DISTINCT FROM CURRENT_USER AND NOT MAY_CHANGE_ALL()) THEN
      EXCEPTION E_WORK_ROW_OF_ANOTHER_USER;
  IF (NEW_ID IS NOT NULL AND NEW_ID IS DISTINCT FROM OLD_ID) THEN
  BEGIN
    OWNER = OWNER_OF(WORK_KIND, NEW_ID);
    IF (OWNER IS NULL AND CLAIMS = 1) THEN
    BEGIN
      IF (WORK_KIND = 'T') THEN
        DELETE FROM SY_ATH_WORK_OWNERS O
         WHERE O.WORK_KIND = 'T' AND O.OWNER_USER = CURRENT_USER
           AND NOT EXISTS (SELECT 1 FROM SY_TEMP_DATA D WHERE D.TEMPDATAID = O.WORK_ID);
      ELSE IF (WORK_KIND = 'P') THEN
        DELETE FROM SY_ATH_WORK_OWNERS O
         WHERE O.WORK_KIND = 'P' AND O.OWNER_USER = CURRENT_USER
           AND NOT EXISTS (SELECT 1 FROM SY_RPT_PARAMS P WHERE P.PARAM_USER_ID = O.WORK_ID);
      INSERT INTO SY_ATH_WORK_OWNERS (WORK_KIND, WORK_ID, OWNER_USER) VALUES (:WORK_KIND, :NEW_ID, CURRENT_USER);
    END
    ELSE IF (OWNER IS DISTINCT FROM CURRENT_USER AND NOT MAY_CHANGE_ALL()) THEN
      EXCEPTION E_WORK_ROW_OF_ANOTHER_USER;
  END
END#

CREATE TRIGGER SY_TEMP_DATA_OWNER FOR SY_TEMP_DATA
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('T', OLD.TEMPDATAID, NEW.TEMPDATAID, 1);
END#
CREATE TRIGGER SY_RPT_PARAMS_OWNER FOR SY_RPT_PARAMS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('P', OLD.PARAM_USER_ID, NEW.PARAM_USER_ID, 1);
END#
CREATE TRIGGER VNS_REPORTFILTERS_OWNER FOR VNS_REPORTFILTERS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NEW.FILTER_ID, 1);
END#
CREATE TRIGGER VNS_REPORTFILTERS_OWNER_GONE FOR VNS_REPORTFILTERS
ACTIVE AFTER UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (DELETING OR NEW.FILTER_ID <> OLD.FILTER_ID) THEN
    DELETE FROM SY_ATH_WORK_OWNERS WHERE WORK_KIND = 'F' AND WORK_ID = OLD.FILTER_ID;
END#
-- A filter's parcels belong to the filter's maker; they go with the filter
-- when it is deleted.
CREATE TRIGGER SY_RPT_FILTERS_DETAIL_OWNER FOR SY_RPT_FILTERS_DETAIL
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (NOT DELETING OR EXISTS (SELECT 1 FROM VNS_REPORTFILTERS F WHERE F.FILTER_ID = OLD.FILTER_ID)) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NEW.FILTER_ID, 0);
END#

-- The checks act for every user, look-only ones included.
GRANT SELECT, INSERT, DELETE ON SY_ATH_WORK_OWNERS TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT SELECT ON SY_TEMP_DATA TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT SELECT ON SY_RPT_PARAMS TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT SELECT ON SY_ATH_USER_CLASSES TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT EXECUTE ON PROCEDURE SY_ATH_WORK_ROW_CHECK TO TRIGGER SY_TEMP_DATA_OWNER#
GRANT EXECUTE ON PROCEDURE SY_ATH_WORK_ROW_CHECK TO TRIGGER SY_RPT_PARAMS_OWNER#
GRANT EXECUTE ON PROCEDURE SY_ATH_WORK_ROW_CHECK TO TRIGGER VNS_REPORTFILTERS_OWNER#
GRANT EXECUTE ON PROCEDURE SY_ATH_WORK_ROW_CHECK TO TRIGGER SY_RPT_FILTERS_DETAIL_OWNER#
GRANT SELECT ON VNS_REPORTFILTERS TO TRIGGER SY_RPT_FILTERS_DETAIL_OWNER#
GRANT DELETE ON SY_ATH_WORK_OWNERS TO TRIGGER VNS_REPORTFILTERS_OWNER_GONE#

-- What a save must change so that every user holds exactly what the rights
-- of his groups give, whoever granted what before (one row a user, object
-- and privilege; PRIVILEGE_BIT: S 1, I 2, U 4, D 8, R 16, X 32, G 64, M 128):
--   step 1, taken away: each privilege a user (but SYSDBA, PUBLIC and the
--     suite's own accounts) holds and his class does not give, from each
--     grantor, a grant option or a privilege on a column included;
--   step 2, given: each privilege a member's class gives and he lacks.
-- What a class gives, by kind of object:
--   kind of object                         R (look-only)  W        A
--   table or view                          SELECT         ALL      ALL
--   security table or view (SY_ATH_)       SELECT         SELECT   ALL
--   session (temporary) or work table      ALL            ALL      ALL
--   event log                              SELECT,INSERT  ALL      ALL
--   procedure, package                     EXECUTE        EXECUTE  EXECUTE
--   security procedure (SY_ATH_)           -              -        EXECUTE
--   generator                              -              USAGE    USAGE
--   generator of a work table or the log   USAGE          USAGE    USAGE
--   exception                              USAGE          USAGE    USAGE
--   the role RDB$ADMIN                     -              -        member
-- With the role the administrators' saves take away what any user granted.
CREATE PROCEDURE SY_ATH_PRIVILEGE_CHANGES
RETURNS (CHANGE_STEP SMALLINT, USER_NAME VARCHAR(63), GRANTOR VARCHAR(63), OBJECT_NAME VARCHAR(63),
         OBJECT_TYPE SMALLINT, FIELD_NAME VARCHAR(63), PRIVILEGE_BIT INTEGER)
AS
  -- Kinds: R a table or view, A a security one, T a temporary table, W a
  -- work table, L the event log, P a procedure, Q a security procedure, K a
  -- package, G a generator (H one that a work table or the log draws from),
  -- E an exception, M the role RDB$ADMIN; '' anything else.
  DECLARE FUNCTION KIND_OF (NAME VARCHAR(63), TYP SMALLINT) RETURNS VARCHAR(1)
  AS
    DECLARE VARIABLE RELATION_TYPE SMALLINT;
  BEGIN
    IF (TYP = 0) THEN
    BEGIN
      RELATION_TYPE = NULL;
      SELECT R.RDB$RELATION_TYPE FROM RDB$RELATIONS R
       WHERE R.RDB$RELATION_NAME = :NAME AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
        INTO :RELATION_TYPE;
      IF (ROW_COUNT = 0) THEN RETURN '';
      IF (RELATION_TYPE IN (4, 5)) THEN RETURN 'T';
      IF (NAME IN ('SY_RPT_PARAMS', 'SY_TEMP_DATA', 'VNS_REPORTFILTERS', 'SY_RPT_FILTERS_DETAIL')) THEN RETURN 'W';
      IF (NAME = 'SY_EVT_ENTRIES') THEN RETURN 'L';
      IF (NAME STARTING WITH 'SY_ATH_') THEN RETURN 'A';
      RETURN 'R';
    END
    RETURN CASE TYP
             WHEN 5 THEN IIF(NAME STARTING WITH 'SY_ATH_', 'Q', 'P')
             WHEN 18 THEN 'K'
             WHEN 14 THEN IIF(UPPER(NAME) IN ('GEN_SY_RPT_PARAM_USER_IDS', 'SY_RPT_PARAMS_IDS', 'SY_TEMP_DATA_ID',
                                              'SY_RPT_FILTERS_ID', 'SY_EVT_ENTRIES_ID'), 'H', 'G')
             WHEN 7 THEN 'E'
             WHEN 13 THEN IIF(NAME = 'RDB$ADMIN', 'M', '')
             ELSE '' END;
  END
  -- The privilege letters a class gives on a kind; '' for no class (the
  -- CASE is trimmed: its literals are padded to the longest).
  DECLARE FUNCTION GIVEN_LETTERS (CLS VARCHAR(1), KIND VARCHAR(1)) RETURNS VARCHAR(5)
  AS
  BEGIN
    RETURN TRIM(CASE WHEN CLS IS NULL THEN ''
                WHEN KIND IN ('T', 'W') THEN 'SIUDR'
                WHEN KIND IN ('R', 'L') AND CLS IN ('A', 'W') THEN 'SIUDR'
                WHEN KIND = 'A' AND CLS = 'A' THEN 'SIUDR'
                WHEN KIND IN ('R', 'A') THEN 'S'
                WHEN KIND = 'L' THEN 'SI'
                WHEN KIND IN ('P', 'K') THEN 'X'
                WHEN KIND = 'Q' AND CLS = 'A' THEN 'X'
                WHEN KIND = 'G' AND CLS IN ('A', 'W') THEN 'G'
                WHEN KIND IN ('H', 'E') THEN 'G'
                WHEN KIND = 'M' AND CLS = 'A' THEN 'M'
                ELSE '' END);
  END
  DECLARE FUNCTION BIT_OF (LETTER VARCHAR(1)) RETURNS INTEGER
  AS
  BEGIN
    RETURN POWER(2, POSITION(LETTER IN 'SIUDRXGM') - 1);
  END
  DECLARE VARIABLE HOLDER CHAR(63);
  DECLARE VARIABLE CLS VARCHAR(1);
  DECLARE VARIABLE LETTER VARCHAR(1);
  DECLARE VARIABLE LETTERS VARCHAR(5);
  DECLARE VARIABLE GRANT_OPTION SMALLINT;
  DECLARE VARIABLE I INTEGER;
BEGIN
  FOR SELECT DISTINCT P.RDB$USER FROM RDB$USER_PRIVILEGES P
       WHERE P.RDB$USER_TYPE = 8
         AND LOWER(TRIM(P.RDB$USER)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')
        INTO :HOLDER DO
  BEGIN
    CLS = (SELECT C.USER_CLASS FROM SY_ATH_USER_CLASSES C WHERE C.USER_NAME = :HOLDER);
    FOR SELECT TRIM(P.RDB$GRANTOR), TRIM(P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE, TRIM(P.RDB$FIELD_NAME),
               P.RDB$PRIVILEGE, COALESCE(P.RDB$GRANT_OPTION, 0)
          FROM RDB$USER_PRIVILEGES P
         WHERE P.RDB$USER = :HOLDER AND P.RDB$USER_TYPE = 8 AND P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18)
          INTO :GRANTOR, :OBJECT_NAME, :OBJECT_TYPE, :FIELD_NAME, :LETTER, :GRANT_OPTION DO
      IF (FIELD_NAME IS NOT NULL OR GRANT_OPTION <> 0
          OR POSITION(LETTER IN GIVEN_LETTERS(CLS, KIND_OF(OBJECT_NAME, OBJECT_TYPE))) = 0) THEN
      BEGIN
        CHANGE_STEP = 1;
        USER_NAME = TRIM(HOLDER);
        PRIVILEGE_BIT = BIT_OF(LETTER);
        SUSPEND;
      END
  END

  CHANGE_STEP = 2;
  GRANTOR = NULL;
  FIELD_NAME = NULL;
  FOR SELECT C.USER_NAME, C.USER_CLASS FROM SY_ATH_USER_CLASSES C INTO :USER_NAME, :CLS DO
    FOR SELECT TRIM(R.RDB$RELATION_NAME), 0 FROM RDB$RELATIONS R WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
        UNION ALL
        SELECT TRIM(P.RDB$PROCEDURE_NAME), 5 FROM RDB$PROCEDURES P
         WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL
        UNION ALL
        SELECT TRIM(K.RDB$PACKAGE_NAME), 18 FROM RDB$PACKAGES K WHERE COALESCE(K.RDB$SYSTEM_FLAG, 0) = 0
        UNION ALL
        SELECT TRIM(G.RDB$GENERATOR_NAME), 14 FROM RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0
        UNION ALL
        SELECT TRIM(E.RDB$EXCEPTION_NAME), 7 FROM RDB$EXCEPTIONS E WHERE COALESCE(E.RDB$SYSTEM_FLAG, 0) = 0
        UNION ALL
        SELECT 'RDB$ADMIN', 13 FROM RDB$DATABASE
        INTO :OBJECT_NAME, :OBJECT_TYPE DO
    BEGIN
      LETTERS = GIVEN_LETTERS(CLS, KIND_OF(OBJECT_NAME, OBJECT_TYPE));
      I = 1;
      WHILE (I <= CHAR_LENGTH(LETTERS)) DO
      BEGIN
        LETTER = SUBSTRING(LETTERS FROM I FOR 1);
        IF (NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P
                         WHERE P.RDB$USER = :USER_NAME AND P.RDB$RELATION_NAME = :OBJECT_NAME
                           AND P.RDB$OBJECT_TYPE = :OBJECT_TYPE AND P.RDB$PRIVILEGE = :LETTER
                           AND P.RDB$USER_TYPE = 8 AND P.RDB$FIELD_NAME IS NULL
                           AND COALESCE(P.RDB$GRANT_OPTION, 0) = 0)) THEN
        BEGIN
          PRIVILEGE_BIT = BIT_OF(LETTER);
          SUSPEND;
        END
        I = I + 1;
      END
    END
END#

-- The statements of the changes, one per row, those of step 1 first, all
-- to run in one transaction. Taking away what another user granted needs
-- SYSDBA, the database's owner or the role RDB$ADMIN; nobody is given a
-- grant option. Names are quoted, so that a code cannot change the
-- statement.
CREATE OR ALTER VIEW SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) AS
WITH
  PER_USER AS (
    SELECT CHANGE_STEP, GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, USER_NAME,
           SUM(DISTINCT PRIVILEGE_BIT) AS PRIVILEGES
      FROM SY_ATH_PRIVILEGE_CHANGES
     GROUP BY 1, 2, 3, 4, 5, 6),
  GROUPED AS (
    SELECT CHANGE_STEP, GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, PRIVILEGES,
           LIST('USER "' || REPLACE(USER_NAME, '"', '""') || '"', ', ') AS GRANTEES
      FROM PER_USER
     GROUP BY 1, 2, 3, 4, 5, 6)
SELECT TRIM(IIF(CHANGE_STEP = 1, 'REVOKE', 'GRANT')) || ' '
       || CASE OBJECT_TYPE
            WHEN 0 THEN SUBSTRING(TRIM(IIF(BIN_AND(PRIVILEGES, 1) <> 0, ', SELECT', ''))
                                  || TRIM(IIF(BIN_AND(PRIVILEGES, 2) <> 0, ', INSERT', ''))
                                  || TRIM(IIF(BIN_AND(PRIVILEGES, 4) <> 0, ', UPDATE', ''))
                                  || TRIM(IIF(BIN_AND(PRIVILEGES, 8) <> 0, ', DELETE', ''))
                                  || TRIM(IIF(BIN_AND(PRIVILEGES, 16) <> 0, ', REFERENCES', '')) FROM 3)
                        || COALESCE(' ("' || REPLACE(FIELD_NAME, '"', '""') || '")', '') || ' ON '
            WHEN 5 THEN 'EXECUTE ON PROCEDURE '
            WHEN 15 THEN 'EXECUTE ON FUNCTION '
            WHEN 18 THEN 'EXECUTE ON PACKAGE '
            WHEN 14 THEN 'USAGE ON SEQUENCE '
            WHEN 7 THEN 'USAGE ON EXCEPTION '
            ELSE '' END
       || '"' || REPLACE(OBJECT_NAME, '"', '""') || '"'
       || ' ' || TRIM(IIF(CHANGE_STEP = 1, 'FROM', 'TO')) || ' ' || GRANTEES
       || COALESCE(' GRANTED BY USER "' || REPLACE(GRANTOR, '"', '""') || '"', '')
  FROM GROUPED
 ORDER BY CHANGE_STEP#
