-- The codes of a parcel as the codes union lists them: its districts ("D"
-- and the district code) and its TIF areas ("T" and the area code), one row
-- each, for the district conditions of the report filters.
CREATE OR ALTER VIEW VIEW_PARCELCODES_UNION (
  PARCELNBR, CODETYPE, CODE, TYPEANDCODE
) AS
SELECT
  d.PARCELNBR,
  CAST('D' AS VARCHAR(1)),
  d.DISTRICTCODE,
  CAST('D' || d.DISTRICTCODE AS VARCHAR(7))
FROM PARCELDISTRICTS d
UNION ALL
SELECT
  t.PARCELNBR,
  CAST('T' AS VARCHAR(1)),
  t.TIFACODE,
  CAST('T' || t.TIFACODE AS VARCHAR(7))
FROM PARCELTIFAS t#

-- The same codes for the parcels that have a tax bill: one row per parcel
-- and code however many bills it has, so that a count of a parcel's rows
-- counts its codes.
CREATE OR ALTER VIEW VIEW_TAXBILLCODES_UNION (
  PARCELNBR, CODETYPE, CODE, TYPEANDCODE
) AS
SELECT
  c.PARCELNBR,
  c.CODETYPE,
  c.CODE,
  c.TYPEANDCODE
FROM VIEW_PARCELCODES_UNION c
WHERE EXISTS (SELECT 1 FROM TAXBILLS b WHERE b.PARCELNBR = c.PARCELNBR)#
