-- A database made before the county name option (or with its row deleted)
-- gets the option back, empty, so the reports' headings can read it; a
-- county name already kept stays as it is.
INSERT INTO QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION, DEFAULTVALUE)
  SELECT 'SYS.DEFAULT_COUNTY_NAME', '', 'Default County Name', '' FROM RDB$DATABASE
   WHERE NOT EXISTS (SELECT 1 FROM QV_SYSOPTIONS WHERE OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME')#
