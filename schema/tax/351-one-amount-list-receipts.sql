-- The receipts of a pay list paid as one amount (an agent's batch against
-- the batch, a PILT list) name the receipt that holds the list's amount, so
-- that a void reverses the list together.
ALTER TABLE TAXRECEIPTINFO ADD ONEAMOUNTRECEIPTID INTEGER#
CREATE INDEX IX_TAXRECEIPTINFO_ONEAMOUNT ON TAXRECEIPTINFO (ONEAMOUNTRECEIPTID)#
