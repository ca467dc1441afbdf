-- A database whose restore was killed while its mark was pending refuses an
-- open (E_RESTORE_STOPPED) once no run holds the gate: the program undoes the
-- mark (SY_RESTORE_RESUME) only when the database is still what its path
-- names, and is otherwise sent to the alias. While a run holds the gate the
-- words name the run, as before.
CREATE EXCEPTION E_RESTORE_STOPPED
  'A restore of this database stopped while it put another database in its place; log in again through its alias.'#

CREATE OR ALTER PROCEDURE SY_RESTORE_UNDER_WAY
AS
DECLARE HELDAT VARCHAR(255);
DECLARE HELDBY VARCHAR(63);
DECLARE HELDPID INTEGER;
DECLARE HELDATT BIGINT;
DECLARE HELDSINCE TIMESTAMP;
DECLARE ALIASNAME VARCHAR(30);
DECLARE NAMED VARCHAR(500);
DECLARE PENDING VARCHAR(1000);
BEGIN
  SELECT TRIM(ALIASNAME), REPLACEDPATH FROM SY_RESTORE_GATE_HOLDER WHERE GATE_ID = 1 INTO :ALIASNAME, :PENDING;
  -- A program that still reaches the file a restore replaced (by its path on
  -- a server, or by the name a restore kept it under) is refused for good.
  IF (EXISTS (SELECT 1 FROM SY_RESTORE_GATE WHERE GATE_ID = 1 AND HOLDER = -1)) THEN
    EXCEPTION E_RESTORE_UNDER_WAY
      'A restore has put another database in the place of this one; log in again through its alias' ||
      COALESCE(' ' || NULLIF(ALIASNAME, ''), '') || '.';
  -- The probe runs in a transaction of its own, undone at once: a caller
  -- cannot hold the gate by it, and it changes nothing.
  BEGIN
    IN AUTONOMOUS TRANSACTION DO
    BEGIN
      UPDATE SY_RESTORE_GATE SET HOLDER = HOLDER WHERE GATE_ID = 1;
      EXCEPTION E_RESTORE_GATE_FREE;
    END
    WHEN EXCEPTION E_RESTORE_GATE_FREE DO
    BEGIN
      IF (PENDING IS NOT NULL) THEN
        EXCEPTION E_RESTORE_STOPPED
          'A restore of this database stopped while it put another database in its place; log in again through ' ||
          'its alias' || COALESCE(' ' || NULLIF(ALIASNAME, ''), '') || '.';
      EXIT;
    END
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

-- Undoes the pending mark of a restore that was killed before it moved, for
-- an open of the path it was marked at (on this computer, of the same file):
-- that path still names this database. Nothing is undone while a run holds
-- the gate, nor once the database is marked for good, nor for another path.
-- The caller commits.
CREATE PROCEDURE SY_RESTORE_RESUME (OPENEDPATH VARCHAR(1000), OPENEDFILE VARCHAR(64))
AS
DECLARE MARKEDPATH VARCHAR(1000);
DECLARE MARKEDFILE VARCHAR(64);
BEGIN
  IF (EXISTS (SELECT 1 FROM SY_RESTORE_GATE WHERE GATE_ID = 1 AND HOLDER = -1)) THEN
    EXIT;
  -- Held by the caller until it ends: a run that takes the gate meanwhile
  -- finds the mark as the caller leaves it.
  UPDATE SY_RESTORE_GATE SET HOLDER = HOLDER WHERE GATE_ID = 1;
  SELECT REPLACEDPATH, REPLACEDFILE FROM SY_RESTORE_GATE_HOLDER WHERE GATE_ID = 1 INTO :MARKEDPATH, :MARKEDFILE;
  IF (MARKEDPATH = OPENEDPATH AND MARKEDFILE IS NOT DISTINCT FROM NULLIF(OPENEDFILE, '')) THEN
    UPDATE SY_RESTORE_GATE_HOLDER SET REPLACEDPATH = NULL, REPLACEDFILE = NULL WHERE GATE_ID = 1;
  WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
    EXCEPTION E_RESTORE_UNDER_WAY;
END#

GRANT USAGE ON EXCEPTION E_RESTORE_STOPPED TO PROCEDURE SY_RESTORE_UNDER_WAY#
GRANT SELECT, UPDATE ON SY_RESTORE_GATE TO PROCEDURE SY_RESTORE_RESUME#
GRANT SELECT, UPDATE ON SY_RESTORE_GATE_HOLDER TO PROCEDURE SY_RESTORE_RESUME#
GRANT USAGE ON EXCEPTION E_RESTORE_UNDER_WAY TO PROCEDURE SY_RESTORE_RESUME#
GRANT EXECUTE ON PROCEDURE SY_RESTORE_RESUME TO PUBLIC#
