-- The tail of EXP-STAT.WEB: one line per tax-unit control row that has a
-- tax roll date. A village's row has no tax unit, and a settlement date may
-- be the empty date (12/30/1899): the unit's field is then empty and the
-- settlement's as well, where before the whole line came out NULL.
CREATE OR ALTER PROCEDURE JX_EXP_TUCWEB
RETURNS (
  TUCLINE VARCHAR(40))
AS
BEGIN
  FOR SELECT 'TUC:' || c.TAXPERIOD || ':' || COALESCE(c.TAXUNIT, '') || ':' || COALESCE(c.VILLAGECODE, '') || ':' ||
             JX_WEB_DATE(c.TAXROLLDATE) || ':' ||
             CASE WHEN c.SETTLEMENTDATE > DATE '1899-12-30' THEN JX_WEB_DATE(c.SETTLEMENTDATE) ELSE '' END
      FROM TAXUNITCONTROL c
      WHERE c.TAXROLLDATE > DATE '1899-12-30'
      ORDER BY c.TAXPERIOD, c.TAXUNIT, c.VILLAGECODE
      INTO :TUCLINE
  DO
    SUSPEND;
END#
