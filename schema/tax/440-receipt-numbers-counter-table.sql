-- Receipt numbers are drawn from one counter row inside the transaction that
-- writes the receipt, not from a generator that a rollback cannot return: a
-- posting that is refused, fails or is killed gives its number back, and of
-- two postings at once the second waits for the first's end (its
-- transaction's lock timeout) and takes the next number.
CREATE EXCEPTION E_RECEIPT_NUMBERS_BUSY
  'Receipt numbers are being drawn by a posting at another workstation; try again once it is done.'#

CREATE TABLE JX_RECEIPTCOUNTER (
  COUNTERID       SMALLINT NOT NULL,
  LASTSEQUENCENBR INTEGER  NOT NULL,
  CONSTRAINT PK_JX_RECEIPTCOUNTER PRIMARY KEY (COUNTERID),
  CONSTRAINT CK_JX_RECEIPTCOUNTER_ONE CHECK (COUNTERID = 1)
)#
