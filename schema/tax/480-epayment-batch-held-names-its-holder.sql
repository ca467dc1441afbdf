-- A refused change names the batch's holder as last committed, after the
-- wait: the holder first read may have let go meanwhile and another taken
-- the batch. What is not known of the holder is left out of the words.
RECREATE PACKAGE BODY TAX_EPAY_CLAIMS AS
BEGIN
  PROCEDURE REFUSE_IF_HELD (BATCHNBR INTEGER)
  AS
  DECLARE HOLDER BIGINT;
  DECLARE CLAIMEDBY VARCHAR(31);
  DECLARE WORKSTATION VARCHAR(255);
  DECLARE NOWBY VARCHAR(31);
  DECLARE NOWAT VARCHAR(255);
  DECLARE NAMED VARCHAR(300);
  BEGIN
    SELECT ATTACHMENTID, CLAIMEDBY, WORKSTATION FROM EPAYMENTBATCH_CLAIMS WHERE BATCHNBR = :BATCHNBR
      INTO :HOLDER, :CLAIMEDBY, :WORKSTATION;
    IF (HOLDER IS NULL OR HOLDER = CURRENT_CONNECTION) THEN
      EXIT;
    BEGIN
      DELETE FROM EPAYMENTBATCH_CLAIMS WHERE BATCHNBR = :BATCHNBR;
      WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE lock_timeout DO
      BEGIN
        HOLDER = NULL;
        SELECT ATTACHMENTID, CLAIMEDBY, WORKSTATION FROM EPAYMENTBATCH_CLAIMS WHERE BATCHNBR = :BATCHNBR
          INTO :HOLDER, :NOWBY, :NOWAT;
        IF (HOLDER IS NOT NULL) THEN
        BEGIN
          CLAIMEDBY = NOWBY;
          WORKSTATION = NOWAT;
        END
        NAMED = COALESCE(', ' || NULLIF(TRIM(WORKSTATION), ''), '') ||
          COALESCE(' (user ' || NULLIF(TRIM(CLAIMEDBY), '') || ')', '');
        EXCEPTION E_BATCH_HELD 'E-payment batch ' || BATCHNBR || ' is held at another workstation' ||
          IIF(NAMED = '', '', NAMED || ',') ||
          ' until it is posted or released there; it cannot be loaded, posted, changed or deleted here meanwhile.';
      END
    END
  END
END#
