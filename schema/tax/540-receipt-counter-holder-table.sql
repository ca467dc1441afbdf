-- The posting that takes the receipt counter writes its workstation on the
-- counter's holder row, committed at once on its own: another posting
-- refused because the counter is held names that workstation. The counter
-- itself stays held until the posting ends, so that a number returns to the
-- series when its posting is rolled back.
CREATE TABLE JX_RECEIPTCOUNTER_HOLDER (
  COUNTERID    SMALLINT NOT NULL,
  ATTACHMENTID BIGINT,
  WORKSTATION  VARCHAR(255),
  HOLDERUSER   VARCHAR(63),
  PROCESSID    INTEGER,
  HELDSINCE    TIMESTAMP,
  CONSTRAINT PK_JX_RECEIPTCOUNTER_HOLDER PRIMARY KEY (COUNTERID),
  CONSTRAINT CK_JX_RECEIPTCOUNTER_HOLDER_ONE CHECK (COUNTERID = 1)
)#
