-- The receipt series is the database's to keep. The counter, its holder row
-- and the register of the numbers given are written by their procedures and
-- triggers alone, with privileges of their own: no user's group may set the
-- counter back, name another holder, or give a number twice. The event log
-- is appended to, stamped with its writer and time by its insert trigger,
-- and changed by no one.

CREATE EXCEPTION E_RECEIPT_NUMBER_TAKEN 'That receipt number is held by another receipt.'#
CREATE EXCEPTION E_RECEIPT_NUMBER_KEPT 'A receipt keeps the number it was given.'#

-- Every receipt number given, once: a receipt written with a number another
-- holds is refused, on every road. Numbers that receipts already share
-- (written before this register) stay on their receipts as printed; the
-- register holds each for the first of them, so that it is not given again.
CREATE TABLE JX_RECEIPTNUMBERS (
  UIRECEIPTNBR SYSRECEIPTNBR NOT NULL,
  TAXRECEIPTID INTEGER,
  CONSTRAINT PK_JX_RECEIPTNUMBERS PRIMARY KEY (UIRECEIPTNBR)
)#
