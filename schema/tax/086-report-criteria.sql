-- What the report search criteria read besides the parcel rows.
--
-- STRING_XLATE names the table or view that holds a logical table of the
-- criteria: "parceldistricts" and "parcelvalues". It answers only names of
-- the schema, so its result may stand in a report's WHERE text.
CREATE EXCEPTION E_STRING_XLATE 'The table name cannot be translated.'#

CREATE OR ALTER PROCEDURE STRING_XLATE (
  NAME_IN VARCHAR(60),
  KEY_IN VARCHAR(60))
RETURNS (
  RESULT VARCHAR(60))
AS
BEGIN
  RESULT = CASE LOWER(TRIM(COALESCE(NAME_IN, '')))
             WHEN 'parceldistricts' THEN 'PARCELDISTRICTS'
             WHEN 'parcelvalues' THEN 'PARCELVALUES'
           END;
  IF (RESULT IS NULL) THEN
    EXCEPTION E_STRING_XLATE 'The table name ' || LEFT(COALESCE(NAME_IN, ''), 60) || ' cannot be translated.';
  SUSPEND;
END#

-- The totals of one tax bill over its levy lines: levies and the admin fee,
-- current and original; no row for a bill that does not exist.
CREATE OR ALTER PROCEDURE JX_TBILL_TOTALOFDETAIL (
  TAXBILLID_IN INTEGER)
RETURNS (
  TAXBILLID INTEGER,
  LEVY_CURRENT NUMERIC(18,4),
  LEVY_ORIGINAL NUMERIC(18,4),
  ADMINFEE_CURRENT NUMERIC(18,4),
  ADMINFEE_ORIGINAL NUMERIC(18,4))
AS
BEGIN
  FOR SELECT TAXBILLID, LEVY_CURRENT, LEVY_ORIGINAL, ADMINFEE_CURRENT, ADMINFEE_ORIGINAL
      FROM JX_TBILL_TOTALS_BYTAXBILLID(:TAXBILLID_IN)
      INTO :TAXBILLID, :LEVY_CURRENT, :LEVY_ORIGINAL, :ADMINFEE_CURRENT, :ADMINFEE_ORIGINAL DO
    SUSPEND;
END#
