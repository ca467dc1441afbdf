-- The former system's levy table keeps a millage rate of six decimals in
-- the nine characters of its field (the configuration file's layout is
-- unchanged), so that 4.512345 is staged as it is, never rounded. The
-- table only holds the lines of a parse, read again by the next one.
ALTER TABLE IMP_QOR2_TAXTABLE ADD MILLAGERATE_EXACT NUMERIC(9,6)#
ALTER TABLE IMP_QOR2_TAXTABLE DROP MILLAGERATE#
ALTER TABLE IMP_QOR2_TAXTABLE ALTER MILLAGERATE_EXACT TO MILLAGERATE#
ALTER TABLE IMP_QOR2_TAXTABLE ALTER MILLAGERATE POSITION 6#
