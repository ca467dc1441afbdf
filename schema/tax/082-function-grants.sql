-- Every user may call the stored functions: they compute from their arguments,
-- and a table one of them reads still needs the caller's own right. The
-- group grants of the security screens cover tables, procedures, packages,
-- generators and exceptions only, so a clerk could not run a query that calls
-- a function. A later script that makes a function grants it the same way.
GRANT EXECUTE ON FUNCTION SUBSTR255 TO PUBLIC#
GRANT EXECUTE ON FUNCTION TAX_BILL_TRANSFERABLE TO PUBLIC#
GRANT EXECUTE ON FUNCTION JX_WEB_DATE TO PUBLIC#
GRANT EXECUTE ON FUNCTION JX_WEB_LIST_KEEPS TO PUBLIC#
GRANT EXECUTE ON FUNCTION JX_WEB_PARCEL_KEPT TO PUBLIC#
