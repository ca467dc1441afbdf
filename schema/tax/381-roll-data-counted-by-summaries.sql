-- A roll is loaded parcel by parcel from its summaries: levy, legal and
-- contact lines load only with their parcel's summary. "R" counts those
-- summaries, so that an import that would load nothing (only legal lines
-- staged, for example) is said to find no data.
-- "P": staged parcels of the batch; "R": the staged rows a load takes, its
-- summaries; "N": the batch's staged rows are removed.
CREATE OR ALTER PROCEDURE IMP_CLEARBATCHDATA (
  BATCHID INTEGER,
  COUNTREQD VARCHAR(1))
RETURNS (
  RESULTCOUNT INTEGER)
AS
BEGIN
  IF (COUNTREQD IN ('P', 'R')) THEN
    RESULTCOUNT = (SELECT COUNT(*) FROM IMP_TSUM WHERE BATCHID = :BATCHID);
  ELSE IF (COUNTREQD = 'N') THEN
  BEGIN
    DELETE FROM IMP_TDET WHERE BATCHID = :BATCHID;
    RESULTCOUNT = ROW_COUNT;
    DELETE FROM IMP_LEGAL WHERE BATCHID = :BATCHID;
    RESULTCOUNT = RESULTCOUNT + ROW_COUNT;
    DELETE FROM IMP_CONTACT WHERE BATCHID = :BATCHID;
    RESULTCOUNT = RESULTCOUNT + ROW_COUNT;
    DELETE FROM IMP_TSUM WHERE BATCHID = :BATCHID;
    RESULTCOUNT = RESULTCOUNT + ROW_COUNT;
  END
  ELSE
    EXCEPTION E_IMPORT_ROW 'The count wanted must be P, R or N.';
END#
