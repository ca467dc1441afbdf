-- Changes to the property classes reach the cached class lists.
CREATE TRIGGER CLASSES_CHANGED FOR CLASSES
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  POST_EVENT 'vns_chg_clas';
END#
