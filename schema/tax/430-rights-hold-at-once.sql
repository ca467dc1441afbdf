-- Rights hold at once and against every grant.
--
-- The routines that change data and the packages the others need of their
-- own, as the grant run finds them in the routines' texts, for the
-- transaction that grants (see SY_ATH_PRIVILEGE_CHANGES). ROUTINE_TYPE is
-- the engine's: 5 a procedure, 15 a function, 18 a package.
CREATE GLOBAL TEMPORARY TABLE SY_ATH_WRITING_ROUTINES (
  ROUTINE_NAME VARCHAR(63) NOT NULL,
  ROUTINE_TYPE SMALLINT    NOT NULL,
  CONSTRAINT PK_SY_ATH_WRITING_ROUTINES PRIMARY KEY (ROUTINE_NAME, ROUTINE_TYPE)
) ON COMMIT DELETE ROWS#
CREATE GLOBAL TEMPORARY TABLE SY_ATH_ROUTINE_NEEDS (
  ROUTINE_NAME VARCHAR(63) NOT NULL,
  ROUTINE_TYPE SMALLINT    NOT NULL,
  PACKAGE_NAME VARCHAR(63) NOT NULL,
  CONSTRAINT PK_SY_ATH_ROUTINE_NEEDS PRIMARY KEY (ROUTINE_NAME, ROUTINE_TYPE, PACKAGE_NAME)
) ON COMMIT DELETE ROWS#

-- The rights each user held at the last grant run, and when each user last
-- lost one: his attachments numbered up to BEFORE_ATTACHMENT were made
-- before, and may change nothing more. Only the grant run writes them.
CREATE TABLE SY_ATH_RIGHTS_HELD (
  USER_NAME  VARCHAR(63) NOT NULL,
  RIGHT_CODE VARCHAR(30) NOT NULL,
  CONSTRAINT PK_SY_ATH_RIGHTS_HELD PRIMARY KEY (USER_NAME, RIGHT_CODE)
)#
CREATE TABLE SY_ATH_RIGHTS_TAKEN (
  USER_NAME         VARCHAR(63) NOT NULL,
  BEFORE_ATTACHMENT BIGINT      NOT NULL,
  TAKEN_AT          TIMESTAMP   NOT NULL,
  CONSTRAINT PK_SY_ATH_RIGHTS_TAKEN PRIMARY KEY (USER_NAME)
)#
-- The highest attachment made before any user lost a right: a later one
-- needs no look at SY_ATH_RIGHTS_TAKEN. Moved only forward, by the grant run.
CREATE GENERATOR SY_ATH_RIGHTS_TAKEN_MARK#
CREATE EXCEPTION E_RIGHTS_CHANGED
  'Your rights were changed by an administrator: nothing was saved. Log in again to go on with your new rights.'#
CREATE EXCEPTION E_WORK_LIST_KIND 'There is no work list of this kind.'#
-- Ends a transaction of its own that only read, by rolling it back: a
-- commit would run the commit checks again.
CREATE EXCEPTION E_READ_DONE 'Read.'#

-- The session that drew a temporary list or a report's parameters.
ALTER TABLE SY_ATH_WORK_OWNERS ADD OWNER_ATTACHMENT BIGINT#

-- Draws the key of a new work list of the kind (T a temporary list, P a
-- report's parameters, F a saved report filter) and makes it the current
-- session's at once, in a transaction of its own, so that no other user can
-- claim it first. A key that a list already holds (a generator moved back)
-- is passed over. The lists of the user's sessions that are gone and hold
-- no rows are forgotten.
CREATE PROCEDURE SY_WORK_LIST_NEW (WORK_KIND VARCHAR(1))
RETURNS (WORK_ID INTEGER)
AS
BEGIN
  IF (WORK_KIND IS NULL OR WORK_KIND NOT IN ('T', 'P', 'F')) THEN
    EXCEPTION E_WORK_LIST_KIND;
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
    WORK_ID = NULL;
    WHILE (WORK_ID IS NULL) DO
    BEGIN
      WORK_ID = CASE WORK_KIND
                  WHEN 'T' THEN GEN_ID(SY_TEMP_DATA_ID, 1)
                  WHEN 'P' THEN GEN_ID(GEN_SY_RPT_PARAM_USER_IDS, 1)
                  ELSE GEN_ID(SY_RPT_FILTERS_ID, 1) END;
      IF (EXISTS (SELECT 1 FROM SY_ATH_WORK_OWNERS O WHERE O.WORK_KIND = :WORK_KIND AND O.WORK_ID = :WORK_ID)
          OR (WORK_KIND = 'T' AND EXISTS (SELECT 1 FROM SY_TEMP_DATA D WHERE D.TEMPDATAID = :WORK_ID))
          OR (WORK_KIND = 'P' AND EXISTS (SELECT 1 FROM SY_RPT_PARAMS P WHERE P.PARAM_USER_ID = :WORK_ID))
          OR (WORK_KIND = 'F' AND EXISTS (SELECT 1 FROM VNS_REPORTFILTERS F WHERE F.FILTER_ID = :WORK_ID))) THEN
        WORK_ID = NULL;
    END
    IF (WORK_KIND = 'T') THEN
      DELETE FROM SY_ATH_WORK_OWNERS O
       WHERE O.WORK_KIND = 'T' AND O.OWNER_USER = CURRENT_USER
         AND O.OWNER_ATTACHMENT IS DISTINCT FROM CURRENT_CONNECTION
         AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = O.OWNER_ATTACHMENT)
         AND NOT EXISTS (SELECT 1 FROM SY_TEMP_DATA D WHERE D.TEMPDATAID = O.WORK_ID);
    ELSE IF (WORK_KIND = 'P') THEN
      DELETE FROM SY_ATH_WORK_OWNERS O
       WHERE O.WORK_KIND = 'P' AND O.OWNER_USER = CURRENT_USER
         AND O.OWNER_ATTACHMENT IS DISTINCT FROM CURRENT_CONNECTION
         AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = O.OWNER_ATTACHMENT)
         AND NOT EXISTS (SELECT 1 FROM SY_RPT_PARAMS P WHERE P.PARAM_USER_ID = O.WORK_ID);
    INSERT INTO SY_ATH_WORK_OWNERS (WORK_KIND, WORK_ID, OWNER_USER, OWNER_ATTACHMENT)
      VALUES (:WORK_KIND, :WORK_ID, CURRENT_USER, CURRENT_CONNECTION);
  END
  SUSPEND;
END#

-- A row of a list of the kind is changed (OLD_ID the list it leaves, NEW_ID
-- the list it joins; null for an insert or a delete, as the triggers' OLD
-- and NEW are). A user whose rights change data may change every list (and
-- a list nobody drew becomes his when CLAIMS is 1); any other user only the
-- lists he drew: a temporary list or a report's parameters in the session
-- that drew them, a saved filter in any of his. A list is drawn in a
-- transaction of its own: a snapshot older than its drawing reads the
-- owners again in one of its own.
CREATE OR ALTER PROCEDURE SY_ATH_WORK_ROW_CHECK (WORK_KIND VARCHAR(1), OLD_ID INTEGER, NEW_ID INTEGER, CLAIMS SMALLINT)
AS
  DECLARE FUNCTION HOLDS (KIND VARCHAR(1), ID INTEGER) RETURNS BOOLEAN
  AS
    DECLARE VARIABLE HELD BOOLEAN;
  BEGIN
    HELD = EXISTS (SELECT 1 FROM SY_ATH_WORK_OWNERS O
                    WHERE O.WORK_KIND = :KIND AND O.WORK_ID = :ID AND O.OWNER_USER = CURRENT_USER
                      AND (:KIND = 'F' OR O.OWNER_ATTACHMENT = CURRENT_CONNECTION));
    IF (NOT HELD AND RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') THEN
    BEGIN
      IN AUTONOMOUS TRANSACTION DO
      BEGIN
        HELD = EXISTS (SELECT 1 FROM SY_ATH_WORK_OWNERS O
                        WHERE O.WORK_KIND = :KIND AND O.WORK_ID = :ID AND O.OWNER_USER = CURRENT_USER
                          AND (:KIND = 'F' OR O.OWNER_ATTACHMENT = CURRENT_CONNECTION));
        EXCEPTION E_READ_DONE;
      END
      WHEN EXCEPTION E_READ_DONE DO
        HELD = HELD;
    END
    RETURN HELD;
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
BEGIN
  IF (OLD_ID IS NOT NULL) THEN
    IF (NOT HOLDS(WORK_KIND, OLD_ID) AND NOT MAY_CHANGE_ALL()) THEN
      EXCEPTION E_WORK_ROW_OF_ANOTHER_USER;
  IF (NEW_ID IS NOT NULL AND NEW_ID IS DISTINCT FROM OLD_ID AND NOT HOLDS(WORK_KIND, NEW_ID)) THEN
  BEGIN
    IF (NOT MAY_CHANGE_ALL()) THEN
      EXCEPTION E_WORK_ROW_OF_ANOTHER_USER;
    IF (CLAIMS = 1) THEN
      IN AUTONOMOUS TRANSACTION DO
        IF (NOT EXISTS (SELECT 1 FROM SY_ATH_WORK_OWNERS O
                         WHERE O.WORK_KIND = :WORK_KIND AND O.WORK_ID = :NEW_ID)) THEN
          INSERT INTO SY_ATH_WORK_OWNERS (WORK_KIND, WORK_ID, OWNER_USER, OWNER_ATTACHMENT)
            VALUES (:WORK_KIND, :NEW_ID, CURRENT_USER, CURRENT_CONNECTION);
  END
END#

-- Run by the grant run in its transaction, after the privileges: every user
-- who lost a right since the last run may change nothing more through the
-- attachments he holds now (he logs in again to go on with his new rights);
-- the rights held now are kept for the next run. Every open session is told
-- that rights changed, so that it shows its commands anew.
CREATE PROCEDURE SY_ATH_NOTE_RIGHTS_TAKEN
AS
  DECLARE VARIABLE NAME VARCHAR(63);
  DECLARE VARIABLE MARK BIGINT;
  DECLARE VARIABLE SEES_ALL BOOLEAN;
  DECLARE VARIABLE CHANGED BOOLEAN;
BEGIN
  -- The attachments of others are seen by SYSDBA, the owner and the
  -- administrator role; any other runner marks every attachment older than
  -- his own.
  SEES_ALL = CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
          OR EXISTS (SELECT 1 FROM RDB$RELATIONS R
                      WHERE R.RDB$RELATION_NAME = 'RDB$DATABASE' AND TRIM(R.RDB$OWNER_NAME) = CURRENT_USER);
  CHANGED = EXISTS (SELECT 1 FROM SY_ATH_USER_RIGHTS UR
                     WHERE NOT EXISTS (SELECT 1 FROM SY_ATH_RIGHTS_HELD H
                                        WHERE H.USER_NAME = UPPER(TRIM(UR.USER_CODE))
                                          AND H.RIGHT_CODE = LOWER(TRIM(UR.RIGHT_CODE))));
  FOR SELECT DISTINCT H.USER_NAME FROM SY_ATH_RIGHTS_HELD H
       WHERE NOT EXISTS (SELECT 1 FROM SY_ATH_USER_RIGHTS UR
                          WHERE UPPER(TRIM(UR.USER_CODE)) = H.USER_NAME AND LOWER(TRIM(UR.RIGHT_CODE)) = H.RIGHT_CODE)
      INTO :NAME DO
  BEGIN
    CHANGED = TRUE;
    MARK = (SELECT MAX(A.MON$ATTACHMENT_ID) FROM MON$ATTACHMENTS A
             WHERE UPPER(TRIM(A.MON$USER)) = :NAME AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION);
    IF (NOT SEES_ALL AND NAME <> CURRENT_USER) THEN
      MARK = MAXVALUE(COALESCE(MARK, 0), CURRENT_CONNECTION - 1);
    IF (MARK IS NOT NULL) THEN
    BEGIN
      UPDATE OR INSERT INTO SY_ATH_RIGHTS_TAKEN (USER_NAME, BEFORE_ATTACHMENT, TAKEN_AT)
        VALUES (:NAME,
                MAXVALUE(:MARK, COALESCE((SELECT T.BEFORE_ATTACHMENT FROM SY_ATH_RIGHTS_TAKEN T
                                           WHERE T.USER_NAME = :NAME), 0)),
                CURRENT_TIMESTAMP)
        MATCHING (USER_NAME);
      IF (GEN_ID(SY_ATH_RIGHTS_TAKEN_MARK, 0) < MARK) THEN
        MARK = GEN_ID(SY_ATH_RIGHTS_TAKEN_MARK, MARK - GEN_ID(SY_ATH_RIGHTS_TAKEN_MARK, 0));
    END
  END
  DELETE FROM SY_ATH_RIGHTS_HELD;
  INSERT INTO SY_ATH_RIGHTS_HELD (USER_NAME, RIGHT_CODE)
    SELECT DISTINCT UPPER(TRIM(UR.USER_CODE)), LOWER(TRIM(UR.RIGHT_CODE))
      FROM SY_ATH_USER_RIGHTS UR
     WHERE LOWER(TRIM(UR.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator');
  IF (CHANGED) THEN
    POST_EVENT 'sy_ath_rights_changed';
END#

-- A transaction that changed data commits only when the user lost no right
-- since his attachment was made; one that changed nothing always commits.
-- A snapshot may not show the latest loss: it is read again then in a
-- transaction of its own.
-- Made inactive: it acts once its privileges are granted, at the end.
CREATE TRIGGER SY_ATH_RIGHTS_HOLD
INACTIVE ON TRANSACTION COMMIT POSITION 0
AS
  DECLARE VARIABLE BEFORE_ATTACHMENT BIGINT;
  DECLARE VARIABLE CHANGES BIGINT;
BEGIN
  IF (RDB$GET_CONTEXT('SYSTEM', 'READ_ONLY') = 'TRUE'
      OR CURRENT_CONNECTION > GEN_ID(SY_ATH_RIGHTS_TAKEN_MARK, 0)) THEN
    EXIT;
  BEFORE_ATTACHMENT = (SELECT T.BEFORE_ATTACHMENT FROM SY_ATH_RIGHTS_TAKEN T WHERE T.USER_NAME = CURRENT_USER);
  IF (COALESCE(BEFORE_ATTACHMENT, 0) < CURRENT_CONNECTION
      AND RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') THEN
  BEGIN
    IN AUTONOMOUS TRANSACTION DO
    BEGIN
      BEFORE_ATTACHMENT = (SELECT T.BEFORE_ATTACHMENT FROM SY_ATH_RIGHTS_TAKEN T
                            WHERE T.USER_NAME = CURRENT_USER);
      EXCEPTION E_READ_DONE;
    END
    WHEN EXCEPTION E_READ_DONE DO
      BEFORE_ATTACHMENT = BEFORE_ATTACHMENT;
  END
  IF (COALESCE(BEFORE_ATTACHMENT, 0) < CURRENT_CONNECTION) THEN
    EXIT;
  SELECT COALESCE(SUM(R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES), 0)
    FROM MON$TRANSACTIONS T
    JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID
   WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION
    INTO :CHANGES;
  IF (CHANGES > 0) THEN
    EXCEPTION E_RIGHTS_CHANGED;
END#

-- The view is made again below over the changes' new columns.
CREATE OR ALTER VIEW SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) AS
SELECT CAST(NULL AS VARCHAR(10)) FROM RDB$DATABASE WHERE 1 = 0#

-- What a save must change so that every holder of a privilege holds exactly
-- what the design gives, whoever granted what before (one row a holder,
-- object and privilege; USER_TYPE the holder's kind: 8 a user or PUBLIC, 13
-- a role, 5 a procedure, 15 a function, 18 a package, 2 a trigger, 1 a view;
-- PRIVILEGE_BIT: S 1, I 2, U 4, D 8, R 16, X 32, G 64, M 128, C 256, L 512,
-- O 1024):
--   step 1, taken away:
--     from a user (but SYSDBA, the owner and the suite's own accounts): each
--       privilege his class does not give, from each grantor, a grant option,
--       a privilege on a column or of making objects included;
--     from PUBLIC: all but the reads the schema gave (SELECT on its tables
--       and views, EXECUTE on its routines that change nothing);
--     from a role: everything;
--     from a procedure, function, package, trigger or view: all that SYSDBA
--       or the owner did not give to one the schema made, but the packages a
--       routine that changes nothing needs of its own;
--   step 2, given: each privilege a member's class gives and he lacks, and
--     each package a routine needs of its own.
-- Only the schema's objects are given: those SYSDBA or the owner made (the
-- schema scripts run as one of them); an object another user made is given
-- to nobody. What a class gives, by kind of object:
--   kind of object                         R (look-only)  W        A
--   table or view                          SELECT         ALL      ALL
--   security table or view (SY_ATH_)       SELECT         SELECT   ALL
--   the grant run's own tables             -              -        SELECT
--   session (temporary) or work table      ALL            ALL      ALL
--   event log                              SELECT,INSERT  ALL      ALL
--   procedure, package changing nothing    EXECUTE        EXECUTE  EXECUTE
--   procedure, package changing data       -              EXECUTE  EXECUTE
--   security procedure (SY_ATH_)           -              -        EXECUTE
--   generator                              -              USAGE    USAGE
--   exception                              USAGE          USAGE    USAGE
--   the role RDB$ADMIN                     -              -        member
-- The look-only users' work lists take their keys through SY_WORK_LIST_NEW.
-- Which routines change data the grant run finds in their texts and leaves
-- in SY_ATH_WRITING_ROUTINES and SY_ATH_ROUTINE_NEEDS; without them every
-- routine counts as changing nothing.
CREATE OR ALTER PROCEDURE SY_ATH_PRIVILEGE_CHANGES
RETURNS (CHANGE_STEP SMALLINT, USER_NAME VARCHAR(63), GRANTOR VARCHAR(63), OBJECT_NAME VARCHAR(63),
         OBJECT_TYPE SMALLINT, FIELD_NAME VARCHAR(63), PRIVILEGE_BIT INTEGER, USER_TYPE SMALLINT)
AS
  -- Kinds: R a table or view, A a security one, S one of the grant run's
  -- own, T a temporary table, W a work table, L the event log, V a procedure
  -- or package that changes nothing, P one that changes data, Q a security
  -- procedure, F a function, G a generator (S the grant run's), E an
  -- exception, M the role RDB$ADMIN, Y an
  -- object of the engine; '' an object the schema did not make, or anything
  -- else.
  DECLARE FUNCTION KIND_OF (NAME VARCHAR(63), TYP SMALLINT) RETURNS VARCHAR(1)
  AS
    DECLARE VARIABLE RELATION_TYPE SMALLINT;
    DECLARE VARIABLE SYSTEM_FLAG SMALLINT;
    DECLARE VARIABLE OWNER VARCHAR(63);
  BEGIN
    SYSTEM_FLAG = 0;
    OWNER = NULL;
    IF (TYP = 0) THEN
      SELECT R.RDB$RELATION_TYPE, COALESCE(R.RDB$SYSTEM_FLAG, 0), TRIM(R.RDB$OWNER_NAME)
        FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = :NAME
        INTO :RELATION_TYPE, :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 5) THEN
      SELECT COALESCE(P.RDB$SYSTEM_FLAG, 0), TRIM(P.RDB$OWNER_NAME)
        FROM RDB$PROCEDURES P WHERE P.RDB$PROCEDURE_NAME = :NAME AND P.RDB$PACKAGE_NAME IS NULL
        INTO :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 15) THEN
      SELECT COALESCE(F.RDB$SYSTEM_FLAG, 0), TRIM(F.RDB$OWNER_NAME)
        FROM RDB$FUNCTIONS F WHERE F.RDB$FUNCTION_NAME = :NAME AND F.RDB$PACKAGE_NAME IS NULL
        INTO :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 18) THEN
      SELECT COALESCE(K.RDB$SYSTEM_FLAG, 0), TRIM(K.RDB$OWNER_NAME)
        FROM RDB$PACKAGES K WHERE K.RDB$PACKAGE_NAME = :NAME
        INTO :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 14) THEN
      SELECT COALESCE(G.RDB$SYSTEM_FLAG, 0), TRIM(G.RDB$OWNER_NAME)
        FROM RDB$GENERATORS G WHERE G.RDB$GENERATOR_NAME = :NAME
        INTO :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 7) THEN
      SELECT COALESCE(E.RDB$SYSTEM_FLAG, 0), TRIM(E.RDB$OWNER_NAME)
        FROM RDB$EXCEPTIONS E WHERE E.RDB$EXCEPTION_NAME = :NAME
        INTO :SYSTEM_FLAG, :OWNER;
    ELSE IF (TYP = 13) THEN
      RETURN IIF(NAME = 'RDB$ADMIN', 'M', '');
    ELSE
      RETURN '';
    IF (SYSTEM_FLAG <> 0) THEN RETURN 'Y';
    IF (OWNER IS NULL
        OR (OWNER <> 'SYSDBA'
            AND NOT EXISTS (SELECT 1 FROM RDB$RELATIONS D
                             WHERE D.RDB$RELATION_NAME = 'RDB$DATABASE' AND TRIM(D.RDB$OWNER_NAME) = :OWNER))) THEN
      RETURN '';
    IF (TYP = 0) THEN
    BEGIN
      IF (NAME IN ('SY_ATH_RIGHTS_HELD', 'SY_ATH_RIGHTS_TAKEN', 'SY_ATH_WORK_OWNERS')) THEN RETURN 'S';
      IF (RELATION_TYPE IN (4, 5)) THEN RETURN 'T';
      IF (NAME IN ('SY_RPT_PARAMS', 'SY_TEMP_DATA', 'VNS_REPORTFILTERS', 'SY_RPT_FILTERS_DETAIL')) THEN RETURN 'W';
      IF (NAME = 'SY_EVT_ENTRIES') THEN RETURN 'L';
      IF (NAME STARTING WITH 'SY_ATH_') THEN RETURN 'A';
      RETURN 'R';
    END
    IF (TYP IN (5, 18)) THEN
    BEGIN
      IF (TYP = 5 AND NAME STARTING WITH 'SY_ATH_') THEN RETURN 'Q';
      RETURN IIF(EXISTS (SELECT 1 FROM SY_ATH_WRITING_ROUTINES W
                          WHERE W.ROUTINE_NAME = :NAME AND W.ROUTINE_TYPE = :TYP), 'P', 'V');
    END
    IF (TYP = 15) THEN RETURN 'F';
    IF (TYP = 14) THEN
      RETURN IIF(NAME = 'SY_ATH_RIGHTS_TAKEN_MARK', 'S', 'G');
    RETURN 'E';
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
                WHEN KIND = 'S' AND CLS = 'A' THEN 'S'
                WHEN KIND = 'V' THEN 'X'
                WHEN KIND = 'P' AND CLS IN ('A', 'W') THEN 'X'
                WHEN KIND = 'Q' AND CLS = 'A' THEN 'X'
                WHEN KIND = 'G' AND CLS IN ('A', 'W') THEN 'G'
                WHEN KIND = 'E' THEN 'G'
                WHEN KIND = 'M' AND CLS = 'A' THEN 'M'
                ELSE '' END);
  END
  -- Whether PUBLIC may keep the privilege: a read the schema gave.
  DECLARE FUNCTION PUBLIC_KEEPS (KIND VARCHAR(1), LETTER VARCHAR(1), NAME VARCHAR(63), TYP SMALLINT)
    RETURNS BOOLEAN
  AS
  BEGIN
    RETURN (LETTER = 'S' AND KIND IN ('R', 'A', 'L', 'T', 'W'))
        OR (LETTER = 'X' AND KIND IN ('V', 'Q', 'F')
            AND NOT EXISTS (SELECT 1 FROM SY_ATH_WRITING_ROUTINES W
                             WHERE W.ROUTINE_NAME = :NAME AND W.ROUTINE_TYPE = :TYP));
  END
  DECLARE FUNCTION BIT_OF (LETTER VARCHAR(1)) RETURNS INTEGER
  AS
  BEGIN
    RETURN IIF(POSITION(LETTER IN 'SIUDRXGMCLO') = 0, 0, POWER(2, POSITION(LETTER IN 'SIUDRXGMCLO') - 1));
  END
  DECLARE VARIABLE HOLDER CHAR(63);
  DECLARE VARIABLE HOLDER_TYPE SMALLINT;
  DECLARE VARIABLE DB_OWNER VARCHAR(63);
  DECLARE VARIABLE CLS VARCHAR(1);
  DECLARE VARIABLE KIND VARCHAR(1);
  DECLARE VARIABLE LETTER VARCHAR(1);
  DECLARE VARIABLE LETTERS VARCHAR(5);
  DECLARE VARIABLE GRANT_OPTION SMALLINT;
  DECLARE VARIABLE KEEP BOOLEAN;
  DECLARE VARIABLE I INTEGER;
BEGIN
  DB_OWNER = (SELECT TRIM(R.RDB$OWNER_NAME) FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'RDB$DATABASE');

  -- Step 1: users, by their class.
  CHANGE_STEP = 1;
  USER_TYPE = 8;
  FOR SELECT DISTINCT P.RDB$USER FROM RDB$USER_PRIVILEGES P
       WHERE P.RDB$USER_TYPE = 8
         AND LOWER(TRIM(P.RDB$USER)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')
         AND TRIM(P.RDB$USER) IS DISTINCT FROM :DB_OWNER
        INTO :HOLDER DO
  BEGIN
    CLS = (SELECT C.USER_CLASS FROM SY_ATH_USER_CLASSES C WHERE C.USER_NAME = :HOLDER);
    FOR SELECT TRIM(P.RDB$GRANTOR), TRIM(P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE, TRIM(P.RDB$FIELD_NAME),
               P.RDB$PRIVILEGE, COALESCE(P.RDB$GRANT_OPTION, 0)
          FROM RDB$USER_PRIVILEGES P
         WHERE P.RDB$USER = :HOLDER AND P.RDB$USER_TYPE = 8
           AND (P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18) OR P.RDB$OBJECT_TYPE BETWEEN 20 AND 32)
          INTO :GRANTOR, :OBJECT_NAME, :OBJECT_TYPE, :FIELD_NAME, :LETTER, :GRANT_OPTION DO
      IF (BIT_OF(LETTER) <> 0
          AND (FIELD_NAME IS NOT NULL OR GRANT_OPTION <> 0
               OR POSITION(LETTER IN GIVEN_LETTERS(CLS, KIND_OF(OBJECT_NAME, OBJECT_TYPE))) = 0)) THEN
      BEGIN
        USER_NAME = TRIM(HOLDER);
        PRIVILEGE_BIT = BIT_OF(LETTER);
        SUSPEND;
      END
  END

  -- Step 1: PUBLIC keeps the schema's reads; no object of the engine is
  -- touched.
  USER_NAME = 'PUBLIC';
  FOR SELECT TRIM(P.RDB$GRANTOR), TRIM(P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE, TRIM(P.RDB$FIELD_NAME),
             P.RDB$PRIVILEGE, COALESCE(P.RDB$GRANT_OPTION, 0)
        FROM RDB$USER_PRIVILEGES P
       WHERE P.RDB$USER = 'PUBLIC' AND P.RDB$USER_TYPE = 8
         AND (P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18) OR P.RDB$OBJECT_TYPE BETWEEN 20 AND 32)
        INTO :GRANTOR, :OBJECT_NAME, :OBJECT_TYPE, :FIELD_NAME, :LETTER, :GRANT_OPTION DO
  BEGIN
    KIND = KIND_OF(OBJECT_NAME, OBJECT_TYPE);
    IF (KIND <> 'Y' AND BIT_OF(LETTER) <> 0
        AND (FIELD_NAME IS NOT NULL OR GRANT_OPTION <> 0
             OR (GRANTOR IS DISTINCT FROM 'SYSDBA' AND GRANTOR IS DISTINCT FROM DB_OWNER)
             OR NOT PUBLIC_KEEPS(KIND, LETTER, OBJECT_NAME, OBJECT_TYPE))) THEN
    BEGIN
      PRIVILEGE_BIT = BIT_OF(LETTER);
      SUSPEND;
    END
  END

  -- Step 1: roles, and the procedures, functions, packages, triggers and
  -- views that hold privileges.
  FOR SELECT P.RDB$USER, P.RDB$USER_TYPE, TRIM(P.RDB$GRANTOR), TRIM(P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE,
             TRIM(P.RDB$FIELD_NAME), P.RDB$PRIVILEGE, COALESCE(P.RDB$GRANT_OPTION, 0)
        FROM RDB$USER_PRIVILEGES P
       WHERE P.RDB$USER_TYPE IN (1, 2, 5, 13, 15, 18)
         AND (P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18) OR P.RDB$OBJECT_TYPE BETWEEN 20 AND 32)
        INTO :HOLDER, :HOLDER_TYPE, :GRANTOR, :OBJECT_NAME, :OBJECT_TYPE, :FIELD_NAME, :LETTER, :GRANT_OPTION DO
  BEGIN
    IF (HOLDER_TYPE = 13) THEN
      KEEP = FALSE;
    ELSE
      KEEP = GRANT_OPTION = 0
         AND (((GRANTOR = 'SYSDBA' OR GRANTOR = DB_OWNER) AND (HOLDER_TYPE NOT IN (5, 15, 18) OR KIND_OF(TRIM(HOLDER), HOLDER_TYPE) <> ''))
              OR (LETTER = 'X' AND OBJECT_TYPE = 18 AND FIELD_NAME IS NULL
                  AND EXISTS (SELECT 1 FROM SY_ATH_ROUTINE_NEEDS N
                               WHERE N.ROUTINE_NAME = TRIM(:HOLDER) AND N.ROUTINE_TYPE = :HOLDER_TYPE
                                 AND N.PACKAGE_NAME = :OBJECT_NAME)));
    IF (NOT KEEP AND BIT_OF(LETTER) <> 0) THEN
    BEGIN
      USER_NAME = TRIM(HOLDER);
      USER_TYPE = HOLDER_TYPE;
      PRIVILEGE_BIT = BIT_OF(LETTER);
      SUSPEND;
    END
  END

  -- Step 2: what each member's class gives on the schema's objects.
  CHANGE_STEP = 2;
  USER_TYPE = 8;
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

  -- Step 2: the packages a routine that changes nothing needs of its own.
  OBJECT_TYPE = 18;
  PRIVILEGE_BIT = 32;
  FOR SELECT N.ROUTINE_NAME, N.ROUTINE_TYPE, N.PACKAGE_NAME FROM SY_ATH_ROUTINE_NEEDS N
       WHERE NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P
                          WHERE P.RDB$USER = N.ROUTINE_NAME AND P.RDB$USER_TYPE = N.ROUTINE_TYPE
                            AND P.RDB$RELATION_NAME = N.PACKAGE_NAME AND P.RDB$OBJECT_TYPE = 18
                            AND P.RDB$PRIVILEGE = 'X' AND P.RDB$FIELD_NAME IS NULL
                            AND COALESCE(P.RDB$GRANT_OPTION, 0) = 0)
        INTO :USER_NAME, :USER_TYPE, :OBJECT_NAME DO
    SUSPEND;
END#

-- The statements of the changes, one per row, those of step 1 first, all
-- to run in one transaction. Taking away what another user granted needs
-- SYSDBA, the database's owner or the role RDB$ADMIN; nobody is given a
-- grant option. A privilege of making objects is taken one at a time.
-- Names are quoted, so that a code cannot change the statement.
CREATE OR ALTER VIEW SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) AS
WITH
  PER_HOLDER AS (
    SELECT CHANGE_STEP, GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, USER_NAME, USER_TYPE,
           SUM(DISTINCT PRIVILEGE_BIT) AS PRIVILEGES
      FROM SY_ATH_PRIVILEGE_CHANGES
     WHERE OBJECT_TYPE < 20
     GROUP BY 1, 2, 3, 4, 5, 6, 7
    UNION ALL
    SELECT DISTINCT CHANGE_STEP, GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, USER_NAME, USER_TYPE, PRIVILEGE_BIT
      FROM SY_ATH_PRIVILEGE_CHANGES
     WHERE OBJECT_TYPE >= 20),
  GROUPED AS (
    SELECT CHANGE_STEP, GRANTOR, OBJECT_NAME, OBJECT_TYPE, FIELD_NAME, PRIVILEGES,
           LIST(IIF(USER_TYPE = 8 AND USER_NAME = 'PUBLIC', 'PUBLIC',
                    TRIM(CASE USER_TYPE WHEN 13 THEN 'ROLE' WHEN 5 THEN 'PROCEDURE' WHEN 15 THEN 'FUNCTION'
                                        WHEN 18 THEN 'PACKAGE' WHEN 2 THEN 'TRIGGER' WHEN 1 THEN 'VIEW'
                                        ELSE 'USER' END)
                    || ' "' || REPLACE(USER_NAME, '"', '""') || '"'), ', ') AS GRANTEES
      FROM PER_HOLDER
     GROUP BY 1, 2, 3, 4, 5, 6)
SELECT TRIM(IIF(CHANGE_STEP = 1, 'REVOKE', 'GRANT')) || ' '
       || CASE
            WHEN OBJECT_TYPE = 0 THEN
              SUBSTRING(TRIM(IIF(BIN_AND(PRIVILEGES, 1) <> 0, ', SELECT', ''))
                        || TRIM(IIF(BIN_AND(PRIVILEGES, 2) <> 0, ', INSERT', ''))
                        || TRIM(IIF(BIN_AND(PRIVILEGES, 4) <> 0, ', UPDATE', ''))
                        || TRIM(IIF(BIN_AND(PRIVILEGES, 8) <> 0, ', DELETE', ''))
                        || TRIM(IIF(BIN_AND(PRIVILEGES, 16) <> 0, ', REFERENCES', '')) FROM 3)
              || COALESCE(' ("' || REPLACE(FIELD_NAME, '"', '""') || '")', '')
              || ' ON "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 5 THEN 'EXECUTE ON PROCEDURE "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 15 THEN 'EXECUTE ON FUNCTION "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 18 THEN 'EXECUTE ON PACKAGE "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 14 THEN 'USAGE ON SEQUENCE "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 7 THEN 'USAGE ON EXCEPTION "' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 13 THEN '"' || REPLACE(OBJECT_NAME, '"', '""') || '"'
            WHEN OBJECT_TYPE = 20 THEN
              TRIM(CASE PRIVILEGES WHEN 256 THEN 'CREATE' WHEN 512 THEN 'ALTER' ELSE 'DROP' END) || ' DATABASE'
            ELSE
              TRIM(CASE PRIVILEGES WHEN 256 THEN 'CREATE' WHEN 512 THEN 'ALTER ANY' ELSE 'DROP ANY' END) || ' '
              || TRIM(CASE OBJECT_TYPE WHEN 21 THEN 'TABLE' WHEN 22 THEN 'VIEW' WHEN 23 THEN 'PROCEDURE'
                                       WHEN 24 THEN 'FUNCTION' WHEN 25 THEN 'PACKAGE' WHEN 26 THEN 'GENERATOR'
                                       WHEN 27 THEN 'DOMAIN' WHEN 28 THEN 'EXCEPTION' WHEN 29 THEN 'ROLE'
                                       WHEN 30 THEN 'CHARACTER SET' WHEN 31 THEN 'COLLATION'
                                       ELSE 'FILTER' END)
          END
       || ' ' || TRIM(IIF(CHANGE_STEP = 1, 'FROM', 'TO')) || ' ' || GRANTEES
       || COALESCE(' GRANTED BY USER "' || REPLACE(GRANTOR, '"', '""') || '"', '')
  FROM GROUPED
 ORDER BY CHANGE_STEP#

-- What acts for every user acts with privileges of its own.
GRANT USAGE ON SEQUENCE SY_ATH_RIGHTS_TAKEN_MARK TO TRIGGER SY_ATH_RIGHTS_HOLD#
GRANT SELECT ON SY_ATH_RIGHTS_TAKEN TO TRIGGER SY_ATH_RIGHTS_HOLD#
GRANT USAGE ON EXCEPTION E_RIGHTS_CHANGED TO TRIGGER SY_ATH_RIGHTS_HOLD#
GRANT USAGE ON EXCEPTION E_READ_DONE TO TRIGGER SY_ATH_RIGHTS_HOLD#
GRANT USAGE ON EXCEPTION E_READ_DONE TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT SELECT, INSERT, UPDATE, DELETE ON SY_ATH_RIGHTS_HELD TO PROCEDURE SY_ATH_NOTE_RIGHTS_TAKEN#
GRANT SELECT, INSERT, UPDATE, DELETE ON SY_ATH_RIGHTS_TAKEN TO PROCEDURE SY_ATH_NOTE_RIGHTS_TAKEN#
GRANT USAGE ON SEQUENCE SY_ATH_RIGHTS_TAKEN_MARK TO PROCEDURE SY_ATH_NOTE_RIGHTS_TAKEN#
GRANT SELECT ON SY_ATH_USER_RIGHTS TO PROCEDURE SY_ATH_NOTE_RIGHTS_TAKEN#
GRANT USAGE ON SEQUENCE SY_TEMP_DATA_ID TO PROCEDURE SY_WORK_LIST_NEW#
GRANT USAGE ON SEQUENCE GEN_SY_RPT_PARAM_USER_IDS TO PROCEDURE SY_WORK_LIST_NEW#
GRANT USAGE ON SEQUENCE SY_RPT_FILTERS_ID TO PROCEDURE SY_WORK_LIST_NEW#
GRANT SELECT, INSERT, DELETE ON SY_ATH_WORK_OWNERS TO PROCEDURE SY_WORK_LIST_NEW#
GRANT SELECT ON SY_TEMP_DATA TO PROCEDURE SY_WORK_LIST_NEW#
GRANT SELECT ON SY_RPT_PARAMS TO PROCEDURE SY_WORK_LIST_NEW#
GRANT SELECT ON VNS_REPORTFILTERS TO PROCEDURE SY_WORK_LIST_NEW#
GRANT USAGE ON EXCEPTION E_WORK_LIST_KIND TO PROCEDURE SY_WORK_LIST_NEW#
GRANT USAGE ON SEQUENCE SY_RPT_PARAMS_IDS TO TRIGGER SY_RPT_PARAMS_BI#
GRANT USAGE ON SEQUENCE SY_EVT_ENTRIES_ID TO TRIGGER SY_EVT_ENTRIES_BI#
GRANT USAGE ON SEQUENCE SY_RPT_FILTERS_ID TO TRIGGER VNS_REPORTFILTERS_BI#
GRANT USAGE ON SEQUENCE SY_RPT_FILTERS_ID TO PROCEDURE SY_RPT_FILTERS_IU#
GRANT USAGE ON EXCEPTION E_WORK_ROW_OF_ANOTHER_USER TO PROCEDURE SY_ATH_WORK_ROW_CHECK#
GRANT SELECT ON SY_ATH_WORK_OWNERS TO TRIGGER VNS_REPORTFILTERS_OWNER_GONE#
ALTER TRIGGER SY_ATH_RIGHTS_HOLD ACTIVE#
