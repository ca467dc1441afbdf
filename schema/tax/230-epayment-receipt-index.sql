-- An e-payment row's receipt is looked up by the row's record id (the batch
-- load, the batch report, the posted receipts, the return file): found by
-- index, not by reading every receipt for each row.
CREATE INDEX TAXRECEIPTINFO_EPAYMENT ON TAXRECEIPTINFO (EPAYMENTRECORDID)#
