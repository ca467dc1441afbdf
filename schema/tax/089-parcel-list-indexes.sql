-- The parcel list pages by owner name and by property address, each with
-- the parcel number as the last key, in both directions: the first, next
-- and last pages read along these indexes instead of sorting every parcel.
CREATE INDEX PARCELS_OWNER_PARCEL ON PARCELS (OWNERSORTNAME, PARCELNBR)#
CREATE DESCENDING INDEX PARCELS_OWNER_PARCEL_DESC ON PARCELS (OWNERSORTNAME, PARCELNBR)#
CREATE INDEX PARCELS_PROPADDR_PARCEL ON PARCELS (PROPSORTADDR, PARCELNBR)#
CREATE DESCENDING INDEX PARCELS_PROPADDR_PARCEL_DESC ON PARCELS (PROPSORTADDR, PARCELNBR)#
