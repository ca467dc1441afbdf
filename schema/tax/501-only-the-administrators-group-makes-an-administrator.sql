-- The class of a security administrator comes from the right sy_admin_auth
-- by its own code, held through a group by the group's own code (the
-- new-database wizard writes the administrators' group in capitals, its
-- members and rights alike): a right or group coded as theirs but for its
-- case or a blank (which the Security pages show as any other) made whoever
-- held it an administrator of the database. An account is one only when each
-- spelling of it in the groups' members (its case, blanks around it) is
-- among the administrators: a second spelling planted there no longer keeps
-- an account the pages demoted.
CREATE OR ALTER VIEW SY_ATH_USER_CLASSES (USER_NAME, USER_CLASS) AS
WITH
  MEMBERS AS (
    SELECT DISTINCT UPPER(TRIM(GU.USER_CODE)) AS USER_NAME
      FROM SY_ATH_GROUPS_USERS GU
     WHERE LOWER(TRIM(GU.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')),
  HELD AS (
    SELECT UPPER(TRIM(UR.USER_CODE)) AS USER_NAME, LOWER(TRIM(UR.RIGHT_CODE)) AS RIGHT_CODE
      FROM SY_ATH_USER_RIGHTS UR)
SELECT M.USER_NAME,
       CASE WHEN EXISTS (SELECT 1 FROM SY_ATH_GROUPS_USERS GU
                           JOIN SY_ATH_GROUPS_RIGHTS GR ON GR.GROUP_CODE = GU.GROUP_CODE
                          WHERE UPPER(TRIM(GU.USER_CODE)) = M.USER_NAME AND GR.RIGHT_CODE = 'sy_admin_auth')
                 AND NOT EXISTS (SELECT 1 FROM SY_ATH_GROUPS_USERS GU
                                  WHERE UPPER(TRIM(GU.USER_CODE)) = M.USER_NAME
                                    AND NOT EXISTS (SELECT 1 FROM SY_ATH_GROUPS_USERS GA
                                                      JOIN SY_ATH_GROUPS_RIGHTS GR ON GR.GROUP_CODE = GA.GROUP_CODE
                                                     WHERE GA.USER_CODE = GU.USER_CODE
                                                       AND GR.RIGHT_CODE = 'sy_admin_auth'))
            THEN 'A'
            WHEN EXISTS (SELECT 1 FROM HELD H
                          WHERE H.USER_NAME = M.USER_NAME
                            AND H.RIGHT_CODE NOT IN ('qv_public', 'qv_view_reports', 'qv_view_secured_notes',
                                                     'qv_view_secured_images', 'qv_view_payoffcalculator',
                                                     'qv_mpr_print', 'qv_receipt_print', 'qv_tbc_print',
                                                     'qv_name_view_adddtl', 'qv_mtt_calc', 'jx.name_view_secured',
                                                     'sy_admin_auth'))
            THEN 'W'
            ELSE 'R' END
  FROM MEMBERS M#

-- A group of the server's users is named as one when its grants are taken.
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
                                        WHEN 12 THEN 'GROUP'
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
