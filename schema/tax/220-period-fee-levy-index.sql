-- A period's admin-fee levy (method "A") is looked up whenever a control row
-- is written without one; found by index, not by reading every levy of the
-- period.
CREATE INDEX TAXES_PERIOD_METHOD ON TAXES (TAXPERIOD, CALCULATIONMETHOD)#
