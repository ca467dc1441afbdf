-- The value exemption of a parcel with an active XNPHP levy exemption
-- (nonprofit housing, paid in lieu of taxes). The program refers to it by
-- its key.
UPDATE OR INSERT INTO TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN)
  VALUES (13, 'XNPHP', 'Nonprofit housing (PILT)', 'Y')
  MATCHING (TAXEXEMPTIONID)#
