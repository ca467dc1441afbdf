-- A backup restored is a database made anew: its attachments are numbered
-- from 1 again, so that a user's loss of a right noted before it would
-- refuse his new sessions. Each loss notes when the database it was noted in
-- was made (MON$CREATION_DATE, new at each restore): a loss noted in another
-- life of the database refuses nothing
-- (the next script acts on it, once the column is committed).
ALTER TABLE SY_ATH_RIGHTS_TAKEN ADD DATABASE_MADE TIMESTAMP#
