-- The rights held when the database is updated are the first that the next
-- grant run compares with, to find who lost one.
INSERT INTO SY_ATH_RIGHTS_HELD (USER_NAME, RIGHT_CODE)
SELECT DISTINCT UPPER(TRIM(UR.USER_CODE)), LOWER(TRIM(UR.RIGHT_CODE))
  FROM SY_ATH_USER_RIGHTS UR
 WHERE LOWER(TRIM(UR.USER_CODE)) NOT IN ('sysdba', 'mavrel_metadata', 'public', 'mavrel_operator')#
