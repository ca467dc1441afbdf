-- A user's code is stored as the server names his account: without blanks
-- at its start and in capitals. A code written otherwise (from a server
-- account or by SQL) made the Security pages show one user where the
-- tables held two: a change of his groups failed on the key of the
-- members, and a second spelling kept the groups the pages had taken from
-- him. A spelling beside the user's own goes with its groups (the pages
-- showed his own); of spellings without it, the first becomes his own and
-- keeps its groups.
DELETE FROM SY_ATH_USERS U
 WHERE U.USER_CODE <> UPPER(TRIM(U.USER_CODE))
   AND EXISTS (SELECT 1 FROM SY_ATH_USERS C WHERE C.USER_CODE = UPPER(TRIM(U.USER_CODE)))#
DELETE FROM SY_ATH_USERS U
 WHERE EXISTS (SELECT 1 FROM SY_ATH_USERS O
                WHERE UPPER(TRIM(O.USER_CODE)) = UPPER(TRIM(U.USER_CODE)) AND O.USER_CODE < U.USER_CODE)#
UPDATE SY_ATH_USERS SET USER_CODE = UPPER(TRIM(USER_CODE)) WHERE USER_CODE <> UPPER(TRIM(USER_CODE))#
CREATE TRIGGER SY_ATH_USERS_CODE FOR SY_ATH_USERS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.USER_CODE = UPPER(TRIM(NEW.USER_CODE));
END#
CREATE TRIGGER SY_ATH_GROUPS_USERS_CODE FOR SY_ATH_GROUPS_USERS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.USER_CODE = UPPER(TRIM(NEW.USER_CODE));
END#
