-- A restore marks the database it replaces before the aliases (on a server)
-- or its file's name (on this computer) move to the restored one, so that no
-- moment of the run leaves the old database open while nothing names it.
-- Until the move is done the mark is pending: it holds the path the database
-- was marked at and, on this computer, the file there (device and inode). A
-- run killed before the move leaves the database that the path (and the
-- alias) still names pending; an open through that path undoes the mark. Once
-- the move is done the run marks the gate's row for good (HOLDER -1).
ALTER TABLE SY_RESTORE_GATE_HOLDER ADD REPLACEDPATH VARCHAR(1000)#
ALTER TABLE SY_RESTORE_GATE_HOLDER ADD REPLACEDFILE VARCHAR(64)#
