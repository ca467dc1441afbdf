-- A workstation that takes an e-payment batch writes its name on the
-- batch's claim row and commits it, then holds the row locked until the
-- batch is posted or released: another workstation meets the lock and can
-- read who holds the batch. A claim whose workstation has gone holds no lock.
ALTER TABLE EPAYMENTBATCH_CLAIMS ADD WORKSTATION VARCHAR(255)#
ALTER TABLE EPAYMENTBATCH_CLAIMS ADD ATTACHMENTID BIGINT#
-- The holding program's process on its workstation: a program on the same
-- computer whose holder has ended waits for the engine to drop its locks.
ALTER TABLE EPAYMENTBATCH_CLAIMS ADD PROCESSID INTEGER#

CREATE EXCEPTION E_BATCH_HELD 'The e-payment batch is held at another workstation until it is posted or released there.'#

-- What loads before this script wrote on the lines of batches never posted
-- (a load closed or killed before its posting) is taken back: a line reads
-- as paid only once its receipt is written.
UPDATE EPAYMENTS E SET AFTERSTATUS = '', COMMENT_PAYMENT = '', TAXPAID = 0, AFTERDUE = BEFOREDUE, OVERAGE = 0,
    UNDERAGE = 0
  WHERE COALESCE(E.AFTERSTATUS, '') <> ''
    AND NOT EXISTS (SELECT 1 FROM QV_EPAYMENTBATCH B WHERE B.BATCHNBR = E.BATCHNBR AND B.BATCHSTATUS = 'P')
    AND NOT EXISTS (SELECT 1 FROM TAXRECEIPTINFO I JOIN QV_JXTAXRECEIPTS R ON R.TAXRECEIPTID = I.TAXRECEIPTID
                     WHERE I.EPAYMENTRECORDID = E.RECORDID AND R.HASBEENVOIDEDYN = 'N')#
