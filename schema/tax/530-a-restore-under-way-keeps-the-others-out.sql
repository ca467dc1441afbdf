-- While a restore replaces the database, its run holds the one row of
-- SY_RESTORE_GATE changed and uncommitted, from the moment the others are
-- shut out until the restored database stands in its place. Every
-- program's open calls SY_RESTORE_UNDER_WAY in a transaction that does not
-- wait, and is refused while the row is held. The hold is the run's
-- connection's: a killed run's ends with it, and nothing is left shut down.
-- Once the restored database stands in its place, the run marks the row of
-- the database it replaced (HOLDER -1).
CREATE TABLE SY_RESTORE_GATE (
  GATE_ID INTEGER NOT NULL,
  HOLDER  BIGINT,
  CONSTRAINT PK_SY_RESTORE_GATE PRIMARY KEY (GATE_ID),
  CONSTRAINT CK_SY_RESTORE_GATE_ONE CHECK (GATE_ID = 1)
)#

CREATE EXCEPTION E_RESTORE_UNDER_WAY
  'A restore of this database is under way; log in again once it is done.'#

CREATE EXCEPTION E_RESTORE_GATE_FREE 'No restore of this database is under way.'#

CREATE PROCEDURE SY_RESTORE_UNDER_WAY
AS
BEGIN
  -- A program that still reaches the file a restore replaced (the embedded
  -- engine of a process that had it open) is refused for good.
  IF (EXISTS (SELECT 1 FROM SY_RESTORE_GATE WHERE GATE_ID = 1 AND HOLDER = -1)) THEN
    EXCEPTION E_RESTORE_UNDER_WAY
      'A restore has put another database in the place of this one; log in again.';
  -- The probe runs in a transaction of its own, undone at once: a caller
  -- cannot hold the gate by it, and it changes nothing.
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
    UPDATE SY_RESTORE_GATE SET HOLDER = HOLDER WHERE GATE_ID = 1;
    EXCEPTION E_RESTORE_GATE_FREE;
  END
  WHEN EXCEPTION E_RESTORE_GATE_FREE DO
    EXIT;
  WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
    EXCEPTION E_RESTORE_UNDER_WAY;
END#

GRANT SELECT, UPDATE ON SY_RESTORE_GATE TO PROCEDURE SY_RESTORE_UNDER_WAY#
GRANT EXECUTE ON PROCEDURE SY_RESTORE_UNDER_WAY TO PUBLIC#
GRANT USAGE ON EXCEPTION E_RESTORE_UNDER_WAY TO PROCEDURE SY_RESTORE_UNDER_WAY#
GRANT USAGE ON EXCEPTION E_RESTORE_GATE_FREE TO PROCEDURE SY_RESTORE_UNDER_WAY#
