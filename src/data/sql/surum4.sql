/*
  Schema version 4: the consumption figures of an issue never overflow their
  columns, and the issue list reads the newest issues off an index.
*/

CREATE DESCENDING INDEX IX_CIKIS_TARIH_AZALAN ON AKARYAKIT_CIKIS (TARIH);

SET TERM ^ ;

/*
  Consumption figures of one fuel issue, set on every insert and update.

  For a kilometre vehicle (mode 0 or empty, or a plate with no vehicle row):
    LT_KM = litres / kilometres driven (KMFARK)
    KM_LT = kilometres driven / litres
  For an hour vehicle (mode 1):
    LT_SAAT = litres / engine hours worked (FARK_SAAT)
    SAAT_LT = engine hours worked / litres

  A figure is only given when it means something: litres above 0, a distance
  (or hours) above 0, and a known previous reading (ONCEKIKM or ILK_SAAT above
  0; the entry screen puts 0 there for a vehicle's first issue, whose reading
  therefore gives no distance). Figures of the other unit than the vehicle's
  mode, figures of an issue without plate and figures of transfer rows are
  never given. Every figure that cannot be computed is left empty (NULL), so
  it shows blank and no average is pulled towards 0 by it. So is a figure
  too big for its column (a mistyped reading of 999.999.999 km over 0,0001
  litres): storing it would fail every later save of the issue.
*/
CREATE OR ALTER TRIGGER AKARYAKIT_CIKIS_BIU FOR AKARYAKIT_CIKIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE ORAN DOUBLE PRECISION;
    DECLARE VARIABLE SINIR DOUBLE PRECISION = 9E12; -- NUMERIC(18,6) ends a little above
BEGIN
    IF (NEW.ISLEM_YERI IS NULL) THEN
        NEW.ISLEM_YERI = IIF(NEW.TA_ID IS NULL, 0, 1);

    NEW.LT_KM = NULL;
    NEW.KM_LT = NULL;
    NEW.LT_SAAT = NULL;
    NEW.SAAT_LT = NULL;

    IF (NEW.TA_ID IS NOT NULL OR NEW.ISLEM_YERI = 1 OR NEW.ARACPLAKANO IS NULL) THEN
        EXIT;
    IF (NEW.ALINANLITRE IS NULL OR NEW.ALINANLITRE <= 0) THEN
        EXIT;

    MODU = NULL;
    SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
     WHERE A.PLAKANO = NEW.ARACPLAKANO
     ORDER BY A.ID
      INTO :MODU;
    MODU = COALESCE(MODU, 0);

    IF (MODU = 0 AND NEW.ONCEKIKM > 0 AND NEW.KMFARK > 0) THEN
    BEGIN
        ORAN = CAST(NEW.ALINANLITRE AS DOUBLE PRECISION) / NEW.KMFARK;
        IF (ORAN < SINIR) THEN
            NEW.LT_KM = ORAN;
        ORAN = CAST(NEW.KMFARK AS DOUBLE PRECISION) / NEW.ALINANLITRE;
        IF (ORAN < SINIR) THEN
            NEW.KM_LT = ORAN;
    END
    ELSE IF (MODU = 1 AND NEW.ILK_SAAT > 0 AND NEW.FARK_SAAT > 0) THEN
    BEGIN
        ORAN = CAST(NEW.ALINANLITRE AS DOUBLE PRECISION) / NEW.FARK_SAAT;
        IF (ORAN < SINIR) THEN
            NEW.LT_SAAT = ORAN;
        ORAN = CAST(NEW.FARK_SAAT AS DOUBLE PRECISION) / NEW.ALINANLITRE;
        IF (ORAN < SINIR) THEN
            NEW.SAAT_LT = ORAN;
    END
END^

SET TERM ; ^
