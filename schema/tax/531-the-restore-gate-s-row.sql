-- The one row a restore under way holds (the table is made by the script
-- before, whose transaction must end before a row goes in).
INSERT INTO SY_RESTORE_GATE (GATE_ID) VALUES (1)#
