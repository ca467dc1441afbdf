-- An import of an agent's e-payment file holds the agent's row from its
-- check for a batch already taken to its end: another import of the same
-- agent waits for it, then sees the batch it became, or is refused naming
-- the workstation that holds it. The holder row names that workstation,
-- committed at once on its own while the agent's row stays held.
CREATE EXCEPTION E_EPAYMENT_IMPORT_BUSY
  'An e-payment file of this agent is being imported at another workstation; try again once it is done.'#

CREATE TABLE EPAYMENT_IMPORT_AGENTS (
  AGENTCODE VARCHAR(5) NOT NULL,
  CONSTRAINT PK_EPAYMENT_IMPORT_AGENTS PRIMARY KEY (AGENTCODE)
)#

CREATE TABLE EPAYMENT_IMPORT_HOLDERS (
  AGENTCODE    VARCHAR(5) NOT NULL,
  ATTACHMENTID BIGINT,
  WORKSTATION  VARCHAR(255),
  HOLDERUSER   VARCHAR(63),
  PROCESSID    INTEGER,
  HELDSINCE    TIMESTAMP,
  CONSTRAINT PK_EPAYMENT_IMPORT_HOLDERS PRIMARY KEY (AGENTCODE)
)#
