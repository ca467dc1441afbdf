-- The fixed administrators' group with the security administration right,
-- and SYSDBA as its first member.
INSERT INTO SY_ATH_USERS (USER_CODE, FIRST_NAME, LAST_NAME) VALUES ('SYSDBA', 'SYSDBA', 'SYSDBA')#
INSERT INTO SY_ATH_GROUPS (GROUP_CODE, GROUP_NAME) VALUES ('sy_admins', 'Administrators')#
INSERT INTO SY_ATH_RIGHTS (RIGHT_CODE, RIGHT_NAME) VALUES ('sy_admin_auth', 'Security Administration')#
INSERT INTO SY_ATH_GROUPS_RIGHTS (GROUP_CODE, RIGHT_CODE) VALUES ('sy_admins', 'sy_admin_auth')#
INSERT INTO SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) VALUES ('sy_admins', 'SYSDBA')#
