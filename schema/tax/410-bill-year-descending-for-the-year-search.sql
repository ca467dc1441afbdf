-- The bill lists search a year as the range of TAXYEARDSC that holds every
-- period of it: -((year - 1900) * 128 + the period's season letter), so the
-- newest year sorts first and within a year the seasons W, V, S, D. The view
-- gave the plain year there, so a search by year alone found nothing. The
-- bill keeps that value beside its year (set, filled and indexed by the next
-- script, once the column is committed).
ALTER TABLE TAXBILLS ADD PERIODTAXYEARDSC SMALLINT#
