-- The privilege statements that follow from the security tables, one per
-- row, in the order they must run. What a user may do in the database
-- follows the rights of the user's groups:
--   * every member of a group may read every table and view, run the
--     procedures and packages, and write the report and event-log work
--     tables (and the session's temporary tables) that looking things up
--     and printing reports fill;
--   * a member whose groups hold a right that changes data (any right but
--     the look-only ones below) may also change every table but the
--     security tables and draw from every generator;
--   * the holders of sy_admin_auth may do everything and grant it.
-- A member who holds only look-only rights loses first whatever an earlier
-- run granted, so that moving a user to a look-only group takes the writes
-- away; so does a user left in no group. A procedure has no privileges of
-- its own: it changes a table only for a caller who may change the table.
-- Names are quoted, so that a code cannot change the statement.
CREATE OR ALTER VIEW SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) AS
WITH
  MEMBERS AS (
    SELECT DISTINCT REPLACE(UPPER(TRIM(GU.USER_CODE)), '"', '""') AS USER_NAME
      FROM SY_ATH_GROUPS_USERS GU
     WHERE LOWER(TRIM(GU.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')),
  HELD AS (
    SELECT REPLACE(UPPER(TRIM(UR.USER_CODE)), '"', '""') AS USER_NAME, LOWER(TRIM(UR.RIGHT_CODE)) AS RIGHT_CODE
      FROM SY_ATH_USER_RIGHTS UR),
  ADMINS AS (
    SELECT DISTINCT M.USER_NAME FROM MEMBERS M
     WHERE EXISTS (SELECT 1 FROM HELD H WHERE H.USER_NAME = M.USER_NAME AND H.RIGHT_CODE = 'sy_admin_auth')),
  WRITERS AS (
    SELECT DISTINCT M.USER_NAME FROM MEMBERS M
     WHERE NOT EXISTS (SELECT 1 FROM ADMINS A WHERE A.USER_NAME = M.USER_NAME)
       AND EXISTS (SELECT 1 FROM HELD H
                    WHERE H.USER_NAME = M.USER_NAME
                      AND H.RIGHT_CODE NOT IN ('qv_public', 'qv_view', 'qv_view_reports', 'qv_view_secured_notes',
                                               'qv_view_secured_images', 'qv_view_payoffcalculator', 'qv_mpr_print',
                                               'qv_receipt_print', 'qv_tbc_print', 'qv_name_view_adddtl',
                                               'qv_mtt_calc', 'jx.name_view_secured'))),
  READERS AS (
    SELECT M.USER_NAME FROM MEMBERS M
     WHERE NOT EXISTS (SELECT 1 FROM ADMINS A WHERE A.USER_NAME = M.USER_NAME)
       AND NOT EXISTS (SELECT 1 FROM WRITERS W WHERE W.USER_NAME = M.USER_NAME)),
  MEMBER_LIST AS (SELECT LIST('USER "' || USER_NAME || '"', ', ') AS GRANTEES FROM MEMBERS),
  ADMIN_LIST AS (SELECT LIST('USER "' || USER_NAME || '"', ', ') AS GRANTEES FROM ADMINS),
  WRITER_LIST AS (SELECT LIST('USER "' || USER_NAME || '"', ', ') AS GRANTEES FROM WRITERS),
  -- Kinds: R a table or view, T a temporary table, W a work table, L the
  -- event log, P a procedure, K a package, G a generator (H one that a work
  -- table or the event log draws from), E an exception.
  OBJECTS AS (
    SELECT TRIM(R.RDB$RELATION_NAME) AS OBJECT_NAME,
           CASE WHEN R.RDB$RELATION_TYPE IN (4, 5) THEN 'T'
                WHEN TRIM(R.RDB$RELATION_NAME) IN ('SY_RPT_PARAMS', 'SY_TEMP_DATA', 'VNS_REPORTFILTERS',
                                                   'SY_RPT_FILTERS_DETAIL') THEN 'W'
                WHEN TRIM(R.RDB$RELATION_NAME) = 'SY_EVT_ENTRIES' THEN 'L'
                ELSE 'R' END AS OBJECT_KIND
      FROM RDB$RELATIONS R
     WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT TRIM(P.RDB$PROCEDURE_NAME), 'P'
      FROM RDB$PROCEDURES P
     WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL
    UNION ALL
    SELECT TRIM(K.RDB$PACKAGE_NAME), 'K'
      FROM RDB$PACKAGES K
     WHERE COALESCE(K.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT TRIM(G.RDB$GENERATOR_NAME),
           CASE WHEN UPPER(TRIM(G.RDB$GENERATOR_NAME)) IN ('GEN_SY_RPT_PARAM_USER_IDS', 'SY_RPT_PARAMS_IDS',
                                                         'SY_TEMP_DATA_ID', 'SY_RPT_FILTERS_ID', 'SY_EVT_ENTRIES_ID')
                THEN 'H' ELSE 'G' END
      FROM RDB$GENERATORS G
     WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0
    UNION ALL
    SELECT TRIM(E.RDB$EXCEPTION_NAME), 'E'
      FROM RDB$EXCEPTIONS E
     WHERE COALESCE(E.RDB$SYSTEM_FLAG, 0) = 0),
  LINES (STEP, SQL_LINE) AS (
    -- Look-only members and users in no group start from nothing.
    SELECT 1, 'REVOKE ALL ON ALL FROM USER "' || R.USER_NAME || '"' FROM READERS R
    UNION ALL
    SELECT 1, 'REVOKE ALL ON ALL FROM USER "' || REPLACE(UPPER(TRIM(U.USER_CODE)), '"', '""') || '"'
      FROM SY_ATH_USERS U
     WHERE LOWER(TRIM(U.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')
       AND NOT EXISTS (SELECT 1 FROM SY_ATH_GROUPS_USERS GU WHERE GU.USER_CODE = U.USER_CODE)
    UNION ALL
    -- Every member: reading, and the work of looking up and printing.
    SELECT 2, CASE O.OBJECT_KIND
                WHEN 'R' THEN 'GRANT SELECT ON "' || O.OBJECT_NAME || '" TO '
                WHEN 'T' THEN 'GRANT ALL ON "' || O.OBJECT_NAME || '" TO '
                WHEN 'W' THEN 'GRANT ALL ON "' || O.OBJECT_NAME || '" TO '
                WHEN 'L' THEN 'GRANT SELECT, INSERT ON "' || O.OBJECT_NAME || '" TO '
                WHEN 'P' THEN 'GRANT EXECUTE ON PROCEDURE "' || O.OBJECT_NAME || '" TO '
                WHEN 'K' THEN 'GRANT EXECUTE ON PACKAGE "' || O.OBJECT_NAME || '" TO '
                WHEN 'H' THEN 'GRANT USAGE ON SEQUENCE "' || O.OBJECT_NAME || '" TO '
                ELSE 'GRANT USAGE ON EXCEPTION "' || O.OBJECT_NAME || '" TO '
              END || L.GRANTEES
      FROM OBJECTS O CROSS JOIN MEMBER_LIST L
     WHERE L.GRANTEES IS NOT NULL AND O.OBJECT_KIND <> 'G'
    UNION ALL
    -- Members who change data: every table but the security tables, every generator.
    SELECT 3, CASE WHEN O.OBJECT_KIND = 'G' THEN 'GRANT USAGE ON SEQUENCE "' || O.OBJECT_NAME || '" TO '
                   ELSE 'GRANT ALL ON "' || O.OBJECT_NAME || '" TO ' END || L.GRANTEES
      FROM OBJECTS O CROSS JOIN WRITER_LIST L
     WHERE L.GRANTEES IS NOT NULL
       AND (O.OBJECT_KIND = 'G' OR (O.OBJECT_KIND IN ('R', 'L') AND O.OBJECT_NAME NOT STARTING WITH 'SY_ATH_'))
    UNION ALL
    SELECT 3, 'REVOKE INSERT, UPDATE, DELETE, REFERENCES ON "' || O.OBJECT_NAME || '" FROM ' || L.GRANTEES
      FROM OBJECTS O CROSS JOIN WRITER_LIST L
     WHERE L.GRANTEES IS NOT NULL AND O.OBJECT_KIND = 'R' AND O.OBJECT_NAME STARTING WITH 'SY_ATH_'
    UNION ALL
    -- Security administrators: everything, with the right to grant it.
    SELECT 4, CASE WHEN O.OBJECT_KIND IN ('R', 'T', 'W', 'L') THEN 'GRANT ALL ON "' || O.OBJECT_NAME || '" TO '
                   WHEN O.OBJECT_KIND = 'P' THEN 'GRANT EXECUTE ON PROCEDURE "' || O.OBJECT_NAME || '" TO '
                   WHEN O.OBJECT_KIND = 'K' THEN 'GRANT EXECUTE ON PACKAGE "' || O.OBJECT_NAME || '" TO '
                   WHEN O.OBJECT_KIND IN ('G', 'H') THEN 'GRANT USAGE ON SEQUENCE "' || O.OBJECT_NAME || '" TO '
                   ELSE 'GRANT USAGE ON EXCEPTION "' || O.OBJECT_NAME || '" TO '
              END || L.GRANTEES || ' WITH GRANT OPTION'
      FROM OBJECTS O CROSS JOIN ADMIN_LIST L
     WHERE L.GRANTEES IS NOT NULL)
SELECT SQL_LINE FROM LINES ORDER BY STEP#
