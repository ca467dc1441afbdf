-- The restore that holds SY_RESTORE_GATE writes who it is on the gate's
-- holder row, committed at once on its own: an open refused while the row is
-- held names the workstation, user, process and attachment of the run, so
-- that a hung restore can be ended. Once the restored database stands in its
-- place, the run writes there, with the mark of the database it replaced,
-- the alias to log in through.
CREATE TABLE SY_RESTORE_GATE_HOLDER (
  GATE_ID      INTEGER NOT NULL,
  ATTACHMENTID BIGINT,
  WORKSTATION  VARCHAR(255),
  HOLDERUSER   VARCHAR(63),
  PROCESSID    INTEGER,
  HELDSINCE    TIMESTAMP,
  ALIASNAME    VARCHAR(30),
  CONSTRAINT PK_SY_RESTORE_GATE_HOLDER PRIMARY KEY (GATE_ID),
  CONSTRAINT CK_SY_RESTORE_GATE_HOLDER_ONE CHECK (GATE_ID = 1)
)#
