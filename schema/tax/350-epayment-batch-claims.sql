-- A workstation loading or posting an e-payment batch holds the batch's row
-- here in a transaction it keeps open and never commits: another
-- workstation's claim on the same batch meets the lock and is refused, and
-- the engine lets go of a claim whose workstation has gone.
CREATE TABLE EPAYMENTBATCH_CLAIMS (
  BATCHNBR   INTEGER NOT NULL,
  CLAIMEDBY  VARCHAR(31),
  CLAIMEDAT  TIMESTAMP,
  CONSTRAINT PK_EPAYMENTBATCH_CLAIMS PRIMARY KEY (BATCHNBR)
)#
