-- The found-bill list pages by parcel, the year of the bill's period and the
-- bill. The year came from the period joined in, so no index served that
-- order and each page computed and sorted every bill. The bill now keeps its
-- period's year (set, filled and indexed by the next script, once the column
-- is committed).
ALTER TABLE TAXBILLS ADD PERIODTAXYEAR SMALLINT#
