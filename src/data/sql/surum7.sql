/*
  Schema version 7: figures no real issue reaches are refused, and a vehicle's
  readings follow the order of time.

  An issue's litres and a litre's price have upper bounds in the general
  settings (AZAMI_LITRE, AZAMI_FIYAT), far above any real issue and far below
  what makes the amount, the pump counter or a report's sum overflow.

  ONCEKI_ELLE marks an issue whose previous reading the user set by hand: the
  database keeps such a reading when an earlier issue of the vehicle changes.

  A vehicle's readings follow the order of time: when an issue comes, goes or
  moves, the issue that follows it gets its previous reading and distance
  again (AKARYAKIT_CIKIS_SIRA), and the current reading of the maintenance
  warnings and the reports is the one of the latest issue, not the highest
  ever. The indexes of the highest readings give way to one index of each
  vehicle's issues in the order of time; the ascending date index, which the
  descending one serves, and the kept stock's key, which nothing reads by, go.

  The reports sum in floating point, and a figure beyond its column is empty:
  no stored row makes one fail. A figure a trigger computes that its column
  cannot hold is refused with E_SINIR_DISI. A transfer from a tanker to itself
  is refused (E_TANKER_KENDINE); those stored before stay.
*/

ALTER TABLE TANIMLAR ADD AZAMI_LITRE NUMERIC(18,4) DEFAULT 100000;
ALTER TABLE TANIMLAR ADD AZAMI_FIYAT NUMERIC(18,4) DEFAULT 10000;
ALTER TABLE AKARYAKIT_CIKIS ADD ONCEKI_ELLE SMALLINT DEFAULT 0;

-- A transfer whose source and target are one tanker.
CREATE EXCEPTION E_TANKER_KENDINE 'Bir tanker kendisine transfer edilemez: kaynak ve hedef tanker aynı. Lütfen başka bir hedef tanker seçiniz.';

-- A figure the database computes that its column cannot hold.
CREATE EXCEPTION E_SINIR_DISI 'Hesaplanan @1 (@2) alanın sınırlarını aşıyor; kayıt yapılmadı. Lütfen girilen rakamları kontrol ediniz.';

-- The next issue of a vehicle, whose previous reading follows a saved issue, is being
-- changed by another user.
CREATE EXCEPTION E_CIKIS_SONRAKI_MESGUL 'Aracın bu çıkıştan sonraki yakıt çıkışı (@1, belge no @2) şu anda başka bir kullanıcı tarafından değiştiriliyor. Onun önceki okuması bu kayda göre yeniden hesaplanamadığından kayıt yapılmadı; lütfen biraz sonra tekrar deneyiniz.';

DROP INDEX IX_CIKIS_PLAKA_KM;
DROP INDEX IX_CIKIS_PLAKA_SAAT;
DROP INDEX IX_CIKIS_PLAKA_TARIH;
DROP INDEX IX_CIKIS_TARIH;
CREATE DESCENDING INDEX IX_CIKIS_PLAKA_ZAMAN ON AKARYAKIT_CIKIS (ARACPLAKANO, TARIH, SAAT, ID);
ALTER TABLE TANKER_STOK DROP CONSTRAINT PK_TANKER_STOK;

SET TERM ^ ;

/*
  Next due reading of a maintenance record:
    SONRAKI_KM_SAAT = KM_SAAT (reading when it came in) + PERIYOD_KM_SAAT.
  Empty when the reading is empty or the period is not above 0: such work is
  not due again at any known reading. A sum beyond the column is refused.
*/
CREATE OR ALTER TRIGGER SERVIS_BIU FOR SERVIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
    DECLARE VARIABLE SONRAKI BIGINT;
BEGIN
    IF (NEW.KM_SAAT IS NOT NULL AND NEW.PERIYOD_KM_SAAT > 0) THEN
    BEGIN
        SONRAKI = CAST(NEW.KM_SAAT AS BIGINT) + NEW.PERIYOD_KM_SAAT;
        IF (SONRAKI > 2147483647) THEN
            EXCEPTION E_SINIR_DISI USING ('sonraki bakım km/saati', SONRAKI);
        NEW.SONRAKI_KM_SAAT = SONRAKI;
    END
    ELSE
        NEW.SONRAKI_KM_SAAT = NULL;
END^

/*
  A transfer moves fuel from one tanker to another: a new or changed transfer
  whose source and target are the same tanker is refused. Such transfers
  stored before this rule stay as they are and can still be deleted.
*/
CREATE OR ALTER TRIGGER TANKER_AKTARIM_BIU FOR TANKER_AKTARIM
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.KAYNAK_TANKER = NEW.HEDEF_TANKER) THEN
        EXCEPTION E_TANKER_KENDINE;
END^

/*
  A purchase (or the incoming row of a transfer) puts its litres into its
  tanker; a change takes the old litres out of the old tanker and puts the new
  ones into the new tanker, a removal takes them out. The date plays no part.
  A change of litres the stock row cannot hold is refused.
*/
CREATE OR ALTER TRIGGER AKARYAKIT_ALIM_STOK FOR AKARYAKIT_ALIM
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE VARIABLE FARK DOUBLE PRECISION;
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.DOKULENTANKER IS NOT DISTINCT FROM OLD.DOKULENTANKER) THEN
        BEGIN
            IF (NEW.ALINANLITRE IS DISTINCT FROM OLD.ALINANLITRE) THEN
            BEGIN
                FARK = CAST(COALESCE(NEW.ALINANLITRE, 0) AS DOUBLE PRECISION)
                       - COALESCE(OLD.ALINANLITRE, 0);
                IF (ABS(FARK) >= 9E14) THEN
                    EXCEPTION E_SINIR_DISI USING ('tanker stok değişimi', FARK);
                EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.DOKULENTANKER,
                    COALESCE(NEW.ALINANLITRE, 0) - COALESCE(OLD.ALINANLITRE, 0), 0);
            END
            EXIT;
        END
    END
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(OLD.DOKULENTANKER, -OLD.ALINANLITRE, 0);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.DOKULENTANKER, NEW.ALINANLITRE, 0);
END^

-- An issue (or the outgoing row of a transfer) the same way, out of its tanker.
CREATE OR ALTER TRIGGER AKARYAKIT_CIKIS_STOK FOR AKARYAKIT_CIKIS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE VARIABLE FARK DOUBLE PRECISION;
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.CIKISYAPILANTANKER IS NOT DISTINCT FROM OLD.CIKISYAPILANTANKER) THEN
        BEGIN
            IF (NEW.ALINANLITRE IS DISTINCT FROM OLD.ALINANLITRE) THEN
            BEGIN
                FARK = CAST(COALESCE(NEW.ALINANLITRE, 0) AS DOUBLE PRECISION)
                       - COALESCE(OLD.ALINANLITRE, 0);
                IF (ABS(FARK) >= 9E14) THEN
                    EXCEPTION E_SINIR_DISI USING ('tanker stok değişimi', FARK);
                EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.CIKISYAPILANTANKER, 0,
                    COALESCE(NEW.ALINANLITRE, 0) - COALESCE(OLD.ALINANLITRE, 0));
            END
            EXIT;
        END
    END
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(OLD.CIKISYAPILANTANKER, 0, -OLD.ALINANLITRE);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.CIKISYAPILANTANKER, 0, NEW.ALINANLITRE);
END^

/*
  A vehicle's readings follow the order of time: the previous reading of an
  issue is the reading of the vehicle's latest issue before it, by date, time
  (an empty time counting as 00:00) and ID, and only issues that hold a
  reading of the vehicle's unit (ARACKM for kilometre vehicles, SON_SAAT for
  hour vehicles) take part.

  SP_CIKIS_SONRAKI recomputes the issue of plate P_PLAKA that follows the
  moment (P_TARIH, P_SAAT, P_ID), the issue P_ID itself left out: its previous
  reading (ONCEKIKM or ILK_SAAT, a whole number, a half going to the even
  neighbour) and its distance (KMFARK = ARACKM - ONCEKIKM, or FARK_SAAT =
  SON_SAAT - ILK_SAAT); its consumption figures follow through its own
  trigger. Both readings are above or at 0, so the distance always fits its
  column. Nothing is written when the figures are already right, and a
  previous reading the user set by hand (ONCEKI_ELLE = 1) is kept. An issue
  without plate or date has no place in time and changes nothing. When
  another user holds that issue, the save stops with E_CIKIS_SONRAKI_MESGUL.
*/
CREATE OR ALTER PROCEDURE SP_CIKIS_SONRAKI (P_PLAKA VARCHAR(100) COLLATE TR_UNICODE, P_TARIH DATE,
                                   P_SAAT TIME, P_ID INTEGER)
AS
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE SAAT TIME;
    DECLARE VARIABLE F_ID INTEGER;
    DECLARE VARIABLE F_TARIH DATE;
    DECLARE VARIABLE F_SAAT TIME;
    DECLARE VARIABLE F_BELGENO VARCHAR(100);
    DECLARE VARIABLE F_OKUMA NUMERIC(18,4);
    DECLARE VARIABLE F_ONCEKI NUMERIC(18,4);
    DECLARE VARIABLE F_FARK NUMERIC(18,4);
    DECLARE VARIABLE F_ELLE SMALLINT;
    DECLARE VARIABLE ONCEKI NUMERIC(18,4);
    DECLARE VARIABLE TAM BIGINT;
BEGIN
    IF (P_PLAKA IS NULL OR P_TARIH IS NULL) THEN
        EXIT;
    MODU = NULL;
    SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
     WHERE A.PLAKANO = :P_PLAKA
     ORDER BY A.ID
      INTO :MODU;
    MODU = COALESCE(MODU, 0);
    IF (MODU NOT IN (0, 1)) THEN
        EXIT;
    SAAT = COALESCE(P_SAAT, TIME '00:00');

    -- The next issue with a reading.
    F_ID = NULL;
    SELECT FIRST 1 C.ID, C.TARIH, COALESCE(C.SAAT, TIME '00:00'), C.BELGENO,
           IIF(:MODU = 1, C.SON_SAAT, C.ARACKM), IIF(:MODU = 1, C.ILK_SAAT, C.ONCEKIKM),
           IIF(:MODU = 1, C.FARK_SAAT, C.KMFARK), C.ONCEKI_ELLE
      FROM AKARYAKIT_CIKIS C
     WHERE C.ARACPLAKANO = :P_PLAKA AND C.TARIH >= :P_TARIH AND C.ID <> :P_ID
       AND COALESCE(C.TA_ID, 0) = 0
       AND IIF(:MODU = 1, C.SON_SAAT, C.ARACKM) IS NOT NULL
       AND (C.TARIH > :P_TARIH OR COALESCE(C.SAAT, TIME '00:00') > :SAAT
            OR (COALESCE(C.SAAT, TIME '00:00') = :SAAT AND C.ID > :P_ID))
     ORDER BY C.TARIH, COALESCE(C.SAAT, TIME '00:00'), C.ID
      INTO :F_ID, :F_TARIH, :F_SAAT, :F_BELGENO, :F_OKUMA, :F_ONCEKI, :F_FARK, :F_ELLE;
    IF (F_ID IS NULL OR F_ELLE = 1) THEN
        EXIT;

    -- Its previous reading: the latest issue with a reading before it, read off the
    -- start of the plate's walk in IX_CIKIS_PLAKA_ZAMAN.
    ONCEKI = NULL;
    SELECT FIRST 1 IIF(:MODU = 1, C.SON_SAAT, C.ARACKM)
      FROM AKARYAKIT_CIKIS C
     WHERE C.ARACPLAKANO = :P_PLAKA AND C.TARIH <= :F_TARIH AND C.ID <> :F_ID
       AND COALESCE(C.TA_ID, 0) = 0
       AND IIF(:MODU = 1, C.SON_SAAT, C.ARACKM) IS NOT NULL
       AND (C.TARIH < :F_TARIH OR COALESCE(C.SAAT, TIME '00:00') < :F_SAAT
            OR (COALESCE(C.SAAT, TIME '00:00') = :F_SAAT AND C.ID < :F_ID))
     ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
      INTO :ONCEKI;
    ONCEKI = COALESCE(ONCEKI, 0);
    TAM = FLOOR(ONCEKI);
    IF (ONCEKI - TAM > 0.5 OR (ONCEKI - TAM = 0.5 AND MOD(TAM, 2) <> 0)) THEN
        TAM = TAM + 1;
    IF (F_ONCEKI IS NOT DISTINCT FROM TAM AND F_FARK IS NOT DISTINCT FROM F_OKUMA - TAM) THEN
        EXIT;

    BEGIN
        IF (MODU = 1) THEN
            UPDATE AKARYAKIT_CIKIS SET ILK_SAAT = :TAM, FARK_SAAT = :F_OKUMA - :TAM
             WHERE ID = :F_ID;
        ELSE
            UPDATE AKARYAKIT_CIKIS SET ONCEKIKM = :TAM, KMFARK = :F_OKUMA - :TAM
             WHERE ID = :F_ID;
        WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK DO
            EXCEPTION E_CIKIS_SONRAKI_MESGUL USING (
                LPAD(EXTRACT(DAY FROM F_TARIH), 2, '0') || '.'
                || LPAD(EXTRACT(MONTH FROM F_TARIH), 2, '0') || '.'
                || EXTRACT(YEAR FROM F_TARIH) || ' ' || SUBSTRING(CAST(F_SAAT AS VARCHAR(13)) FROM 1 FOR 5),
                COALESCE(F_BELGENO, '-'));
    END
END^

/*
  When an issue comes, goes, or changes its plate, date, time or reading, the
  issue of that vehicle that follows it in time gets its previous reading and
  distance recomputed (SP_CIKIS_SONRAKI): at its old place and at its new one.
  Writing the follower's own figures changes neither its place nor its
  reading, so this trigger stops there for it and nothing runs down the
  vehicle's history.
*/
CREATE OR ALTER TRIGGER AKARYAKIT_CIKIS_SIRA FOR AKARYAKIT_CIKIS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.ARACPLAKANO IS NOT DISTINCT FROM OLD.ARACPLAKANO
            AND NEW.TARIH IS NOT DISTINCT FROM OLD.TARIH
            AND NEW.SAAT IS NOT DISTINCT FROM OLD.SAAT) THEN
        BEGIN
            IF (NEW.ARACKM IS DISTINCT FROM OLD.ARACKM
                OR NEW.SON_SAAT IS DISTINCT FROM OLD.SON_SAAT) THEN
                EXECUTE PROCEDURE SP_CIKIS_SONRAKI(NEW.ARACPLAKANO, NEW.TARIH, NEW.SAAT, NEW.ID);
            EXIT;
        END
    END
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE SP_CIKIS_SONRAKI(OLD.ARACPLAKANO, OLD.TARIH, OLD.SAAT, OLD.ID);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE SP_CIKIS_SONRAKI(NEW.ARACPLAKANO, NEW.TARIH, NEW.SAAT, NEW.ID);
END^

/*
  SP_RAPOR1: one vehicle over a period, always one row.

    TOPLAMMIKTAR  all litres issued to the vehicle
    TOPLAMTUTAR   all money of those issues
    TOPLAMKM      kilometres driven: sum of the distances (km vehicles; else 0)
    TOPLAMSAAT    engine hours worked: sum of the hours (hour vehicles; else 0)
    LT_KM         litres per km   = litres with a distance / TOPLAMKM
    KM_LT         km per litre    = TOPLAMKM / litres with a distance
    KMHARCAMA     money per km    = money of issues with a distance / TOPLAMKM
    LT_SAAT       litres per hour = litres with hours / TOPLAMSAAT
    SAAT_LT       hours per litre = TOPLAMSAAT / litres with hours
  Also given, for the other reports:
    ARACPLAKANO     the plate asked for
    ENSONALINANKM   odometer reading of the vehicle's latest issue in the period
                    with a reading above 0, by date, time and ID (km vehicles; else 0)
    SON_SAAT        engine-hour reading of its latest such issue (hour vehicles; else 0)
    SARFIYAT_LITRE  litres of the issues with a distance (or hours)
    SARFIYAT_TUTAR  money of those issues
    ILK_TARIH, SON_TARIH  first and last day with an issue in the period
  A figure that cannot be computed (nothing to divide by) is 0; a vehicle
  without fuel in the period gives a row of zeros. Sums are taken in floating
  point, so no stored row makes them overflow; a figure beyond its column is
  empty (NULL).
*/
CREATE OR ALTER PROCEDURE SP_RAPOR1 (PLAKA VARCHAR(100), P1 DATE, P2 DATE)
RETURNS (
    ARACPLAKANO     VARCHAR(100),
    TOPLAMMIKTAR    NUMERIC(18,4),
    TOPLAMTUTAR     NUMERIC(18,4),
    TOPLAMKM        NUMERIC(18,4),
    KMHARCAMA       NUMERIC(18,6),
    TOPLAMSAAT      INTEGER,
    KM_LT           NUMERIC(18,6),
    LT_KM           NUMERIC(18,6),
    SAAT_LT         NUMERIC(18,6),
    LT_SAAT         NUMERIC(18,6),
    ENSONALINANKM   NUMERIC(18,4),
    SON_SAAT        INTEGER,
    SARFIYAT_LITRE  NUMERIC(18,4),
    SARFIYAT_TUTAR  NUMERIC(18,4),
    ILK_TARIH       DATE,
    SON_TARIH       DATE)
AS
    DECLARE VARIABLE D1 DATE;
    DECLARE VARIABLE D2 DATE;
    DECLARE VARIABLE TUMU SMALLINT;
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE LITRE DOUBLE PRECISION;
    DECLARE VARIABLE TUTAR DOUBLE PRECISION;
    DECLARE VARIABLE KM DOUBLE PRECISION;
    DECLARE VARIABLE KM_LITRE DOUBLE PRECISION;
    DECLARE VARIABLE KM_TUTAR DOUBLE PRECISION;
    DECLARE VARIABLE SAAT DOUBLE PRECISION;
    DECLARE VARIABLE SAAT_LITRE DOUBLE PRECISION;
    DECLARE VARIABLE SAAT_TUTAR DOUBLE PRECISION;
    DECLARE VARIABLE ORAN DOUBLE PRECISION;
    DECLARE VARIABLE EN_KM NUMERIC(18,4);
    DECLARE VARIABLE EN_SAAT INTEGER;
    DECLARE VARIABLE SINIR4 DOUBLE PRECISION = 9E14; -- NUMERIC(18,4) ends a little above
    DECLARE VARIABLE SINIR6 DOUBLE PRECISION = 9E12; -- NUMERIC(18,6)
BEGIN
    ARACPLAKANO = PLAKA;
    SELECT D1, D2, TUMU FROM SP_DONEM(:P1, :P2) INTO :D1, :D2, :TUMU;

    MODU = NULL;
    SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
     WHERE A.PLAKANO = :PLAKA
     ORDER BY A.ID
      INTO :MODU;
    MODU = COALESCE(MODU, 0);

    SELECT COALESCE(SUM(CAST(C.ALINANLITRE AS DOUBLE PRECISION)), 0),
           COALESCE(SUM(CAST(C.TUTARI AS DOUBLE PRECISION)), 0),
           COALESCE(SUM(IIF(C.ONCEKIKM > 0 AND C.KMFARK > 0,
                            CAST(C.KMFARK AS DOUBLE PRECISION), 0)), 0),
           COALESCE(SUM(IIF(C.ONCEKIKM > 0 AND C.KMFARK > 0,
                            CAST(C.ALINANLITRE AS DOUBLE PRECISION), 0)), 0),
           COALESCE(SUM(IIF(C.ONCEKIKM > 0 AND C.KMFARK > 0,
                            CAST(C.TUTARI AS DOUBLE PRECISION), 0)), 0),
           COALESCE(SUM(IIF(C.ILK_SAAT > 0 AND C.FARK_SAAT > 0,
                            CAST(C.FARK_SAAT AS DOUBLE PRECISION), 0)), 0),
           COALESCE(SUM(IIF(C.ILK_SAAT > 0 AND C.FARK_SAAT > 0,
                            CAST(C.ALINANLITRE AS DOUBLE PRECISION), 0)), 0),
           COALESCE(SUM(IIF(C.ILK_SAAT > 0 AND C.FARK_SAAT > 0,
                            CAST(C.TUTARI AS DOUBLE PRECISION), 0)), 0),
           MIN(C.TARIH), MAX(C.TARIH)
      FROM AKARYAKIT_CIKIS C
     WHERE C.ARACPLAKANO = :PLAKA
       AND COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
       AND (C.TARIH BETWEEN :D1 AND :D2 OR (:TUMU = 1 AND C.TARIH IS NULL))
      INTO :LITRE, :TUTAR, :KM, :KM_LITRE, :KM_TUTAR,
           :SAAT, :SAAT_LITRE, :SAAT_TUTAR, :ILK_TARIH, :SON_TARIH;

    -- The latest readings of the period, off the plate's walk in the order of time.
    EN_KM = NULL;
    EN_SAAT = NULL;
    IF (MODU = 0) THEN
        SELECT FIRST 1 C.ARACKM FROM AKARYAKIT_CIKIS C
         WHERE C.ARACPLAKANO = :PLAKA AND C.ARACKM > 0
           AND COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
           AND (C.TARIH BETWEEN :D1 AND :D2 OR (:TUMU = 1 AND C.TARIH IS NULL))
         ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
          INTO :EN_KM;
    ELSE IF (MODU = 1) THEN
        SELECT FIRST 1 C.SON_SAAT FROM AKARYAKIT_CIKIS C
         WHERE C.ARACPLAKANO = :PLAKA AND C.SON_SAAT > 0
           AND COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
           AND (C.TARIH BETWEEN :D1 AND :D2 OR (:TUMU = 1 AND C.TARIH IS NULL))
         ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
          INTO :EN_SAAT;

    TOPLAMMIKTAR = IIF(ABS(LITRE) < SINIR4, LITRE, NULL);
    TOPLAMTUTAR = IIF(ABS(TUTAR) < SINIR4, TUTAR, NULL);

    TOPLAMKM = 0;
    TOPLAMSAAT = 0;
    KMHARCAMA = 0;
    KM_LT = 0;
    LT_KM = 0;
    SAAT_LT = 0;
    LT_SAAT = 0;
    ENSONALINANKM = 0;
    SON_SAAT = 0;
    SARFIYAT_LITRE = 0;
    SARFIYAT_TUTAR = 0;

    IF (MODU = 0) THEN
    BEGIN
        TOPLAMKM = IIF(ABS(KM) < SINIR4, KM, NULL);
        ENSONALINANKM = COALESCE(EN_KM, 0);
        SARFIYAT_LITRE = IIF(ABS(KM_LITRE) < SINIR4, KM_LITRE, NULL);
        SARFIYAT_TUTAR = IIF(ABS(KM_TUTAR) < SINIR4, KM_TUTAR, NULL);
        IF (KM > 0) THEN
        BEGIN
            ORAN = KM_LITRE / KM;
            LT_KM = IIF(ABS(ORAN) < SINIR6, ORAN, NULL);
            ORAN = KM_TUTAR / KM;
            KMHARCAMA = IIF(ABS(ORAN) < SINIR6, ORAN, NULL);
        END
        IF (KM_LITRE > 0) THEN
        BEGIN
            ORAN = KM / KM_LITRE;
            KM_LT = IIF(ABS(ORAN) < SINIR6, ORAN, NULL);
        END
    END
    ELSE IF (MODU = 1) THEN
    BEGIN
        TOPLAMSAAT = IIF(SAAT <= 2147483647, SAAT, NULL);
        SON_SAAT = COALESCE(EN_SAAT, 0);
        SARFIYAT_LITRE = IIF(ABS(SAAT_LITRE) < SINIR4, SAAT_LITRE, NULL);
        SARFIYAT_TUTAR = IIF(ABS(SAAT_TUTAR) < SINIR4, SAAT_TUTAR, NULL);
        IF (SAAT > 0) THEN
        BEGIN
            ORAN = SAAT_LITRE / SAAT;
            LT_SAAT = IIF(ABS(ORAN) < SINIR6, ORAN, NULL);
        END
        IF (SAAT_LITRE > 0) THEN
        BEGIN
            ORAN = SAAT / SAAT_LITRE;
            SAAT_LT = IIF(ABS(ORAN) < SINIR6, ORAN, NULL);
        END
    END
    SUSPEND;
END^

/*
  SP_RAPOR2: kilometre cost report, one row per vehicle that took fuel in the
  period (plates as written on the issues). Figures as in SP_RAPOR1:

    ENSONALINANKM     highest odometer reading in the period
    YAPILANKM         kilometres driven (SP_RAPOR1.TOPLAMKM)
    SON_SAAT          highest engine-hour reading in the period
    TOPLAM_SAAT       engine hours worked (SP_RAPOR1.TOPLAMSAAT)
    ALINANTUTAR       all money of the vehicle's issues
    ALINANLITRE       all litres of the vehicle's issues
    KM_TL             cost of one km = money of issues with a distance / km
    KM_LT, SAAT_LT    km per litre, hours per litre
    ORTALAMALITRE     litres per km
    LT_SAAT           litres per hour
    ARAC_LT_KM        the vehicle's own reference consumption, litres per km
                      (AKARYAKIT_ARACLAR.ORTALAMA_TUKETIM; 0 when not entered)
    FARK              litres saved = ARAC_LT_KM x km driven - litres actually
                      used over that distance; negative when the vehicle used
                      more than its reference
    YAKIT_KAR         money saved = FARK x the average litre price of those
                      issues (their money / their litres)
    SURUCU_KAR_ORANI  the driver's share, percent (AKARYAKIT_ARACLAR.KAR_ORANI)
    SURUCU_PAYI       the driver's share of the saving = YAKIT_KAR x share / 100,
                      only when there is a saving (otherwise 0)
    ORTALAMA_DURUM    1 = below the reference (FARK above 0), 2 = above it
                      (FARK below 0), 0 = on it, or no comparison possible
  The comparison (FARK, YAKIT_KAR, SURUCU_PAYI) needs a kilometre vehicle with
  a distance in the period and a reference above 0; otherwise those are 0.
  Every figure that cannot be computed is 0; one beyond its column is empty
  (NULL).
*/
CREATE OR ALTER PROCEDURE SP_RAPOR2 (P1 DATE, P2 DATE)
RETURNS (
    ARACPLAKANO       VARCHAR(100),
    ENSONALINANKM     NUMERIC(18,4),
    YAPILANKM         NUMERIC(18,4),
    SON_SAAT          INTEGER,
    TOPLAM_SAAT       INTEGER,
    ALINANTUTAR       NUMERIC(18,4),
    ALINANLITRE       NUMERIC(18,4),
    KM_TL             NUMERIC(18,6),
    KM_LT             NUMERIC(18,6),
    ORTALAMALITRE     NUMERIC(18,6),
    SAAT_LT           NUMERIC(18,6),
    LT_SAAT           NUMERIC(18,6),
    ARAC_LT_KM        NUMERIC(18,6),
    FARK              NUMERIC(18,4),
    YAKIT_KAR         NUMERIC(18,4),
    SURUCU_KAR_ORANI  NUMERIC(18,4),
    SURUCU_PAYI       NUMERIC(18,4),
    ORTALAMA_DURUM    SMALLINT)
AS
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE LITRE NUMERIC(18,4);
    DECLARE VARIABLE TUTAR NUMERIC(18,4);
    DECLARE VARIABLE FARK_HAM DOUBLE PRECISION;
    DECLARE VARIABLE KAR DOUBLE PRECISION;
    DECLARE VARIABLE PAY DOUBLE PRECISION;
    DECLARE VARIABLE SINIR4 DOUBLE PRECISION = 9E14; -- NUMERIC(18,4) ends a little above
BEGIN
    FOR SELECT ARACPLAKANO FROM SP_DONEM_ARACLAR(:P1, :P2)
          INTO :ARACPLAKANO
    DO
    BEGIN
        SELECT R.ENSONALINANKM, R.TOPLAMKM, R.SON_SAAT, R.TOPLAMSAAT,
               R.TOPLAMTUTAR, R.TOPLAMMIKTAR, R.KMHARCAMA, R.KM_LT, R.LT_KM,
               R.SAAT_LT, R.LT_SAAT, R.SARFIYAT_LITRE, R.SARFIYAT_TUTAR
          FROM SP_RAPOR1(:ARACPLAKANO, :P1, :P2) R
          INTO :ENSONALINANKM, :YAPILANKM, :SON_SAAT, :TOPLAM_SAAT,
               :ALINANTUTAR, :ALINANLITRE, :KM_TL, :KM_LT, :ORTALAMALITRE,
               :SAAT_LT, :LT_SAAT, :LITRE, :TUTAR;

        MODU = NULL;
        ARAC_LT_KM = NULL;
        SURUCU_KAR_ORANI = NULL;
        SELECT FIRST 1 A.KM_SAAT, A.ORTALAMA_TUKETIM, A.KAR_ORANI
          FROM AKARYAKIT_ARACLAR A
         WHERE A.PLAKANO = :ARACPLAKANO
         ORDER BY A.ID
          INTO :MODU, :ARAC_LT_KM, :SURUCU_KAR_ORANI;
        MODU = COALESCE(MODU, 0);
        ARAC_LT_KM = COALESCE(ARAC_LT_KM, 0);
        SURUCU_KAR_ORANI = COALESCE(SURUCU_KAR_ORANI, 0);

        FARK = 0;
        YAKIT_KAR = 0;
        SURUCU_PAYI = 0;
        ORTALAMA_DURUM = 0;
        IF (MODU = 0 AND YAPILANKM > 0 AND ARAC_LT_KM > 0) THEN
        BEGIN
            FARK_HAM = CAST(ARAC_LT_KM AS DOUBLE PRECISION) * YAPILANKM - COALESCE(LITRE, 0);
            FARK = IIF(ABS(FARK_HAM) < SINIR4, FARK_HAM, NULL);
            KAR = 0;
            IF (LITRE > 0) THEN
                KAR = FARK_HAM * TUTAR / LITRE;
            YAKIT_KAR = IIF(ABS(KAR) < SINIR4, KAR, NULL);
            IF (KAR > 0) THEN
            BEGIN
                PAY = KAR * SURUCU_KAR_ORANI / 100;
                SURUCU_PAYI = IIF(ABS(PAY) < SINIR4, PAY, NULL);
            END
            IF (FARK_HAM > 0) THEN
                ORTALAMA_DURUM = 1;
            ELSE IF (FARK_HAM < 0) THEN
                ORTALAMA_DURUM = 2;
        END
        SUSPEND;
    END
END^

/*
  SP_RAPOR4: tanker stock, one row per tanker (OP_ID = its ID), by name.

    GIRIS_LT   litres received in the period: purchases into the tanker plus
               transfers into it
    CIKIS_LT   litres given out in the period: issues out of the tanker plus
               transfers out of it
    MEVCUTLT   litres in the tanker now = BASLANGICMIKTARI + every litre ever
               received - every litre ever given out, whatever the period
    KALANLT    fill level, 0 to 100 = MEVCUTLT / KAPASITESI x 100, kept within
               0 and 100; 0 when the capacity is not above 0
  An empty opening stock or capacity counts as 0. Sums are taken in floating
  point, so no stored row makes them overflow; a figure beyond its column is
  empty (NULL).
  The figures over all dates come from the kept stock (TANKER_STOK), a few
  rows per tanker however long the books are; only a period's figures are
  summed over the movements of that period.
  A third input, the tanker's ID, keeps to that one tanker: the issue entry asks
  for one tanker's stock and need not wait for every other tanker's sums.
*/
CREATE OR ALTER PROCEDURE SP_RAPOR4 (P1 DATE, P2 DATE, P_TANKER INTEGER = NULL)
RETURNS (
    OP_ID             INTEGER,
    TANKERADI         VARCHAR(100) COLLATE TR_UNICODE,
    KAPASITESI        NUMERIC(18,4),
    BASLANGICMIKTARI  NUMERIC(18,4),
    GIRIS_LT          NUMERIC(18,4),
    CIKIS_LT          NUMERIC(18,4),
    MEVCUTLT          NUMERIC(18,4),
    KALANLT           NUMERIC(18,4))
AS
    DECLARE VARIABLE TUM_GIRIS DOUBLE PRECISION;
    DECLARE VARIABLE TUM_CIKIS DOUBLE PRECISION;
    DECLARE VARIABLE GIRIS DOUBLE PRECISION;
    DECLARE VARIABLE CIKIS DOUBLE PRECISION;
    DECLARE VARIABLE MEVCUT DOUBLE PRECISION;
    DECLARE VARIABLE DOLULUK DOUBLE PRECISION;
    DECLARE VARIABLE SINIR4 DOUBLE PRECISION = 9E14; -- NUMERIC(18,4) ends a little above
BEGIN
    FOR SELECT T.ID, T.TANKERADI, COALESCE(T.KAPASITESI, 0), COALESCE(T.BASLANGICMIKTARI, 0)
          FROM AKARYAKIT_TANKERLER T
         WHERE :P_TANKER IS NULL OR T.ID = :P_TANKER
         ORDER BY T.TANKERADI, T.ID
          INTO :OP_ID, :TANKERADI, :KAPASITESI, :BASLANGICMIKTARI
    DO
    BEGIN
        SELECT COALESCE(SUM(CAST(S.GIRIS_LT AS DOUBLE PRECISION)), 0),
               COALESCE(SUM(CAST(S.CIKIS_LT AS DOUBLE PRECISION)), 0)
          FROM TANKER_STOK S
         WHERE S.TANKER_ID = :OP_ID
          INTO :TUM_GIRIS, :TUM_CIKIS;

        IF (P1 IS NULL AND P2 IS NULL) THEN
        BEGIN
            GIRIS = TUM_GIRIS;
            CIKIS = TUM_CIKIS;
        END
        ELSE
        BEGIN
            SELECT COALESCE(SUM(CAST(A.ALINANLITRE AS DOUBLE PRECISION)), 0)
              FROM AKARYAKIT_ALIM A
             WHERE A.DOKULENTANKER = :OP_ID
               AND (:P1 IS NULL OR A.TARIH >= :P1) AND (:P2 IS NULL OR A.TARIH <= :P2)
              INTO :GIRIS;

            SELECT COALESCE(SUM(CAST(C.ALINANLITRE AS DOUBLE PRECISION)), 0)
              FROM AKARYAKIT_CIKIS C
             WHERE C.CIKISYAPILANTANKER = :OP_ID
               AND (:P1 IS NULL OR C.TARIH >= :P1) AND (:P2 IS NULL OR C.TARIH <= :P2)
              INTO :CIKIS;
        END

        GIRIS_LT = IIF(ABS(GIRIS) < SINIR4, GIRIS, NULL);
        CIKIS_LT = IIF(ABS(CIKIS) < SINIR4, CIKIS, NULL);
        MEVCUT = CAST(BASLANGICMIKTARI AS DOUBLE PRECISION) + TUM_GIRIS - TUM_CIKIS;
        MEVCUTLT = IIF(ABS(MEVCUT) < SINIR4, MEVCUT, NULL);
        KALANLT = 0;
        IF (KAPASITESI > 0) THEN
        BEGIN
            DOLULUK = MEVCUT * 100 / KAPASITESI;
            KALANLT = MINVALUE(MAXVALUE(DOLULUK, 0), 100);
        END
        SUSPEND;
    END
END^

/*
  SP_RAPOR5: fuel movements, one row per issue to a vehicle in the period
  (transfer rows are left out), by date, plate and time.

    PLAKA, TARIH, SANTIYE_ID, TASERON_ID   as on the issue
    ONCEKI_KM, SIMDIKI_KM    previous and current odometer reading, as entered
    ILK_SAAT, SON_SAAT       previous and current engine-hour reading, as entered
    KM           distance of the issue (see the shared rules; else 0)
    FARK_SAAT    hours of the issue (see the shared rules; else 0)
    LT, LT_FIYAT, TUTAR      litres, price per litre, money
    LT_KM        litres per km          = LT / KM
    ORT_LT_100   litres per 100 km      = LT / KM x 100
    KM_LT        km per litre           = KM / LT
    ORT_TUKETIM  money per km           = TUTAR / KM
    ORT_100      money per 100 km       = TUTAR / KM x 100
    LT_SAAT      litres per hour        = LT / FARK_SAAT
    SAAT_LT      hours per litre        = FARK_SAAT / LT
    CIKIS_ID     the issue's ID
  A ratio is empty (NULL) when the issue has no distance (or hours), no
  litres above 0, or (for the money figures) no amount, and when its column
  cannot hold it.
*/
CREATE OR ALTER PROCEDURE SP_RAPOR5 (P1 DATE, P2 DATE)
RETURNS (
    PLAKA        VARCHAR(100),
    TARIH        DATE,
    SANTIYE_ID   INTEGER,
    TASERON_ID   INTEGER,
    ONCEKI_KM    NUMERIC(18,4),
    SIMDIKI_KM   NUMERIC(18,4),
    KM           NUMERIC(18,4),
    ILK_SAAT     INTEGER,
    SON_SAAT     INTEGER,
    FARK_SAAT    INTEGER,
    LT           NUMERIC(18,4),
    LT_FIYAT     NUMERIC(18,4),
    TUTAR        NUMERIC(18,4),
    ORT_TUKETIM  NUMERIC(18,6),
    LT_KM        NUMERIC(18,6),
    ORT_LT_100   NUMERIC(18,6),
    KM_LT        NUMERIC(18,6),
    SAAT_LT      NUMERIC(18,6),
    LT_SAAT      NUMERIC(18,6),
    ORT_100      NUMERIC(18,6),
    CIKIS_ID     INTEGER)
AS
    DECLARE VARIABLE D1 DATE;
    DECLARE VARIABLE D2 DATE;
    DECLARE VARIABLE TUMU SMALLINT;
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE KMFARK NUMERIC(18,4);
    DECLARE VARIABLE SAATFARK INTEGER;
    DECLARE FUNCTION SINIRDA (X DOUBLE PRECISION, SINIR DOUBLE PRECISION)
        RETURNS DOUBLE PRECISION
    AS
    BEGIN
        RETURN IIF(ABS(X) < SINIR, X, NULL); -- beyond its column: empty
    END
BEGIN
    SELECT D1, D2, TUMU FROM SP_DONEM(:P1, :P2) INTO :D1, :D2, :TUMU;

    FOR SELECT C.ID, C.ARACPLAKANO, C.TARIH, C.SANTIYE_ID, C.TASERON_ID,
               C.ONCEKIKM, C.ARACKM, C.KMFARK, C.ILK_SAAT, C.SON_SAAT, C.FARK_SAAT,
               C.ALINANLITRE, C.LITREFIYATI, C.TUTARI,
               (SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
                 WHERE A.PLAKANO = C.ARACPLAKANO ORDER BY A.ID)
          FROM AKARYAKIT_CIKIS C
         WHERE COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
           AND (C.TARIH BETWEEN :D1 AND :D2 OR (:TUMU = 1 AND C.TARIH IS NULL))
         ORDER BY C.TARIH, C.ARACPLAKANO, C.SAAT, C.ID
          INTO :CIKIS_ID, :PLAKA, :TARIH, :SANTIYE_ID, :TASERON_ID,
               :ONCEKI_KM, :SIMDIKI_KM, :KMFARK, :ILK_SAAT, :SON_SAAT, :SAATFARK,
               :LT, :LT_FIYAT, :TUTAR, :MODU
    DO
    BEGIN
        MODU = COALESCE(MODU, 0);
        KM = 0;
        FARK_SAAT = 0;
        LT_KM = NULL;
        ORT_LT_100 = NULL;
        KM_LT = NULL;
        ORT_TUKETIM = NULL;
        ORT_100 = NULL;
        LT_SAAT = NULL;
        SAAT_LT = NULL;

        IF (MODU = 0 AND ONCEKI_KM > 0 AND KMFARK > 0) THEN
        BEGIN
            KM = KMFARK;
            IF (LT > 0) THEN
            BEGIN
                LT_KM = SINIRDA(CAST(LT AS DOUBLE PRECISION) / KM, 9E12);
                ORT_LT_100 = SINIRDA(CAST(LT AS DOUBLE PRECISION) * 100 / KM, 9E12);
                KM_LT = SINIRDA(CAST(KM AS DOUBLE PRECISION) / LT, 9E12);
            END
            IF (TUTAR IS NOT NULL) THEN
            BEGIN
                ORT_TUKETIM = SINIRDA(CAST(TUTAR AS DOUBLE PRECISION) / KM, 9E12);
                ORT_100 = SINIRDA(CAST(TUTAR AS DOUBLE PRECISION) * 100 / KM, 9E12);
            END
        END
        ELSE IF (MODU = 1 AND ILK_SAAT > 0 AND SAATFARK > 0) THEN
        BEGIN
            FARK_SAAT = SAATFARK;
            IF (LT > 0) THEN
            BEGIN
                LT_SAAT = SINIRDA(CAST(LT AS DOUBLE PRECISION) / FARK_SAAT, 9E12);
                SAAT_LT = SINIRDA(CAST(FARK_SAAT AS DOUBLE PRECISION) / LT, 9E12);
            END
        END
        SUSPEND;
    END
END^

/*
  SP_RAPOR6: daily tanker report, one row per issue to a vehicle out of a
  tanker on the day (station purchases and transfer rows are left out), by
  tanker, time and ID. An empty day sets no limit: every day's issues.

    OP_TARIH, OP_SAAT, OP_TANKER, OP_PLAKA, OP_SOFOR, OP_ACIKLAMA  as entered
    OP_FULL        the tank was filled up (empty counts as not)
    OP_ILKKM, OP_SONKM       previous and current odometer reading
    OP_FARKKM      distance of the issue (see the shared rules; else 0)
    OP_ILKSAAT, OP_SONSAAT   previous and current engine-hour reading
    OP_FARKSAAT    hours of the issue (see the shared rules; else 0)
    OP_LTKM        litres per km   = OP_LT / OP_FARKKM
    OP_LTSAAT      litres per hour = OP_LT / OP_FARKSAAT
    OP_SEFER       trips
    OP_LT_SEFER    litres per trip = OP_LT / OP_SEFER
    OP_LT, OP_FIYAT  litres and price per litre
    OP_LT_TUTAR    money of the issue (its amount; 0 when none)
    OP_KMSAAT_TUTAR  cost of one km (km vehicles) or one hour (hour vehicles)
                   = OP_LT_TUTAR / OP_FARKKM or OP_LT_TUTAR / OP_FARKSAAT
    OP_CIKIS_ID    the issue's ID
  A ratio that cannot be computed (nothing to divide by, no litres above 0),
  or that its column cannot hold, is empty (NULL).
*/
CREATE OR ALTER PROCEDURE SP_RAPOR6 (P1 DATE)
RETURNS (
    OP_TARIH         DATE,
    OP_SAAT          TIME,
    OP_TANKER        INTEGER,
    OP_PLAKA         VARCHAR(100),
    OP_SOFOR         VARCHAR(150),
    OP_FULL          BOOLEAN,
    OP_ILKKM         NUMERIC(18,4),
    OP_SONKM         NUMERIC(18,4),
    OP_FARKKM        NUMERIC(18,4),
    OP_ILKSAAT       INTEGER,
    OP_SONSAAT       INTEGER,
    OP_FARKSAAT      INTEGER,
    OP_ACIKLAMA      BLOB SUB_TYPE TEXT,
    OP_LTKM          NUMERIC(18,6),
    OP_LTSAAT        NUMERIC(18,6),
    OP_SEFER         INTEGER,
    OP_LT_SEFER      NUMERIC(18,4),
    OP_LT            NUMERIC(18,4),
    OP_FIYAT         NUMERIC(18,4),
    OP_KMSAAT_TUTAR  NUMERIC(18,4),
    OP_LT_TUTAR      NUMERIC(18,4),
    OP_CIKIS_ID      INTEGER)
AS
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE KMFARK NUMERIC(18,4);
    DECLARE VARIABLE SAATFARK INTEGER;
    DECLARE VARIABLE D1 DATE;
    DECLARE VARIABLE D2 DATE;
    DECLARE FUNCTION SINIRDA (X DOUBLE PRECISION, SINIR DOUBLE PRECISION)
        RETURNS DOUBLE PRECISION
    AS
    BEGIN
        RETURN IIF(ABS(X) < SINIR, X, NULL); -- beyond its column: empty
    END
BEGIN
    D1 = COALESCE(P1, DATE '0001-01-01');
    D2 = COALESCE(P1, DATE '9999-12-31');
    FOR SELECT C.ID, C.TARIH, C.SAAT, C.CIKISYAPILANTANKER, C.ARACPLAKANO, C.SOFOR,
               COALESCE(C.DEPO_FULL, FALSE), C.ONCEKIKM, C.ARACKM, C.KMFARK,
               C.ILK_SAAT, C.SON_SAAT, C.FARK_SAAT, C.ACIKLAMALAR, C.SEFER_SAYISI,
               C.ALINANLITRE, C.LITREFIYATI, COALESCE(C.TUTARI, 0),
               (SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
                 WHERE A.PLAKANO = C.ARACPLAKANO ORDER BY A.ID)
          FROM AKARYAKIT_CIKIS C
         WHERE (C.TARIH BETWEEN :D1 AND :D2 OR (:P1 IS NULL AND C.TARIH IS NULL))
           AND C.CIKISYAPILANTANKER IS NOT NULL
           AND COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
         ORDER BY C.CIKISYAPILANTANKER, C.SAAT, C.ID
          INTO :OP_CIKIS_ID, :OP_TARIH, :OP_SAAT, :OP_TANKER, :OP_PLAKA, :OP_SOFOR,
               :OP_FULL, :OP_ILKKM, :OP_SONKM, :KMFARK,
               :OP_ILKSAAT, :OP_SONSAAT, :SAATFARK, :OP_ACIKLAMA, :OP_SEFER,
               :OP_LT, :OP_FIYAT, :OP_LT_TUTAR, :MODU
    DO
    BEGIN
        MODU = COALESCE(MODU, 0);
        OP_FARKKM = 0;
        OP_FARKSAAT = 0;
        OP_LTKM = NULL;
        OP_LTSAAT = NULL;
        OP_KMSAAT_TUTAR = NULL;
        OP_LT_SEFER = NULL;

        IF (MODU = 0 AND OP_ILKKM > 0 AND KMFARK > 0) THEN
        BEGIN
            OP_FARKKM = KMFARK;
            IF (OP_LT > 0) THEN
                OP_LTKM = SINIRDA(CAST(OP_LT AS DOUBLE PRECISION) / OP_FARKKM, 9E12);
            OP_KMSAAT_TUTAR = SINIRDA(CAST(OP_LT_TUTAR AS DOUBLE PRECISION) / OP_FARKKM, 9E14);
        END
        ELSE IF (MODU = 1 AND OP_ILKSAAT > 0 AND SAATFARK > 0) THEN
        BEGIN
            OP_FARKSAAT = SAATFARK;
            IF (OP_LT > 0) THEN
                OP_LTSAAT = SINIRDA(CAST(OP_LT AS DOUBLE PRECISION) / OP_FARKSAAT, 9E12);
            OP_KMSAAT_TUTAR = SINIRDA(CAST(OP_LT_TUTAR AS DOUBLE PRECISION) / OP_FARKSAAT, 9E14);
        END
        IF (OP_SEFER > 0 AND OP_LT IS NOT NULL) THEN
            OP_LT_SEFER = SINIRDA(CAST(OP_LT AS DOUBLE PRECISION) / OP_SEFER, 9E14);
        SUSPEND;
    END
END^

/*
  SP_SERVIS: periodic maintenance follow-up, one row per vehicle and kind of
  periodic maintenance, taken from the latest record of that vehicle and kind
  (latest date, then highest ID).

  A record is periodic when its own "Periyodik Bakım" box is ticked
  (SERVIS.PERIYODIK = 1); when the box was never touched (empty) the kind's
  flag (SERVIS_TANIM.PERIYODIK = 1) decides. A ticked-off box (0) is not
  periodic. Records without a plate or without a kind (0 or empty) are left
  out.

    GUNCEL   the vehicle's current reading: the odometer reading (km
             vehicles) or engine-hour reading (hour vehicles) of its latest
             fuel issue with a reading above 0, by date, time and ID; the
             reading of its latest maintenance record instead when that
             record is dated later (on the same day the higher of the two)
    GELIS    reading when the vehicle came in for the latest such maintenance
    PERIYOD  its period, km or hours
    TEKRAR   reading at which it falls due again = GELIS + PERIYOD
    KALAN    km or hours left = TEKRAR - GUNCEL; negative when overdue
    UYARI    the warning margin: KM_SAAT_UYARI of the first TANIMLAR row
             (0 when there is no row or no value)
    DURUM    'BAKIM ZAMANI GEÇTİ'     KALAN below 0
             'BAKIM ZAMANI GELDİ'     KALAN = 0
             'BAKIM ZAMANI YAKLAŞTI'  KALAN from 1 to UYARI
             'NORMAL'                 KALAN above UYARI
             'PERİYOT GİRİLMEMİŞ'     no period above 0, or no reading on
                                      the record: TEKRAR and KALAN are empty
    ACIKLAMA a summary of the latest maintenance, then the record's own text
    SERVIS_ID  the latest record's ID
  A figure its column cannot hold is empty (NULL); DURUM still follows it.
*/
CREATE OR ALTER PROCEDURE SP_SERVIS
RETURNS (
    PLAKA            VARCHAR(100) COLLATE TR_UNICODE,
    GUNCEL           INTEGER,
    SERVIS_TANIM_ID  INTEGER,
    GELIS            INTEGER,
    PERIYOD          INTEGER,
    TEKRAR           INTEGER,
    KALAN            INTEGER,
    UYARI            INTEGER,
    DURUM            VARCHAR(50),
    ACIKLAMA         BLOB SUB_TYPE TEXT,
    SERVIS_ID        INTEGER)
AS
    DECLARE VARIABLE ONCEKI_PLAKA VARCHAR(100);
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE BIRIM VARCHAR(10);
    DECLARE VARIABLE YAKIT_OKUMA NUMERIC(18,4);
    DECLARE VARIABLE YAKIT_TARIH DATE;
    DECLARE VARIABLE BAKIM_OKUMA INTEGER;
    DECLARE VARIABLE BAKIM_TARIH DATE;
    DECLARE VARIABLE OKUMA BIGINT;
    DECLARE VARIABLE SONRAKI BIGINT;
    DECLARE VARIABLE KALAN_OKUMA BIGINT;
    DECLARE VARIABLE TARIH DATE;
    DECLARE VARIABLE ISYERI VARCHAR(200);
    DECLARE VARIABLE NOTU BLOB SUB_TYPE TEXT;
    DECLARE VARIABLE OZET VARCHAR(1000);
BEGIN
    UYARI = NULL;
    SELECT FIRST 1 T.KM_SAAT_UYARI FROM TANIMLAR T ORDER BY T.ID INTO :UYARI;
    UYARI = COALESCE(UYARI, 0);

    ONCEKI_PLAKA = NULL;
    FOR SELECT R.ID, R.PLAKA, R.SERVIS_TANIM_ID, R.KM_SAAT, R.PERIYOD_KM_SAAT,
               R.TARIH, R.ISLEM_YERI, R.ACIKLAMA
          FROM (SELECT S.ID, S.PLAKA, S.SERVIS_TANIM_ID, S.KM_SAAT, S.PERIYOD_KM_SAAT,
                       S.TARIH, S.ISLEM_YERI, S.ACIKLAMA,
                       ROW_NUMBER() OVER (PARTITION BY S.PLAKA, S.SERVIS_TANIM_ID
                                          ORDER BY S.TARIH DESC NULLS LAST, S.ID DESC) AS SIRA
                  FROM SERVIS S
                  LEFT JOIN SERVIS_TANIM T ON T.ID = S.SERVIS_TANIM_ID
                 WHERE S.PLAKA IS NOT NULL
                   AND S.SERVIS_TANIM_ID > 0
                   AND (S.PERIYODIK = 1 OR (S.PERIYODIK IS NULL AND T.PERIYODIK = 1))) R
         WHERE R.SIRA = 1
         ORDER BY R.PLAKA, R.SERVIS_TANIM_ID
          INTO :SERVIS_ID, :PLAKA, :SERVIS_TANIM_ID, :GELIS, :PERIYOD,
               :TARIH, :ISYERI, :NOTU
    DO
    BEGIN
        -- The current reading, once per vehicle (rows come plate by plate).
        IF (ONCEKI_PLAKA IS DISTINCT FROM PLAKA) THEN
        BEGIN
            ONCEKI_PLAKA = PLAKA;
            MODU = NULL;
            SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
             WHERE A.PLAKANO = :PLAKA
             ORDER BY A.ID
              INTO :MODU;
            MODU = COALESCE(MODU, 0);
            BIRIM = 'km';
            IF (MODU = 1) THEN
                BIRIM = 'saat';

            -- The latest readings, off the plate's walk in the order of time.
            YAKIT_OKUMA = NULL;
            YAKIT_TARIH = NULL;
            IF (MODU = 0) THEN
                SELECT FIRST 1 C.ARACKM, C.TARIH FROM AKARYAKIT_CIKIS C
                 WHERE C.ARACPLAKANO = :PLAKA AND C.ARACKM > 0 AND COALESCE(C.TA_ID, 0) = 0
                 ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
                  INTO :YAKIT_OKUMA, :YAKIT_TARIH;
            ELSE IF (MODU = 1) THEN
                SELECT FIRST 1 C.SON_SAAT, C.TARIH FROM AKARYAKIT_CIKIS C
                 WHERE C.ARACPLAKANO = :PLAKA AND C.SON_SAAT > 0 AND COALESCE(C.TA_ID, 0) = 0
                 ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
                  INTO :YAKIT_OKUMA, :YAKIT_TARIH;

            BAKIM_OKUMA = NULL;
            BAKIM_TARIH = NULL;
            SELECT FIRST 1 S.KM_SAAT, S.TARIH FROM SERVIS S
             WHERE S.PLAKA = :PLAKA AND S.KM_SAAT > 0
             ORDER BY S.TARIH DESC NULLS LAST, S.ID DESC
              INTO :BAKIM_OKUMA, :BAKIM_TARIH;

            IF (YAKIT_OKUMA IS NULL) THEN
                OKUMA = COALESCE(BAKIM_OKUMA, 0);
            ELSE IF (BAKIM_OKUMA IS NULL OR BAKIM_TARIH IS NULL) THEN
                OKUMA = YAKIT_OKUMA;
            ELSE IF (YAKIT_TARIH IS NULL OR BAKIM_TARIH > YAKIT_TARIH) THEN
                OKUMA = BAKIM_OKUMA;
            ELSE IF (BAKIM_TARIH = YAKIT_TARIH) THEN
                OKUMA = MAXVALUE(YAKIT_OKUMA, BAKIM_OKUMA);
            ELSE
                OKUMA = YAKIT_OKUMA;
            GUNCEL = IIF(ABS(OKUMA) <= 2147483647, OKUMA, NULL);
        END

        IF (GELIS IS NOT NULL AND PERIYOD > 0) THEN
        BEGIN
            SONRAKI = CAST(GELIS AS BIGINT) + PERIYOD;
            KALAN_OKUMA = SONRAKI - OKUMA;
            TEKRAR = IIF(ABS(SONRAKI) <= 2147483647, SONRAKI, NULL);
            KALAN = IIF(ABS(KALAN_OKUMA) <= 2147483647, KALAN_OKUMA, NULL);
            IF (KALAN_OKUMA < 0) THEN
                DURUM = 'BAKIM ZAMANI GEÇTİ';
            ELSE IF (KALAN_OKUMA = 0) THEN
                DURUM = 'BAKIM ZAMANI GELDİ';
            ELSE IF (KALAN_OKUMA <= UYARI) THEN
                DURUM = 'BAKIM ZAMANI YAKLAŞTI';
            ELSE
                DURUM = 'NORMAL';
        END
        ELSE
        BEGIN
            TEKRAR = NULL;
            KALAN = NULL;
            DURUM = 'PERİYOT GİRİLMEMİŞ';
        END

        OZET = 'Son bakım';
        IF (TARIH IS NOT NULL) THEN
            OZET = OZET || ' ' || LPAD(EXTRACT(DAY FROM TARIH), 2, '0') || '.'
                   || LPAD(EXTRACT(MONTH FROM TARIH), 2, '0') || '.' || EXTRACT(YEAR FROM TARIH);
        IF (GELIS IS NOT NULL) THEN
            OZET = OZET || ', ' || GELIS || ' ' || BIRIM;
        IF (PERIYOD > 0) THEN
            OZET = OZET || '; her ' || PERIYOD || ' ' || BIRIM || ' tekrarlanır';
        IF (TEKRAR IS NOT NULL) THEN
            OZET = OZET || ', sonraki ' || TEKRAR || ' ' || BIRIM;
        OZET = OZET || '.';
        IF (ISYERI IS NOT NULL AND ISYERI <> '') THEN
            OZET = OZET || ' İşlem yeri: ' || ISYERI || '.';
        IF (NOTU IS NOT NULL) THEN
            ACIKLAMA = OZET || ASCII_CHAR(13) || ASCII_CHAR(10) || NOTU;
        ELSE
            ACIKLAMA = OZET;
        SUSPEND;
    END
END^

SET TERM ; ^
