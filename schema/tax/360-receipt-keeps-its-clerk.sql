-- A receipt's LASTEDITUSER and LASTEDITDATE tell who took the money and
-- when: the receipt reports show them as the clerk and select by them. They
-- are stamped when the receipt is written; every later change of the row
-- (the general-ledger export's marks, a void's flag, any other statement)
-- keeps them as they were.
CREATE OR ALTER TRIGGER QV_JXTAXRECEIPTS_BIU FOR QV_JXTAXRECEIPTS
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    NEW.LASTEDITDATE = CURRENT_TIMESTAMP;
    NEW.LASTEDITUSER = LEFT(CURRENT_USER, 30);
  END
  ELSE
  BEGIN
    NEW.LASTEDITDATE = OLD.LASTEDITDATE;
    NEW.LASTEDITUSER = OLD.LASTEDITUSER;
  END
END#
