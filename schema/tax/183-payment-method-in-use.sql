-- A payment method that a receipt, a delinquent-tax (WG) receipt or an
-- e-payment agent names cannot be deleted by any road: the money rows would
-- lose their method. A trigger, not a foreign key, so that rows written
-- before with a method of 0 or one since removed still load.
CREATE EXCEPTION E_PAYMENT_METHOD_IN_USE 'The payment method is in use and cannot be deleted.'#

CREATE TRIGGER PAYMENTMETHODS_IN_USE FOR PAYMENTMETHODS
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM QV_JXTAXRECEIPTS R WHERE R.PAYMENTMETHODID = OLD.PAYMENTMETHODID)
      OR EXISTS (SELECT 1 FROM WGTAXRECEIPTS R WHERE R.PAYMENTMETHODID = OLD.PAYMENTMETHODID)) THEN
    EXCEPTION E_PAYMENT_METHOD_IN_USE 'Method ' || TRIM(OLD.PAYMENTMETHODCODE) ||
      ' cannot be deleted as it is referenced by existing receipts';
  IF (EXISTS (SELECT 1 FROM EPAYMENTAGENTS A WHERE A.PAYMENTMETHODID = OLD.PAYMENTMETHODID)) THEN
    EXCEPTION E_PAYMENT_METHOD_IN_USE 'Method ' || TRIM(OLD.PAYMENTMETHODCODE) ||
      ' cannot be deleted as it is used by an e-payment agent';
END#
