/*
  Schema version 6: names sort the Turkish way on the server. The binary
  order of UTF8 put Ç, Ğ, İ, Ö, Ş and Ü after Z and I before every lower-case
  letter; the collation TR_UNICODE (the Unicode collation with the Turkish
  locale) orders c < ç < d, g < ğ < h, ı < i, o < ö < p, s < ş < t, u < ü < v.

  Every name a list or a drop-down orders by takes it, and so do the texts that
  refer to a name (the plate of an issue or a maintenance record, the fuel type
  of a purchase or an issue), so that a name and the texts referring to it
  compare alike and their indexes serve each other's searches.

  A column's collation changes by giving it, for a moment, the type of a
  domain that carries the collation; the column keeps the collation when it
  is given back its plain type, and the domain is dropped. The stored texts
  are not touched; the column's indexes are built again in the new order.
*/

CREATE COLLATION TR_UNICODE FOR UTF8 FROM UNICODE 'LOCALE=tr_TR';

CREATE DOMAIN D_TR_SIRA_100 AS VARCHAR(100) CHARACTER SET UTF8 COLLATE TR_UNICODE;
CREATE DOMAIN D_TR_SIRA_150 AS VARCHAR(150) CHARACTER SET UTF8 COLLATE TR_UNICODE;
CREATE DOMAIN D_TR_SIRA_200 AS VARCHAR(200) CHARACTER SET UTF8 COLLATE TR_UNICODE;
CREATE DOMAIN D_TR_SIRA_250 AS VARCHAR(250) CHARACTER SET UTF8 COLLATE TR_UNICODE;

ALTER TABLE AKARYAKIT_TANKERLER ALTER COLUMN TANKERADI TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_TANKERLER ALTER COLUMN TANKERADI TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN PLAKANO TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN PLAKANO TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN ARACSAHIBI TYPE D_TR_SIRA_150;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN ARACSAHIBI TYPE VARCHAR(150) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN ARACIKULLANAN TYPE D_TR_SIRA_150;
ALTER TABLE AKARYAKIT_ARACLAR ALTER COLUMN ARACIKULLANAN TYPE VARCHAR(150) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_CARI ALTER COLUMN ADI TYPE D_TR_SIRA_200;
ALTER TABLE AKARYAKIT_CARI ALTER COLUMN ADI TYPE VARCHAR(200) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_TURU ALTER COLUMN AKARYAKIT_TURU TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_TURU ALTER COLUMN AKARYAKIT_TURU TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE SANTIYE ALTER COLUMN SANTIYE_ADI TYPE D_TR_SIRA_200;
ALTER TABLE SANTIYE ALTER COLUMN SANTIYE_ADI TYPE VARCHAR(200) CHARACTER SET UTF8;
ALTER TABLE TASERON ALTER COLUMN TASERON_ADI TYPE D_TR_SIRA_200;
ALTER TABLE TASERON ALTER COLUMN TASERON_ADI TYPE VARCHAR(200) CHARACTER SET UTF8;
ALTER TABLE SERVIS_TANIM ALTER COLUMN BAKIM_ONARIM TYPE D_TR_SIRA_200;
ALTER TABLE SERVIS_TANIM ALTER COLUMN BAKIM_ONARIM TYPE VARCHAR(200) CHARACTER SET UTF8;
ALTER TABLE PARCALAR ALTER COLUMN PARCA_ADI TYPE D_TR_SIRA_200;
ALTER TABLE PARCALAR ALTER COLUMN PARCA_ADI TYPE VARCHAR(200) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_ALIM ALTER COLUMN AKARYAKITTURU TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_ALIM ALTER COLUMN AKARYAKITTURU TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN ARACPLAKANO TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN ARACPLAKANO TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN AKARYAKITTURU TYPE D_TR_SIRA_100;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN AKARYAKITTURU TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN SOFOR TYPE D_TR_SIRA_150;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN SOFOR TYPE VARCHAR(150) CHARACTER SET UTF8;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN GUZERGAH TYPE D_TR_SIRA_250;
ALTER TABLE AKARYAKIT_CIKIS ALTER COLUMN GUZERGAH TYPE VARCHAR(250) CHARACTER SET UTF8;
ALTER TABLE SERVIS ALTER COLUMN PLAKA TYPE D_TR_SIRA_100;
ALTER TABLE SERVIS ALTER COLUMN PLAKA TYPE VARCHAR(100) CHARACTER SET UTF8;
ALTER TABLE SERVIS_PARCA ALTER COLUMN PLAKA TYPE D_TR_SIRA_100;
ALTER TABLE SERVIS_PARCA ALTER COLUMN PLAKA TYPE VARCHAR(100) CHARACTER SET UTF8;

DROP DOMAIN D_TR_SIRA_100;
DROP DOMAIN D_TR_SIRA_150;
DROP DOMAIN D_TR_SIRA_200;
DROP DOMAIN D_TR_SIRA_250;

/*
  The tanker stock lists its tankers by name and the maintenance follow-up its
  rows by plate: the procedures give those names out in the same collation.
*/

SET TERM ^ ;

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
  An empty opening stock or capacity counts as 0.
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
    DECLARE VARIABLE TUM_GIRIS NUMERIC(18,4);
    DECLARE VARIABLE TUM_CIKIS NUMERIC(18,4);
    DECLARE VARIABLE DOLULUK DOUBLE PRECISION;
BEGIN
    FOR SELECT T.ID, T.TANKERADI, COALESCE(T.KAPASITESI, 0), COALESCE(T.BASLANGICMIKTARI, 0)
          FROM AKARYAKIT_TANKERLER T
         WHERE :P_TANKER IS NULL OR T.ID = :P_TANKER
         ORDER BY T.TANKERADI, T.ID
          INTO :OP_ID, :TANKERADI, :KAPASITESI, :BASLANGICMIKTARI
    DO
    BEGIN
        SELECT COALESCE(SUM(S.GIRIS_LT), 0), COALESCE(SUM(S.CIKIS_LT), 0)
          FROM TANKER_STOK S
         WHERE S.TANKER_ID = :OP_ID
          INTO :TUM_GIRIS, :TUM_CIKIS;

        IF (P1 IS NULL AND P2 IS NULL) THEN
        BEGIN
            GIRIS_LT = TUM_GIRIS;
            CIKIS_LT = TUM_CIKIS;
        END
        ELSE
        BEGIN
            SELECT COALESCE(SUM(A.ALINANLITRE), 0)
              FROM AKARYAKIT_ALIM A
             WHERE A.DOKULENTANKER = :OP_ID
               AND (:P1 IS NULL OR A.TARIH >= :P1) AND (:P2 IS NULL OR A.TARIH <= :P2)
              INTO :GIRIS_LT;

            SELECT COALESCE(SUM(C.ALINANLITRE), 0)
              FROM AKARYAKIT_CIKIS C
             WHERE C.CIKISYAPILANTANKER = :OP_ID
               AND (:P1 IS NULL OR C.TARIH >= :P1) AND (:P2 IS NULL OR C.TARIH <= :P2)
              INTO :CIKIS_LT;
        END

        MEVCUTLT = BASLANGICMIKTARI + TUM_GIRIS - TUM_CIKIS;
        KALANLT = 0;
        IF (KAPASITESI > 0) THEN
        BEGIN
            DOLULUK = CAST(MEVCUTLT AS DOUBLE PRECISION) * 100 / KAPASITESI;
            KALANLT = MINVALUE(MAXVALUE(DOLULUK, 0), 100);
        END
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

    GUNCEL   the vehicle's current reading: the highest of its odometer
             readings (km vehicles) or engine-hour readings (hour vehicles)
             on fuel issues, and of the readings on its maintenance records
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
    DECLARE VARIABLE BAKIM_OKUMA INTEGER;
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

            YAKIT_OKUMA = NULL;
            IF (MODU = 0) THEN
                SELECT MAX(C.ARACKM) FROM AKARYAKIT_CIKIS C
                 WHERE C.ARACPLAKANO = :PLAKA AND COALESCE(C.TA_ID, 0) = 0
                  INTO :YAKIT_OKUMA;
            ELSE IF (MODU = 1) THEN
                SELECT MAX(C.SON_SAAT) FROM AKARYAKIT_CIKIS C
                 WHERE C.ARACPLAKANO = :PLAKA AND COALESCE(C.TA_ID, 0) = 0
                  INTO :YAKIT_OKUMA;

            SELECT MAX(S.KM_SAAT) FROM SERVIS S WHERE S.PLAKA = :PLAKA INTO :BAKIM_OKUMA;

            GUNCEL = MAXVALUE(COALESCE(YAKIT_OKUMA, 0), COALESCE(BAKIM_OKUMA, 0));
        END

        IF (GELIS IS NOT NULL AND PERIYOD > 0) THEN
        BEGIN
            TEKRAR = GELIS + PERIYOD;
            KALAN = TEKRAR - GUNCEL;
            IF (KALAN < 0) THEN
                DURUM = 'BAKIM ZAMANI GEÇTİ';
            ELSE IF (KALAN = 0) THEN
                DURUM = 'BAKIM ZAMANI GELDİ';
            ELSE IF (KALAN <= UYARI) THEN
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
