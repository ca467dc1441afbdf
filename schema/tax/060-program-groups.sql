-- The security groups of the tax office program: its administrators, its
-- public users and its staff. A database where they exist keeps them.
UPDATE OR INSERT INTO SY_ATH_GROUPS (GROUP_CODE, GROUP_NAME) VALUES ('QV_ADMINS', 'QV Administrators') MATCHING (GROUP_CODE)#
UPDATE OR INSERT INTO SY_ATH_GROUPS (GROUP_CODE, GROUP_NAME) VALUES ('QV_PUBLIC', 'QV Public') MATCHING (GROUP_CODE)#
UPDATE OR INSERT INTO SY_ATH_GROUPS (GROUP_CODE, GROUP_NAME) VALUES ('QV_STAFF', 'QV Staff') MATCHING (GROUP_CODE)#
