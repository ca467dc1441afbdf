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

-- A row of list WORK_ID of the kind is changed (OLD_ID the list it leaves,
-- NEW_ID the list it joins; null for an insert or a delete). The current
-- user must have made the lists, unless he may change data; a list nobody
-- made yet becomes his when CLAIMS is 1; claiming one forgets the user's
-- lists of the kind that hold no rows any more (a saved filter is forgotten
-- when it is deleted).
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
  IF (INSERTING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('T', NULL, NEW.TEMPDATAID, 1);
  ELSE IF (UPDATING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('T', OLD.TEMPDATAID, NEW.TEMPDATAID, 1);
  ELSE
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('T', OLD.TEMPDATAID, NULL, 0);
END#
CREATE TRIGGER SY_RPT_PARAMS_OWNER FOR SY_RPT_PARAMS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (INSERTING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('P', NULL, NEW.PARAM_USER_ID, 1);
  ELSE IF (UPDATING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('P', OLD.PARAM_USER_ID, NEW.PARAM_USER_ID, 1);
  ELSE
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('P', OLD.PARAM_USER_ID, NULL, 0);
END#
CREATE TRIGGER VNS_REPORTFILTERS_OWNER FOR VNS_REPORTFILTERS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (INSERTING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', NULL, NEW.FILTER_ID, 1);
  ELSE IF (UPDATING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NEW.FILTER_ID, 1);
  ELSE
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NULL, 0);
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
  IF (INSERTING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', NULL, NEW.FILTER_ID, 0);
  ELSE IF (UPDATING) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NEW.FILTER_ID, 0);
  ELSE IF (EXISTS (SELECT 1 FROM VNS_REPORTFILTERS F WHERE F.FILTER_ID = OLD.FILTER_ID)) THEN
    EXECUTE PROCEDURE SY_ATH_WORK_ROW_CHECK ('F', OLD.FILTER_ID, NULL, 0);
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

-- The privilege statements that make every user hold exactly what the rights
-- of his groups give, whoever granted what before; one per row, in the order
-- they must run, all in one transaction:
--   1. every privilege a user holds (but SYSDBA, PUBLIC and the suite's own
--      accounts) is taken away, naming each grantor;
--   2. the members of the groups are given what their class allows:
--        kind of object                       R (look-only)  W        A
--        table or view                        SELECT         ALL      ALL
--        security table or view (SY_ATH_)     SELECT         SELECT   ALL
--        session (temporary) or work table    ALL            ALL      ALL
--        event log                            SELECT,INSERT  ALL      ALL
--        procedure, package                   EXECUTE        EXECUTE  EXECUTE
--        security procedure (SY_ATH_)         -              -        EXECUTE
--        generator                            -              USAGE    USAGE
--        generator of a work table or the log USAGE          USAGE    USAGE
--        exception                            USAGE          USAGE    USAGE
--      and the administrators the role RDB$ADMIN, with which their saves
--      take away what any user granted. Nobody is given a grant option.
-- Taking away what another user granted needs SYSDBA, the database's owner
-- or the role RDB$ADMIN. Names are quoted, so that a code cannot change the
-- statement.
CREATE OR ALTER VIEW SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) AS
WITH
  HELD AS (
    SELECT REPLACE(TRIM(P.RDB$USER), '"', '""') AS USER_NAME,
           REPLACE(TRIM(P.RDB$GRANTOR), '"', '""') AS GRANTOR,
           REPLACE(TRIM(P.RDB$RELATION_NAME), '"', '""') AS OBJECT_NAME,
           P.RDB$OBJECT_TYPE AS OBJECT_TYPE,
           REPLACE(TRIM(P.RDB$FIELD_NAME), '"', '""') AS FIELD_NAME,
           SUM(DISTINCT CASE P.RDB$PRIVILEGE WHEN 'S' THEN 1 WHEN 'I' THEN 2 WHEN 'U' THEN 4 WHEN 'D' THEN 8
                                             WHEN 'R' THEN 16 ELSE 0 END) AS RELATION_PRIVILEGES
      FROM RDB$USER_PRIVILEGES P
     WHERE P.RDB$USER_TYPE = 8 AND P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18)
       AND LOWER(TRIM(P.RDB$USER)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')
     GROUP BY 1, 2, 3, 4, 5),
  TAKEN AS (
    SELECT GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, RELATION_PRIVILEGES,
           LIST('USER "' || USER_NAME || '"', ', ') AS GRANTEES
      FROM HELD
     GROUP BY 1, 2, 3, 4, 5),
  CLASS_LISTS AS (
    SELECT USER_CLASS, LIST('USER "' || REPLACE(USER_NAME, '"', '""') || '"', ', ') AS GRANTEES
      FROM SY_ATH_USER_CLASSES
     GROUP BY USER_CLASS),
  -- Kinds: R a table or view, A a security one, T a temporary table, W a
  -- work table, L the event log, P a procedure, Q a security procedure, K a
  -- package, G a generator (H one that a work table or the log draws from),
  -- E an exception.
  OBJECTS AS (
    SELECT REPLACE(TRIM(R.RDB$RELATION_NAME), '"', '""') AS OBJECT_NAME,
           CASE WHEN R.RDB$RELATION_TYPE IN (4, 5) THEN 'T'
                WHEN TRIM(R.RDB$RELATION_NAME) IN ('SY_RPT_PARAMS', 'SY_TEMP_DATA', 'VNS_REPORTFILTERS',
                                                   'SY_RPT_FILTERS_DETAIL') THEN 'W'
                WHEN TRIM(R.RDB$RELATION_NAME) = 'SY_EVT_ENTRIES' THEN 'L'
                WHEN R.RDB$RELATION_NAME STARTING WITH 'SY_ATH_' THEN 'A'
                ELSE 'R' END AS OBJECT_KIND
      FROM RDB$RELATIONS R
     WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT REPLACE(TRIM(P.RDB$PROCEDURE_NAME), '"', '""'),
           IIF(P.RDB$PROCEDURE_NAME STARTING WITH 'SY_ATH_', 'Q', 'P')
      FROM RDB$PROCEDURES P
     WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL
    UNION ALL
    SELECT REPLACE(TRIM(K.RDB$PACKAGE_NAME), '"', '""'), 'K'
      FROM RDB$PACKAGES K
     WHERE COALESCE(K.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT REPLACE(TRIM(G.RDB$GENERATOR_NAME), '"', '""'),
           CASE WHEN UPPER(TRIM(G.RDB$GENERATOR_NAME)) IN ('GEN_SY_RPT_PARAM_USER_IDS', 'SY_RPT_PARAMS_IDS',
                                                         'SY_TEMP_DATA_ID', 'SY_RPT_FILTERS_ID', 'SY_EVT_ENTRIES_ID')
                THEN 'H' ELSE 'G' END
      FROM RDB$GENERATORS G
     WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT REPLACE(TRIM(E.RDB$EXCEPTION_NAME), '"', '""'), 'E'
      FROM RDB$EXCEPTIONS E
     WHERE COALESCE(E.RDB$SYSTEM_FLAG, 0) = 0),
  GIVEN AS (
    SELECT O.OBJECT_NAME, O.OBJECT_KIND,
           CASE WHEN O.OBJECT_KIND IN ('T', 'W') THEN 'ALL'
                WHEN O.OBJECT_KIND IN ('R', 'L') AND C.USER_CLASS IN ('A', 'W') THEN 'ALL'
                WHEN O.OBJECT_KIND = 'A' AND C.USER_CLASS = 'A' THEN 'ALL'
                WHEN O.OBJECT_KIND IN ('R', 'A') THEN 'SELECT'
                WHEN O.OBJECT_KIND = 'L' THEN 'SELECT, INSERT'
                WHEN O.OBJECT_KIND IN ('P', 'K') THEN 'EXECUTE'
                WHEN O.OBJECT_KIND = 'Q' AND C.USER_CLASS = 'A' THEN 'EXECUTE'
                WHEN O.OBJECT_KIND = 'G' AND C.USER_CLASS IN ('A', 'W') THEN 'USAGE'
                WHEN O.OBJECT_KIND IN ('H', 'E') THEN 'USAGE'
           END AS PRIVILEGES,
           C.GRANTEES
      FROM CLASS_LISTS C LEFT JOIN OBJECTS O ON 1 = 1),  -- the few class lists outside: each is read once
  LINES (STEP, SQL_LINE) AS (
    SELECT 1, 'REVOKE '
              || CASE T.OBJECT_TYPE
                   WHEN 0 THEN SUBSTRING(
                                IIF(BIN_AND(T.RELATION_PRIVILEGES, 1) <> 0, ', SELECT', '')
                                || IIF(BIN_AND(T.RELATION_PRIVILEGES, 2) <> 0, ', INSERT', '')
                                || IIF(BIN_AND(T.RELATION_PRIVILEGES, 4) <> 0, ', UPDATE', '')
                                || IIF(BIN_AND(T.RELATION_PRIVILEGES, 8) <> 0, ', DELETE', '')
                                || IIF(BIN_AND(T.RELATION_PRIVILEGES, 16) <> 0, ', REFERENCES', '') FROM 3)
                               || COALESCE(' ("' || T.FIELD_NAME || '")', '') || ' ON "' || T.OBJECT_NAME || '"'
                   WHEN 5 THEN 'EXECUTE ON PROCEDURE "' || T.OBJECT_NAME || '"'
                   WHEN 15 THEN 'EXECUTE ON FUNCTION "' || T.OBJECT_NAME || '"'
                   WHEN 18 THEN 'EXECUTE ON PACKAGE "' || T.OBJECT_NAME || '"'
                   WHEN 14 THEN 'USAGE ON SEQUENCE "' || T.OBJECT_NAME || '"'
                   WHEN 7 THEN 'USAGE ON EXCEPTION "' || T.OBJECT_NAME || '"'
                   ELSE '"' || T.OBJECT_NAME || '"'
                 END
              || ' FROM ' || T.GRANTEES || COALESCE(' GRANTED BY USER "' || T.GRANTOR || '"', '')
      FROM TAKEN T
    UNION ALL
    SELECT 2, 'GRANT "RDB$ADMIN" TO ' || C.GRANTEES
      FROM CLASS_LISTS C
     WHERE C.USER_CLASS = 'A'
    UNION ALL
    SELECT 2, 'GRANT ' || G.PRIVILEGES || ' ON '
              || CASE G.OBJECT_KIND
                   WHEN 'P' THEN 'PROCEDURE ' WHEN 'Q' THEN 'PROCEDURE '
                   WHEN 'K' THEN 'PACKAGE '
                   WHEN 'G' THEN 'SEQUENCE ' WHEN 'H' THEN 'SEQUENCE '
                   WHEN 'E' THEN 'EXCEPTION '
                   ELSE '' END
              || '"' || G.OBJECT_NAME || '" TO ' || LIST(G.GRANTEES, ', ')
      FROM GIVEN G
     WHERE G.PRIVILEGES IS NOT NULL
     GROUP BY G.OBJECT_NAME, G.OBJECT_KIND, G.PRIVILEGES)
SELECT SQL_LINE FROM LINES ORDER BY STEP#
