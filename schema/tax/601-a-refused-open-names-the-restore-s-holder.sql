-- The gate's holder row (the table is made by the script before).
INSERT INTO SY_RESTORE_GATE_HOLDER (GATE_ID) VALUES (1)#

-- A refusal names the holder last written, leaving out what is not known of
-- it. The holder is written only once the gate is taken, so the row names
-- the run that holds it; a refusal comes only while the gate is held. The
-- file a restore replaced names no holder: its restore is over, and the way
-- back is the alias.
CREATE OR ALTER PROCEDURE SY_RESTORE_UNDER_WAY
AS
DECLARE HELDAT VARCHAR(255);
DECLARE HELDBY VARCHAR(63);
DECLARE HELDPID INTEGER;
DECLARE HELDATT BIGINT;
DECLARE HELDSINCE TIMESTAMP;
DECLARE ALIASNAME VARCHAR(30);
DECLARE NAMED VARCHAR(500);
BEGIN
  -- A program that still reaches the file a restore replaced (by its path on
  -- a server before the file is dropped, or the embedded engine of a process
  -- that had it open) is refused for good.
  IF (EXISTS (SELECT 1 FROM SY_RESTORE_GATE WHERE GATE_ID = 1 AND HOLDER = -1)) THEN
  BEGIN
    SELECT TRIM(ALIASNAME) FROM SY_RESTORE_GATE_HOLDER WHERE GATE_ID = 1 INTO :ALIASNAME;
    EXCEPTION E_RESTORE_UNDER_WAY
      'A restore has put another database in the place of this one; log in again through its alias' ||
      COALESCE(' ' || NULLIF(ALIASNAME, ''), '') || '.';
  END
  -- The probe runs in a transaction of its own, undone at once: a caller
  -- cannot hold the gate by it, and it changes nothing.
  BEGIN
    IN AUTONOMOUS TRANSACTION DO
    BEGIN
      UPDATE SY_RESTORE_GATE SET HOLDER = HOLDER WHERE GATE_ID = 1;
      EXCEPTION E_RESTORE_GATE_FREE;
    END
    WHEN EXCEPTION E_RESTORE_GATE_FREE DO
      EXIT;
    WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
    BEGIN
      SELECT TRIM(WORKSTATION), TRIM(HOLDERUSER), PROCESSID, ATTACHMENTID, HELDSINCE
        FROM SY_RESTORE_GATE_HOLDER WHERE GATE_ID = 1
        INTO :HELDAT, :HELDBY, :HELDPID, :HELDATT, :HELDSINCE;
      NAMED = COALESCE(', workstation ' || NULLIF(HELDAT, ''), '') ||
        COALESCE(', user ' || NULLIF(HELDBY, ''), '') ||
        COALESCE(', process ' || HELDPID, '') ||
        COALESCE(', attachment ' || HELDATT, '') ||
        COALESCE(', since ' || SUBSTRING(CAST(HELDSINCE AS VARCHAR(30)) FROM 1 FOR 19), '');
      IF (NAMED <> '') THEN
        NAMED = ' (' || SUBSTRING(NAMED FROM 3) || ')';
      EXCEPTION E_RESTORE_UNDER_WAY
        'A restore of this database is under way' || NAMED || '; log in again once it is done.';
    END
  END
END#

GRANT SELECT ON SY_RESTORE_GATE_HOLDER TO PROCEDURE SY_RESTORE_UNDER_WAY#
