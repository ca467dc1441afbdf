-- ADD_AGENT gives the agent its row, committed before the import's
-- transaction starts so that the transaction sees it. HOLD takes the row
-- for the caller's transaction (its lock timeout the wait) and names the
-- caller on the holder row; held elsewhere, it is refused naming the
-- holder last written. Both act with the caller's privileges, which the
-- grant run gives to those who change data: a look-only user holds nothing.
CREATE PACKAGE TAX_EPAYMENT_IMPORTS AS
BEGIN
  PROCEDURE ADD_AGENT (AGENTCODE VARCHAR(5));
  PROCEDURE HOLD (AGENTCODE VARCHAR(5), WORKSTATION VARCHAR(255) = NULL, PROCESSID INTEGER = NULL);
END#

RECREATE PACKAGE BODY TAX_EPAYMENT_IMPORTS AS
BEGIN
  PROCEDURE ADD_AGENT (AGENTCODE VARCHAR(5))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM EPAYMENT_IMPORT_AGENTS A WHERE A.AGENTCODE = :AGENTCODE)) THEN
    BEGIN
      INSERT INTO EPAYMENT_IMPORT_AGENTS (AGENTCODE) VALUES (:AGENTCODE);
      WHEN ANY DO
      BEGIN
        -- Another workstation gave it the row meanwhile.
      END
    END
  END

  PROCEDURE HOLD (AGENTCODE VARCHAR(5), WORKSTATION VARCHAR(255), PROCESSID INTEGER)
  AS
  DECLARE HELD VARCHAR(5);
  DECLARE HELDAT VARCHAR(255);
  DECLARE HELDBY VARCHAR(63);
  DECLARE NAMED VARCHAR(340);
  BEGIN
    BEGIN
      SELECT A.AGENTCODE FROM EPAYMENT_IMPORT_AGENTS A WHERE A.AGENTCODE = :AGENTCODE WITH LOCK INTO :HELD;
      WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
      BEGIN
        SELECT H.WORKSTATION, H.HOLDERUSER FROM EPAYMENT_IMPORT_HOLDERS H WHERE H.AGENTCODE = :AGENTCODE
          INTO :HELDAT, :HELDBY;
        NAMED = COALESCE(', ' || NULLIF(TRIM(HELDAT), ''), '') ||
          COALESCE(' (user ' || NULLIF(TRIM(HELDBY), '') || ')', '');
        EXCEPTION E_EPAYMENT_IMPORT_BUSY 'An e-payment file of agent ' || TRIM(AGENTCODE) ||
          ' is being imported at another workstation' || NAMED || '; try again once it is done.';
      END
    END
    IF (HELD IS NULL) THEN
      EXCEPTION E_EPAYMENT_IMPORT_BUSY 'The agent ' || TRIM(AGENTCODE) ||
        ' has no row to hold its imports; try again.';
    BEGIN
      IN AUTONOMOUS TRANSACTION DO
        UPDATE OR INSERT INTO EPAYMENT_IMPORT_HOLDERS (AGENTCODE, ATTACHMENTID, WORKSTATION, HOLDERUSER, PROCESSID,
            HELDSINCE)
          VALUES (:AGENTCODE, CURRENT_CONNECTION, :WORKSTATION, CURRENT_USER, :PROCESSID, CURRENT_TIMESTAMP)
          MATCHING (AGENTCODE);
      WHEN ANY DO
      BEGIN
      END
    END
  END
END#
