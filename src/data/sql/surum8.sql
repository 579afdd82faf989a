/*
  Schema version 8: periodic maintenance follow-up by the vehicle's unit.

  Hour machines have a warning margin of their own in the general settings
  (SAAT_UYARI, 50 hours when empty); KM_SAAT_UYARI stays the margin of
  kilometre vehicles.

  A periodic record without a period of its own falls due after its kind's
  period, in SONRAKI_KM_SAAT (SERVIS_BIU) and in the follow-up (SP_SERVIS).
  In the follow-up the latest record of a vehicle and kind resets the count,
  periodic or not, and the rows say their unit (BIRIM). It reads the latest
  records off two indexes of SERVIS instead of numbering every record: the
  plate's records newest first (IX_SERVIS_PLAKA_ZAMAN, which also serves what
  the plate index served) and the records by plate, kind and periodic box
  (IX_SERVIS_PLAKA_TANIM).
*/

ALTER TABLE TANIMLAR ADD SAAT_UYARI INTEGER DEFAULT 50;

DROP INDEX IX_SERVIS_PLAKA;
CREATE DESCENDING INDEX IX_SERVIS_PLAKA_ZAMAN ON SERVIS (PLAKA, TARIH, ID);
CREATE DESCENDING INDEX IX_SERVIS_PLAKA_TANIM ON SERVIS (PLAKA, SERVIS_TANIM_ID, PERIYODIK, TARIH, ID);

SET TERM ^ ;

/*
  Next due reading of a maintenance record:
    SONRAKI_KM_SAAT = KM_SAAT (reading when it came in) + its period.
  The period is the record's own PERIYOD_KM_SAAT; a periodic record (its box
  ticked, or never touched on a periodic kind) without a period of its own
  takes its kind's (SERVIS_TANIM.KM_SAAT). Empty when the reading is empty or
  no period above 0 applies: such work is not due again at any known reading.
  A sum beyond the column is refused.
*/
CREATE OR ALTER TRIGGER SERVIS_BIU FOR SERVIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
    DECLARE VARIABLE SONRAKI BIGINT;
    DECLARE VARIABLE PERIYOD INTEGER;
    DECLARE VARIABLE TUR_PERIYODIK SMALLINT;
    DECLARE VARIABLE TUR_PERIYOD INTEGER;
BEGIN
    PERIYOD = NEW.PERIYOD_KM_SAAT;
    IF (COALESCE(PERIYOD, 0) <= 0 AND COALESCE(NEW.PERIYODIK, 1) = 1
        AND NEW.SERVIS_TANIM_ID > 0) THEN
    BEGIN
        SELECT T.PERIYODIK, T.KM_SAAT FROM SERVIS_TANIM T
         WHERE T.ID = NEW.SERVIS_TANIM_ID
          INTO :TUR_PERIYODIK, :TUR_PERIYOD;
        IF (NEW.PERIYODIK = 1 OR TUR_PERIYODIK = 1) THEN
            PERIYOD = TUR_PERIYOD;
    END
    IF (NEW.KM_SAAT IS NOT NULL AND PERIYOD > 0) THEN
    BEGIN
        SONRAKI = CAST(NEW.KM_SAAT AS BIGINT) + PERIYOD;
        IF (SONRAKI > 2147483647) THEN
            EXCEPTION E_SINIR_DISI USING ('sonraki bakım km/saati', SONRAKI);
        NEW.SONRAKI_KM_SAAT = SONRAKI;
    END
    ELSE
        NEW.SONRAKI_KM_SAAT = NULL;
END^

/*
  SP_SERVIS: periodic maintenance follow-up, one row per vehicle and kind of
  maintenance that the vehicle has periodic records of.

  A record is periodic when its own "Periyodik Bakım" box is ticked
  (SERVIS.PERIYODIK = 1); when the box was never touched (empty) the kind's
  flag (SERVIS_TANIM.PERIYODIK = 1) decides. A ticked-off box (0) is not
  periodic. Records without a plate or without a kind (0 or empty) are left
  out. A vehicle and kind are followed when at least one of their records is
  periodic; the latest record of that vehicle and kind (latest date, then
  highest ID, periodic or not) is where the count runs from: work done since
  the last periodic record resets it, and the kind stays followed.

  Every figure is in the vehicle's unit (AKARYAKIT_ARACLAR.KM_SAAT: 1 engine
  hours, else kilometres): its fuel readings, the readings on its records and
  the periods are all of that unit.

    GUNCEL   the vehicle's current reading: the odometer reading (km
             vehicles) or engine-hour reading (hour vehicles) of its latest
             fuel issue with a reading above 0, by date, time and ID; the
             reading of its latest maintenance record instead when that
             record is dated later (on the same day the higher of the two);
             0 when it has neither
    GELIS    reading on the latest record of the vehicle and kind
    PERIYOD  the period: that record's own when above 0, else that of the
             latest periodic record of the vehicle and kind, else the kind's
             (SERVIS_TANIM.KM_SAAT)
    TEKRAR   reading at which it falls due again = GELIS + PERIYOD
    KALAN    km or hours left = TEKRAR - GUNCEL; negative when overdue
    UYARI    the warning margin, from the first TANIMLAR row: KM_SAAT_UYARI
             for km vehicles (0 when there is no row or no value),
             SAAT_UYARI for hour vehicles (50 when empty)
    DURUM    'BAKIM ZAMANI GEÇTİ'     KALAN below 0
             'BAKIM ZAMANI GELDİ'     KALAN = 0
             'BAKIM ZAMANI YAKLAŞTI'  KALAN from 1 to UYARI
             'NORMAL'                 KALAN above UYARI
             'PERİYOT GİRİLMEMİŞ'     no period above 0, or no reading on
                                      the record: TEKRAR and KALAN are empty
    ACIKLAMA a summary of the latest maintenance, then the record's own text
    SERVIS_ID  the latest record's ID
    BIRIM    the unit of the row's figures: 'Km' or 'Saat'
  A figure its column cannot hold is empty (NULL); DURUM still follows it.

  The vehicles are those of the vehicle list (AKARYAKIT_ARACLAR), by plate;
  records of a plate no longer in the list are not followed. Nothing here
  reads a vehicle's history: a vehicle's kinds are walked off
  IX_SERVIS_PLAKA_TANIM one step each (the next lower kind, an inclusive
  bound, so no record of the kind before is passed over), a kind's latest
  record of each box value is the start of its range in that index, and the
  current readings are the starts of the plate's ranges in
  IX_CIKIS_PLAKA_ZAMAN and IX_SERVIS_PLAKA_ZAMAN. Rows come by plate in the
  Turkish order, and within a plate from the newest kind to the oldest.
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
    SERVIS_ID        INTEGER,
    BIRIM            VARCHAR(10))
AS
    DECLARE VARIABLE KM_UYARI INTEGER;
    DECLARE VARIABLE SAAT_UYARI INTEGER;
    DECLARE VARIABLE ARAC VARCHAR(100) COLLATE TR_UNICODE;
    DECLARE VARIABLE TUR INTEGER;
    DECLARE VARIABLE MODU INTEGER;
    DECLARE VARIABLE BIRIM_METNI VARCHAR(10);
    DECLARE VARIABLE YAKIT_OKUMA NUMERIC(18,4);
    DECLARE VARIABLE YAKIT_TARIH DATE;
    DECLARE VARIABLE BAKIM_OKUMA INTEGER;
    DECLARE VARIABLE BAKIM_TARIH DATE;
    DECLARE VARIABLE OKUMA BIGINT;
    DECLARE VARIABLE SONRAKI BIGINT;
    DECLARE VARIABLE KALAN_OKUMA BIGINT;
    DECLARE VARIABLE TUR_PERIYODIK SMALLINT;
    DECLARE VARIABLE TUR_PERIYOD INTEGER;
    DECLARE VARIABLE A_ID INTEGER;        -- latest record with the box ticked
    DECLARE VARIABLE A_TARIH DATE;
    DECLARE VARIABLE A_PERIYOD INTEGER;
    DECLARE VARIABLE B_ID INTEGER;        -- latest record with the box never touched
    DECLARE VARIABLE B_TARIH DATE;
    DECLARE VARIABLE B_PERIYOD INTEGER;
    DECLARE VARIABLE C_ID INTEGER;        -- latest record with the box ticked off
    DECLARE VARIABLE C_TARIH DATE;
    DECLARE VARIABLE P_ID INTEGER;        -- latest periodic record
    DECLARE VARIABLE P_TARIH DATE;
    DECLARE VARIABLE P_PERIYOD INTEGER;
    DECLARE VARIABLE L_ID INTEGER;        -- latest record
    DECLARE VARIABLE L_TARIH DATE;
    DECLARE VARIABLE TARIH DATE;
    DECLARE VARIABLE ISYERI VARCHAR(200);
    DECLARE VARIABLE NOTU BLOB SUB_TYPE TEXT;
    DECLARE VARIABLE OZET VARCHAR(1000);
BEGIN
    KM_UYARI = NULL;
    SAAT_UYARI = NULL;
    SELECT FIRST 1 T.KM_SAAT_UYARI, T.SAAT_UYARI FROM TANIMLAR T ORDER BY T.ID
      INTO :KM_UYARI, :SAAT_UYARI;
    KM_UYARI = COALESCE(KM_UYARI, 0);
    SAAT_UYARI = COALESCE(SAAT_UYARI, 50);

    FOR SELECT DISTINCT A.PLAKANO FROM AKARYAKIT_ARACLAR A
         WHERE A.PLAKANO IS NOT NULL
         ORDER BY A.PLAKANO
          INTO :ARAC
    DO
    BEGIN
        PLAKA = ARAC;
        MODU = NULL;
        SELECT FIRST 1 A.KM_SAAT FROM AKARYAKIT_ARACLAR A
         WHERE A.PLAKANO = :ARAC
         ORDER BY A.ID
          INTO :MODU;
        MODU = COALESCE(MODU, 0);
        IF (MODU = 1) THEN
        BEGIN
            BIRIM = 'Saat';
            BIRIM_METNI = 'saat';
            UYARI = SAAT_UYARI;
        END
        ELSE
        BEGIN
            BIRIM = 'Km';
            BIRIM_METNI = 'km';
            UYARI = KM_UYARI;
        END

        -- The current reading: the latest of the vehicle's fuel readings and of its
        -- maintenance records' readings.
        YAKIT_OKUMA = NULL;
        YAKIT_TARIH = NULL;
        IF (MODU = 1) THEN
            SELECT FIRST 1 C.SON_SAAT, C.TARIH FROM AKARYAKIT_CIKIS C
             WHERE C.ARACPLAKANO = :ARAC AND C.SON_SAAT > 0 AND COALESCE(C.TA_ID, 0) = 0
             ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
              INTO :YAKIT_OKUMA, :YAKIT_TARIH;
        ELSE
            SELECT FIRST 1 C.ARACKM, C.TARIH FROM AKARYAKIT_CIKIS C
             WHERE C.ARACPLAKANO = :ARAC AND C.ARACKM > 0 AND COALESCE(C.TA_ID, 0) = 0
             ORDER BY C.ARACPLAKANO DESC, C.TARIH DESC, C.SAAT DESC, C.ID DESC
              INTO :YAKIT_OKUMA, :YAKIT_TARIH;
        BAKIM_OKUMA = NULL;
        BAKIM_TARIH = NULL;
        SELECT FIRST 1 S.KM_SAAT, S.TARIH FROM SERVIS S
         WHERE S.PLAKA = :ARAC AND S.KM_SAAT > 0
         ORDER BY S.PLAKA DESC, S.TARIH DESC, S.ID DESC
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

        -- The plate's kinds, the newest first.
        TUR = NULL;
        SELECT FIRST 1 S.SERVIS_TANIM_ID FROM SERVIS S
         WHERE S.PLAKA = :ARAC AND S.SERVIS_TANIM_ID > 0
         ORDER BY S.PLAKA DESC, S.SERVIS_TANIM_ID DESC
          INTO :TUR;
        WHILE (TUR IS NOT NULL) DO
        BEGIN
            TUR_PERIYODIK = NULL;
            TUR_PERIYOD = NULL;
            SELECT T.PERIYODIK, T.KM_SAAT FROM SERVIS_TANIM T WHERE T.ID = :TUR
              INTO :TUR_PERIYODIK, :TUR_PERIYOD;

            -- The latest record of each box value.
            A_ID = NULL;
            A_TARIH = NULL;
            A_PERIYOD = NULL;
            SELECT FIRST 1 S.ID, S.TARIH, S.PERIYOD_KM_SAAT FROM SERVIS S
             WHERE S.PLAKA = :ARAC AND S.SERVIS_TANIM_ID = :TUR AND S.PERIYODIK = 1
             ORDER BY S.PLAKA DESC, S.SERVIS_TANIM_ID DESC, S.PERIYODIK DESC,
                      S.TARIH DESC, S.ID DESC
              INTO :A_ID, :A_TARIH, :A_PERIYOD;
            B_ID = NULL;
            B_TARIH = NULL;
            B_PERIYOD = NULL;
            SELECT FIRST 1 S.ID, S.TARIH, S.PERIYOD_KM_SAAT FROM SERVIS S
             WHERE S.PLAKA = :ARAC AND S.SERVIS_TANIM_ID = :TUR AND S.PERIYODIK IS NULL
             ORDER BY S.PLAKA DESC, S.SERVIS_TANIM_ID DESC, S.PERIYODIK DESC,
                      S.TARIH DESC, S.ID DESC
              INTO :B_ID, :B_TARIH, :B_PERIYOD;
            C_ID = NULL;
            C_TARIH = NULL;
            SELECT FIRST 1 S.ID, S.TARIH FROM SERVIS S
             WHERE S.PLAKA = :ARAC AND S.SERVIS_TANIM_ID = :TUR AND S.PERIYODIK = 0
             ORDER BY S.PLAKA DESC, S.SERVIS_TANIM_ID DESC, S.PERIYODIK DESC,
                      S.TARIH DESC, S.ID DESC
              INTO :C_ID, :C_TARIH;

            -- The latest periodic record (an untouched box counts on a periodic kind),
            -- and the latest record of all; a record without a date is older than any
            -- dated one.
            P_ID = A_ID;
            P_TARIH = A_TARIH;
            P_PERIYOD = A_PERIYOD;
            IF (TUR_PERIYODIK = 1 AND B_ID IS NOT NULL AND
                (P_ID IS NULL OR B_TARIH > P_TARIH OR (P_TARIH IS NULL AND B_TARIH IS NOT NULL)
                 OR (B_TARIH IS NOT DISTINCT FROM P_TARIH AND B_ID > P_ID))) THEN
            BEGIN
                P_ID = B_ID;
                P_TARIH = B_TARIH;
                P_PERIYOD = B_PERIYOD;
            END
            IF (P_ID IS NOT NULL) THEN
            BEGIN
                L_ID = A_ID;
                L_TARIH = A_TARIH;
                IF (B_ID IS NOT NULL AND
                    (L_ID IS NULL OR B_TARIH > L_TARIH OR (L_TARIH IS NULL AND B_TARIH IS NOT NULL)
                     OR (B_TARIH IS NOT DISTINCT FROM L_TARIH AND B_ID > L_ID))) THEN
                BEGIN
                    L_ID = B_ID;
                    L_TARIH = B_TARIH;
                END
                IF (C_ID IS NOT NULL AND
                    (L_ID IS NULL OR C_TARIH > L_TARIH OR (L_TARIH IS NULL AND C_TARIH IS NOT NULL)
                     OR (C_TARIH IS NOT DISTINCT FROM L_TARIH AND C_ID > L_ID))) THEN
                BEGIN
                    L_ID = C_ID;
                    L_TARIH = C_TARIH;
                END

                SELECT S.ID, S.SERVIS_TANIM_ID, S.KM_SAAT, S.PERIYOD_KM_SAAT, S.TARIH,
                       S.ISLEM_YERI, S.ACIKLAMA
                  FROM SERVIS S WHERE S.ID = :L_ID
                  INTO :SERVIS_ID, :SERVIS_TANIM_ID, :GELIS, :PERIYOD, :TARIH, :ISYERI, :NOTU;
                IF (NOT PERIYOD > 0 OR PERIYOD IS NULL) THEN
                BEGIN
                    IF (P_PERIYOD > 0) THEN
                        PERIYOD = P_PERIYOD;
                    ELSE IF (TUR_PERIYOD > 0) THEN
                        PERIYOD = TUR_PERIYOD;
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
                           || LPAD(EXTRACT(MONTH FROM TARIH), 2, '0') || '.'
                           || EXTRACT(YEAR FROM TARIH);
                IF (GELIS IS NOT NULL) THEN
                    OZET = OZET || ', ' || GELIS || ' ' || BIRIM_METNI;
                IF (PERIYOD > 0) THEN
                    OZET = OZET || '; her ' || PERIYOD || ' ' || BIRIM_METNI || ' tekrarlanır';
                IF (TEKRAR IS NOT NULL) THEN
                    OZET = OZET || ', sonraki ' || TEKRAR || ' ' || BIRIM_METNI;
                OZET = OZET || '.';
                IF (ISYERI IS NOT NULL AND ISYERI <> '') THEN
                    OZET = OZET || ' İşlem yeri: ' || ISYERI || '.';
                IF (NOTU IS NOT NULL) THEN
                    ACIKLAMA = OZET || ASCII_CHAR(13) || ASCII_CHAR(10) || NOTU;
                ELSE
                    ACIKLAMA = OZET;
                SUSPEND;
            END

            -- The plate's next kind.
            SERVIS_TANIM_ID = TUR;
            TUR = NULL;
            SELECT FIRST 1 S.SERVIS_TANIM_ID FROM SERVIS S
             WHERE S.PLAKA = :ARAC AND S.SERVIS_TANIM_ID > 0
               AND S.SERVIS_TANIM_ID <= :SERVIS_TANIM_ID - 1
             ORDER BY S.PLAKA DESC, S.SERVIS_TANIM_ID DESC
              INTO :TUR;
        END

    END
END^

SET TERM ; ^
