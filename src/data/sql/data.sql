/*
  DATA.FDB: a company database, and the template Bos_Data/DATA.FDB from which
  every new company database is copied.

  Conventions of every table:
  - The key is the integer column ID, drawn by the program from the table's
    own generator GEN_<TABLE>_ID when it starts a new row. Only stations
    (AKARYAKIT_CARI) may arrive without a key; a trigger gives them one.
  - Every column but ID accepts NULL: the screens post a row before the user
    fills it in.
  - Money and litres are exact decimals with four places; consumption ratios
    carry six. Readings in kilometres are decimals, engine hours and pump
    counters whole numbers.
  - Vehicles are referred to by their plate text and fuel types by their name
    text, so those references carry no foreign key. Stations, tankers, sites,
    subcontractors, parts and transfers are referred to by key, and a master
    row that is still in use cannot be deleted.
  - A vehicle's working mode is AKARYAKIT_ARACLAR.KM_SAAT: 0 or empty =
    followed by odometer kilometres, 1 = followed by engine hours. Where two
    vehicle rows carry the same plate, the one with the lowest ID decides.
  - ISLEM_YERI of purchases and issues: 0 = entered on a screen, 1 = stands for
    a tanker transfer (TA_ID names it). Transfer rows move fuel between tankers
    and count in tanker stock; they carry no plate and are never a vehicle's
    fuel in any figure. They change and go only with their transfer: changed
    or deleted directly, they raise E_TANKER_TRANSFER.
  - Names sort the Turkish way (c < ç < d, g < ğ < h, ı < i, o < ö < p,
    s < ş < t, u < ü < v): every name a list or a drop-down orders by, and
    every text referring to one (plates, fuel types), has the collation
    TR_UNICODE.
*/


/* ---------------------------------------------------------------------------
   Collation of names: Unicode with the Turkish locale.
   ------------------------------------------------------------------------- */

CREATE COLLATION TR_UNICODE FOR UTF8 FROM UNICODE 'LOCALE=tr_TR';


/* ---------------------------------------------------------------------------
   Generators
   ------------------------------------------------------------------------- */

CREATE SEQUENCE GEN_AKARYAKIT_TANKERLER_ID;
CREATE SEQUENCE GEN_AKARYAKIT_ARACLAR_ID;
CREATE SEQUENCE GEN_AKARYAKIT_CARI_ID;
CREATE SEQUENCE GEN_AKARYAKIT_TURU_ID;
CREATE SEQUENCE GEN_SANTIYE_ID;
CREATE SEQUENCE GEN_TASERON_ID;
CREATE SEQUENCE GEN_AKARYAKIT_ALIM_ID;
CREATE SEQUENCE GEN_AKARYAKIT_CIKIS_ID;
CREATE SEQUENCE GEN_TANKER_AKTARIM_ID;
CREATE SEQUENCE GEN_SERVIS_TANIM_ID;
CREATE SEQUENCE GEN_PARCALAR_ID;
CREATE SEQUENCE GEN_SERVIS_ID;
CREATE SEQUENCE GEN_SERVIS_PARCA_ID;
CREATE SEQUENCE GEN_TANIMLAR_ID;
CREATE SEQUENCE GEN_TANKER_STOK_ID;


/* ---------------------------------------------------------------------------
   Master data
   ------------------------------------------------------------------------- */

-- Fuel tankers.
CREATE TABLE AKARYAKIT_TANKERLER (
    ID                INTEGER NOT NULL,
    TANKERADI         VARCHAR(100) COLLATE TR_UNICODE,
    KAPASITESI        NUMERIC(18,4),  -- litres
    BASLANGICMIKTARI  NUMERIC(18,4),  -- opening stock, litres
    CONSTRAINT PK_AKARYAKIT_TANKERLER PRIMARY KEY (ID)
);

-- Vehicles and machines; PLAKANO is their identity everywhere else.
CREATE TABLE AKARYAKIT_ARACLAR (
    ID                  INTEGER NOT NULL,
    PLAKANO             VARCHAR(100) COLLATE TR_UNICODE,
    ARACSAHIBI          VARCHAR(150) COLLATE TR_UNICODE,
    ARACIKULLANAN       VARCHAR(150) COLLATE TR_UNICODE,
    KULLANANINTELEFONU  VARCHAR(50),
    ORTALAMA_TUKETIM    NUMERIC(18,6),  -- reference consumption, litres per km
    KAR_ORANI           NUMERIC(18,4),  -- driver's share of a fuel saving, percent
    DEPO_KAPASITE       NUMERIC(18,4),  -- fuel tank, litres
    KM_SAAT             INTEGER,        -- 0/empty = kilometres, 1 = engine hours
    CONSTRAINT PK_AKARYAKIT_ARACLAR PRIMARY KEY (ID)
);

-- Stations and other accounts fuel is bought from.
CREATE TABLE AKARYAKIT_CARI (
    ID         INTEGER NOT NULL,
    CARIKODU   VARCHAR(50),
    ADI        VARCHAR(200) COLLATE TR_UNICODE,
    ISTEL      VARCHAR(50),
    CEPTEL     VARCHAR(50),
    ADRES      BLOB SUB_TYPE TEXT,
    OZELALAN   VARCHAR(200),
    CONSTRAINT PK_AKARYAKIT_CARI PRIMARY KEY (ID)
);

-- Fuel types; purchases and issues store the name itself.
CREATE TABLE AKARYAKIT_TURU (
    ID              INTEGER NOT NULL,
    AKARYAKIT_TURU  VARCHAR(100) COLLATE TR_UNICODE,
    CONSTRAINT PK_AKARYAKIT_TURU PRIMARY KEY (ID)
);

-- Construction sites.
CREATE TABLE SANTIYE (
    ID           INTEGER NOT NULL,
    SANTIYE_ADI  VARCHAR(200) COLLATE TR_UNICODE,
    CONSTRAINT PK_SANTIYE PRIMARY KEY (ID)
);

-- Subcontractors.
CREATE TABLE TASERON (
    ID           INTEGER NOT NULL,
    TASERON_ADI  VARCHAR(200) COLLATE TR_UNICODE,
    CONSTRAINT PK_TASERON PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------
   Fuel movements
   ------------------------------------------------------------------------- */

-- Transfers of fuel from one tanker to another. Each transfer is mirrored by
-- one purchase row into the target and one issue row out of the source.
CREATE TABLE TANKER_AKTARIM (
    ID             INTEGER NOT NULL,
    KAYNAK_TANKER  INTEGER,
    HEDEF_TANKER   INTEGER,
    MIKTAR         NUMERIC(18,4),  -- litres moved
    TARIH          DATE,
    BELGENO        VARCHAR(100),
    CONSTRAINT PK_TANKER_AKTARIM PRIMARY KEY (ID),
    CONSTRAINT FK_AKTARIM_KAYNAK FOREIGN KEY (KAYNAK_TANKER)
        REFERENCES AKARYAKIT_TANKERLER (ID),
    CONSTRAINT FK_AKTARIM_HEDEF FOREIGN KEY (HEDEF_TANKER)
        REFERENCES AKARYAKIT_TANKERLER (ID)
);

-- Fuel purchases, each filling one tanker.
CREATE TABLE AKARYAKIT_ALIM (
    ID             INTEGER NOT NULL,
    TARIH          DATE,
    ALINDIGIYER    INTEGER,        -- station
    AKARYAKITTURU  VARCHAR(100) COLLATE TR_UNICODE,   -- fuel type name
    LITREFIYATI    NUMERIC(18,4),
    ALINANLITRE    NUMERIC(18,4),
    TUTARI         NUMERIC(18,4),
    DOKULENTANKER  INTEGER,        -- tanker filled
    ACIKLAMALAR    BLOB SUB_TYPE TEXT,
    KAYITTARIHI    TIMESTAMP,
    BELGENO        VARCHAR(100),
    ISKONTO        NUMERIC(18,4),  -- percent
    TA_ID          INTEGER,        -- the transfer this row stands for
    ISLEM_YERI     INTEGER,        -- 0 = purchase, 1 = transfer
    CONSTRAINT PK_AKARYAKIT_ALIM PRIMARY KEY (ID),
    CONSTRAINT FK_ALIM_CARI FOREIGN KEY (ALINDIGIYER)
        REFERENCES AKARYAKIT_CARI (ID),
    CONSTRAINT FK_ALIM_TANKER FOREIGN KEY (DOKULENTANKER)
        REFERENCES AKARYAKIT_TANKERLER (ID),
    CONSTRAINT FK_ALIM_AKTARIM FOREIGN KEY (TA_ID)
        REFERENCES TANKER_AKTARIM (ID) ON DELETE CASCADE
);

-- Fuel issues to vehicles, out of a tanker or bought at a station.
CREATE TABLE AKARYAKIT_CIKIS (
    ID                  INTEGER NOT NULL,
    TARIH               DATE,
    SAAT                TIME,
    ARACPLAKANO         VARCHAR(100) COLLATE TR_UNICODE,
    ALINANLITRE         NUMERIC(18,4),
    BELGENO             VARCHAR(100),
    LITREFIYATI         NUMERIC(18,4),
    TUTARI              NUMERIC(18,4),
    CIKISYAPILANTANKER  INTEGER,
    ALINANCARI          INTEGER,
    KAYITTARIHI         TIMESTAMP,
    AKARYAKITTURU       VARCHAR(100) COLLATE TR_UNICODE,
    ACIKLAMALAR         BLOB SUB_TYPE TEXT,
    ONCEKIKM            NUMERIC(18,4),
    ARACKM              NUMERIC(18,4),
    KMFARK              NUMERIC(18,4),
    ISKONTO             NUMERIC(18,4),
    TA_ID               INTEGER,
    ISLEM_YERI          INTEGER,
    SOFOR               VARCHAR(150) COLLATE TR_UNICODE,
    GUZERGAH            VARCHAR(250) COLLATE TR_UNICODE,
    DEPO_FULL           BOOLEAN,
    ILK_SAAT            INTEGER,
    SON_SAAT            INTEGER,
    FARK_SAAT           INTEGER,
    SAAT_LT             NUMERIC(18,6),
    KM_LT               NUMERIC(18,6),
    LT_KM               NUMERIC(18,6),
    LT_SAAT             NUMERIC(18,6),
    SANTIYE_ID          INTEGER,
    SEFER_SAYISI        INTEGER,
    TASERON_ID          INTEGER,
    SAYAC_ILK           INTEGER,
    SAYAC_SON           INTEGER,
    TANKER_MEVCUT       NUMERIC(18,4),
    TANKER_KALAN        NUMERIC(18,4),
    ONCEKI_ELLE         SMALLINT DEFAULT 0, -- 1: the previous reading was set by hand
    CONSTRAINT PK_AKARYAKIT_CIKIS PRIMARY KEY (ID),
    CONSTRAINT FK_CIKIS_TANKER FOREIGN KEY (CIKISYAPILANTANKER)
        REFERENCES AKARYAKIT_TANKERLER (ID),
    CONSTRAINT FK_CIKIS_CARI FOREIGN KEY (ALINANCARI)
        REFERENCES AKARYAKIT_CARI (ID),
    CONSTRAINT FK_CIKIS_SANTIYE FOREIGN KEY (SANTIYE_ID)
        REFERENCES SANTIYE (ID),
    CONSTRAINT FK_CIKIS_TASERON FOREIGN KEY (TASERON_ID)
        REFERENCES TASERON (ID),
    CONSTRAINT FK_CIKIS_AKTARIM FOREIGN KEY (TA_ID)
        REFERENCES TANKER_AKTARIM (ID) ON DELETE CASCADE
);

-- The kept stock of each tanker: one row per change of its stock, inserted by
-- the movements' triggers and now and then folded into one row per tanker, so
-- that reading a stock sums a few rows however long the books are:
--     stock = BASLANGICMIKTARI + SUM(GIRIS_LT) - SUM(CIKIS_LT)
-- Rows are only inserted, never updated, so two users posting against one
-- tanker never wait on each other. Nothing looks a row up by its ID, so the ID
-- carries no index: a movement writes the row and its tanker's index entry
-- only.
CREATE TABLE TANKER_STOK (
    ID         BIGINT NOT NULL,
    TANKER_ID  INTEGER NOT NULL,
    GIRIS_LT   NUMERIC(18,4) NOT NULL,
    CIKIS_LT   NUMERIC(18,4) NOT NULL,
    CONSTRAINT FK_TANKER_STOK_TANKER FOREIGN KEY (TANKER_ID)
        REFERENCES AKARYAKIT_TANKERLER (ID) ON DELETE CASCADE
);


/* ---------------------------------------------------------------------------
   Maintenance
   ------------------------------------------------------------------------- */

-- Kinds of maintenance and repair work.
CREATE TABLE SERVIS_TANIM (
    ID            INTEGER NOT NULL,
    BAKIM_ONARIM  VARCHAR(200) COLLATE TR_UNICODE,
    PERIYODIK     SMALLINT,        -- 1 = periodic, 0 = not
    KM_SAAT       INTEGER,         -- period, km or hours
    ACIKLAMA      BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_SERVIS_TANIM PRIMARY KEY (ID)
);

-- Spare parts.
CREATE TABLE PARCALAR (
    ID         INTEGER NOT NULL,
    PARCA_ADI  VARCHAR(200) COLLATE TR_UNICODE,
    TUTAR      NUMERIC(18,4),
    CONSTRAINT PK_PARCALAR PRIMARY KEY (ID)
);

-- Maintenance and repair records. SERVIS_TANIM_ID may hold 0 when no kind is
-- chosen, so it carries no foreign key.
CREATE TABLE SERVIS (
    ID                   INTEGER NOT NULL,
    TARIH                DATE,
    PLAKA                VARCHAR(100) COLLATE TR_UNICODE,
    SERVIS_TANIM_ID      INTEGER,
    KM_SAAT              INTEGER,   -- reading when the vehicle came in
    PERIYOD_KM_SAAT      INTEGER,   -- due again after so many km or hours
    SONRAKI_KM_SAAT      INTEGER,   -- reading at which it falls due next (trigger)
    TUTAR                NUMERIC(18,4),
    ODEME_DURUMU         SMALLINT,  -- 1 = paid, 0 = not
    ODEME_TARIHI         DATE,
    ISLEM_YERI           VARCHAR(200),  -- workshop, free text
    ACIKLAMA             BLOB SUB_TYPE TEXT,
    PERIYODIK            SMALLINT,  -- 1 = periodic, 0 = not
    GELIS_NEDENI         VARCHAR(250),
    TESBIT_EDILEN_ARIZA  VARCHAR(250),
    AYNI_SIKAYET_SAYISI  INTEGER,
    CONSTRAINT PK_SERVIS PRIMARY KEY (ID)
);

-- Parts used in a maintenance record; they go with their record.
CREATE TABLE SERVIS_PARCA (
    ID         INTEGER NOT NULL,
    SERVIS_ID  INTEGER,
    PARCA_ID   INTEGER,
    MIKTAR     NUMERIC(18,4),
    TUTAR      NUMERIC(18,4),
    PLAKA      VARCHAR(100) COLLATE TR_UNICODE,   -- copy of the record's plate
    CONSTRAINT PK_SERVIS_PARCA PRIMARY KEY (ID),
    CONSTRAINT FK_SERVIS_PARCA_SERVIS FOREIGN KEY (SERVIS_ID)
        REFERENCES SERVIS (ID) ON DELETE CASCADE,
    CONSTRAINT FK_SERVIS_PARCA_PARCA FOREIGN KEY (PARCA_ID)
        REFERENCES PARCALAR (ID)
);


/* ---------------------------------------------------------------------------
   General settings; the program uses the first row.
   ------------------------------------------------------------------------- */

CREATE TABLE TANIMLAR (
    ID              INTEGER NOT NULL,
    PARA_ONDALIK    INTEGER,   -- decimals of money, 0..6
    MIKTAR_ONDALIK  INTEGER,   -- decimals of quantities, 0..6
    KM_SAAT_UYARI   INTEGER,   -- warn so many km/hours before maintenance is due
    TANKER_UYARI    INTEGER,   -- low-stock threshold of tankers, litres
    AZAMI_LITRE     NUMERIC(18,4) DEFAULT 100000, -- most litres one issue or purchase may hold
    AZAMI_FIYAT     NUMERIC(18,4) DEFAULT 10000,  -- highest price of a litre
    SAAT_UYARI      INTEGER DEFAULT 50, -- warn so many engine hours before maintenance is due
    CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------
   Indexes. Foreign keys bring their own index on the referring column.
   ------------------------------------------------------------------------- */

CREATE INDEX IX_TANKERLER_ADI ON AKARYAKIT_TANKERLER (TANKERADI);
CREATE INDEX IX_ARACLAR_PLAKANO ON AKARYAKIT_ARACLAR (PLAKANO);

CREATE INDEX IX_ALIM_TARIH ON AKARYAKIT_ALIM (TARIH);
CREATE INDEX IX_ALIM_BELGENO ON AKARYAKIT_ALIM (BELGENO);

-- A vehicle's issues in the order of time, newest first: its latest reading
-- before a moment is read off the start of the plate's walk; also a vehicle's
-- issues over a period, and every search by plate.
CREATE DESCENDING INDEX IX_CIKIS_PLAKA_ZAMAN ON AKARYAKIT_CIKIS (ARACPLAKANO, TARIH, SAAT, ID);
-- A tanker's highest pump counter, read straight off the start of the index.
CREATE DESCENDING INDEX IX_CIKIS_TANKER_SAYAC ON AKARYAKIT_CIKIS (CIKISYAPILANTANKER, SAYAC_SON);
-- The issue list shows the newest issues first: read off this index's start
-- instead of sorting every issue of the period. The reports' periods are
-- ranges of it.
CREATE DESCENDING INDEX IX_CIKIS_TARIH_AZALAN ON AKARYAKIT_CIKIS (TARIH);
CREATE INDEX IX_CIKIS_BELGENO ON AKARYAKIT_CIKIS (BELGENO);

CREATE INDEX IX_AKTARIM_TARIH ON TANKER_AKTARIM (TARIH);
CREATE INDEX IX_AKTARIM_BELGENO ON TANKER_AKTARIM (BELGENO);

-- A vehicle's maintenance records, newest first: its latest reading is the
-- start of the plate's range; also every search by plate.
CREATE DESCENDING INDEX IX_SERVIS_PLAKA_ZAMAN ON SERVIS (PLAKA, TARIH, ID);
-- The vehicles and kinds of the maintenance follow-up, one step each, and the
-- latest record of a vehicle and kind for each value of its periodic box.
CREATE DESCENDING INDEX IX_SERVIS_PLAKA_TANIM ON SERVIS (PLAKA, SERVIS_TANIM_ID, PERIYODIK, TARIH, ID);
CREATE INDEX IX_SERVIS_TARIH ON SERVIS (TARIH);
CREATE INDEX IX_SERVIS_TANIM ON SERVIS (SERVIS_TANIM_ID);
-- Part changes are counted per vehicle and part.
CREATE INDEX IX_SERVIS_PARCA_PLAKA ON SERVIS_PARCA (PLAKA, PARCA_ID);


/* ---------------------------------------------------------------------------
   Exceptions: the refusals of the database's own rules, in the words the
   screens show.
   ------------------------------------------------------------------------- */

-- A transfer's purchase or issue row changed or deleted directly.
CREATE EXCEPTION E_TANKER_TRANSFER 'Tanker Transfer İşlemi ! Bu kayıt bir tanker transferinin parçasıdır; tek başına değiştirilemez ya da silinemez. Transferi "Tanker Transfer" ekranından değiştiriniz ya da siliniz.';

-- A transfer whose source and target are one tanker.
CREATE EXCEPTION E_TANKER_KENDINE 'Bir tanker kendisine transfer edilemez: kaynak ve hedef tanker aynı. Lütfen başka bir hedef tanker seçiniz.';

-- A figure the database computes that its column cannot hold.
CREATE EXCEPTION E_SINIR_DISI 'Hesaplanan @1 (@2) alanın sınırlarını aşıyor; kayıt yapılmadı. Lütfen girilen rakamları kontrol ediniz.';

-- The next issue of a vehicle, whose previous reading follows a saved issue, is being
-- changed by another user.
CREATE EXCEPTION E_CIKIS_SONRAKI_MESGUL 'Aracın bu çıkıştan sonraki yakıt çıkışı (@1, belge no @2) şu anda başka bir kullanıcı tarafından değiştiriliyor. Onun önceki okuması bu kayda göre yeniden hesaplanamadığından kayıt yapılmadı; lütfen biraz sonra tekrar deneyiniz.';


/* ---------------------------------------------------------------------------
   Triggers
   ------------------------------------------------------------------------- */

SET TERM ^ ;

-- The station screen inserts stations without a key.
CREATE TRIGGER AKARYAKIT_CARI_BI FOR AKARYAKIT_CARI
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_AKARYAKIT_CARI_ID;
END^

-- A purchase entered on a screen arrives with ISLEM_YERI empty: it is a
-- purchase (0). Rows that stand for a transfer bring TA_ID and are 1.
CREATE TRIGGER AKARYAKIT_ALIM_BIU FOR AKARYAKIT_ALIM
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.ISLEM_YERI IS NULL) THEN
        NEW.ISLEM_YERI = IIF(NEW.TA_ID IS NULL, 0, 1);
END^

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
CREATE TRIGGER AKARYAKIT_CIKIS_BIU FOR AKARYAKIT_CIKIS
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

/*
  Next due reading of a maintenance record:
    SONRAKI_KM_SAAT = KM_SAAT (reading when it came in) + its period.
  The period is the record's own PERIYOD_KM_SAAT; a periodic record (its box
  ticked, or never touched on a periodic kind) without a period of its own
  takes its kind's (SERVIS_TANIM.KM_SAAT). Empty when the reading is empty or
  no period above 0 applies: such work is not due again at any known reading.
  A sum beyond the column is refused.
*/
CREATE TRIGGER SERVIS_BIU FOR SERVIS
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
  A transfer moves fuel from one tanker to another: a new or changed transfer
  whose source and target are the same tanker is refused. Such transfers
  stored before this rule stay as they are and can still be deleted.
*/
CREATE TRIGGER TANKER_AKTARIM_BIU FOR TANKER_AKTARIM
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.KAYNAK_TANKER = NEW.HEDEF_TANKER) THEN
        EXCEPTION E_TANKER_KENDINE;
END^

/*
  A tanker transfer moves MIKTAR litres on TARIH under BELGENO. It is kept as
  two rows, both with ISLEM_YERI = 1 and TA_ID = the transfer's ID:
    - a purchase (AKARYAKIT_ALIM) into HEDEF_TANKER,
    - an issue (AKARYAKIT_CIKIS) out of KAYNAK_TANKER, without plate.
  Changing the transfer changes both rows (and brings back one that went
  missing); deleting it removes both through the cascading foreign keys on
  TA_ID. While it writes them, the transaction's context names the transfer
  (TANKER_TRANSFER_ID), which is what lets the rows' guards pass these writes;
  the name is cleared again whatever happens, so no later statement of the
  transaction passes by it.
*/
CREATE TRIGGER TANKER_AKTARIM_AIU FOR TANKER_AKTARIM
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TANKER_TRANSFER_ID', NEW.ID);

    UPDATE AKARYAKIT_ALIM
       SET TARIH = NEW.TARIH,
           DOKULENTANKER = NEW.HEDEF_TANKER,
           ALINANLITRE = NEW.MIKTAR,
           BELGENO = NEW.BELGENO,
           ISLEM_YERI = 1
     WHERE TA_ID = NEW.ID;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO AKARYAKIT_ALIM (ID, TARIH, DOKULENTANKER, ALINANLITRE, BELGENO,
                                    KAYITTARIHI, TA_ID, ISLEM_YERI, ACIKLAMALAR)
        VALUES (NEXT VALUE FOR GEN_AKARYAKIT_ALIM_ID, NEW.TARIH, NEW.HEDEF_TANKER,
                NEW.MIKTAR, NEW.BELGENO, CURRENT_TIMESTAMP, NEW.ID, 1,
                'Tanker aktarımı');

    UPDATE AKARYAKIT_CIKIS
       SET TARIH = NEW.TARIH,
           CIKISYAPILANTANKER = NEW.KAYNAK_TANKER,
           ALINANLITRE = NEW.MIKTAR,
           BELGENO = NEW.BELGENO,
           ISLEM_YERI = 1
     WHERE TA_ID = NEW.ID;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, CIKISYAPILANTANKER, ALINANLITRE, BELGENO,
                                     KAYITTARIHI, TA_ID, ISLEM_YERI, ACIKLAMALAR)
        VALUES (NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, NEW.TARIH, NEW.KAYNAK_TANKER,
                NEW.MIKTAR, NEW.BELGENO, CURRENT_TIMESTAMP, NEW.ID, 1,
                'Tanker aktarımı');

    RDB$SET_CONTEXT('USER_TRANSACTION', 'TANKER_TRANSFER_ID', NULL);
    WHEN ANY DO
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TANKER_TRANSFER_ID', NULL);
        EXCEPTION;
    END
END^

/*
  The guard of a transfer's purchase row. A row with TA_ID is changed only by
  its own transfer's trigger (the context names that transfer, and TA_ID stays
  as it is) and deleted only with its transfer (which this transaction no
  longer sees by then: the cascade runs after the transfer row is gone). A
  purchase entered on a screen is never made a transfer's row by hand either.
  Anything else raises E_TANKER_TRANSFER and changes nothing.
*/
CREATE TRIGGER AKARYAKIT_ALIM_TRANSFER FOR AKARYAKIT_ALIM
ACTIVE BEFORE UPDATE OR DELETE POSITION 1
AS
BEGIN
    IF (OLD.TA_ID IS NULL AND (DELETING OR NEW.TA_ID IS NULL)) THEN
        EXIT;
    IF (DELETING) THEN
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM TANKER_AKTARIM T WHERE T.ID = OLD.TA_ID)) THEN
            EXIT;
    END
    ELSE IF (NEW.TA_ID IS NOT DISTINCT FROM OLD.TA_ID AND
             RDB$GET_CONTEXT('USER_TRANSACTION', 'TANKER_TRANSFER_ID') =
                 CAST(OLD.TA_ID AS VARCHAR(12))) THEN
        EXIT;
    EXCEPTION E_TANKER_TRANSFER;
END^

-- The same guard over a transfer's issue row.
CREATE TRIGGER AKARYAKIT_CIKIS_TRANSFER FOR AKARYAKIT_CIKIS
ACTIVE BEFORE UPDATE OR DELETE POSITION 1
AS
BEGIN
    IF (OLD.TA_ID IS NULL AND (DELETING OR NEW.TA_ID IS NULL)) THEN
        EXIT;
    IF (DELETING) THEN
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM TANKER_AKTARIM T WHERE T.ID = OLD.TA_ID)) THEN
            EXIT;
    END
    ELSE IF (NEW.TA_ID IS NOT DISTINCT FROM OLD.TA_ID AND
             RDB$GET_CONTEXT('USER_TRANSACTION', 'TANKER_TRANSFER_ID') =
                 CAST(OLD.TA_ID AS VARCHAR(12))) THEN
        EXIT;
    EXCEPTION E_TANKER_TRANSFER;
END^

/*
  Folds the committed stock rows of a tanker (of every tanker for NULL) into
  one row. Each row is deleted as it is summed, so the sum holds exactly the
  rows removed, whatever the isolation of the caller; rows other users have not
  committed yet are not seen and stay as they are. A tanker whose rows another
  fold holds at the same moment is left alone (ATLANAN counts those): nothing
  of it is changed and the next fold takes it. KATLANAN counts the rows folded.
*/
CREATE PROCEDURE SP_TANKER_STOK_TOPLA (P_TANKER INTEGER)
RETURNS (KATLANAN INTEGER, ATLANAN INTEGER)
AS
    DECLARE VARIABLE TANKER INTEGER;
    DECLARE VARIABLE ADET INTEGER;
    DECLARE VARIABLE GIRIS NUMERIC(18,4);
    DECLARE VARIABLE CIKIS NUMERIC(18,4);
    DECLARE VARIABLE TOP_GIRIS NUMERIC(18,4);
    DECLARE VARIABLE TOP_CIKIS NUMERIC(18,4);
BEGIN
    KATLANAN = 0;
    ATLANAN = 0;
    FOR SELECT T.ID FROM AKARYAKIT_TANKERLER T
         WHERE :P_TANKER IS NULL OR T.ID = :P_TANKER
          INTO :TANKER
    DO
    BEGIN
        SELECT COUNT(*) FROM TANKER_STOK S WHERE S.TANKER_ID = :TANKER INTO :ADET;
        IF (ADET > 1) THEN
        BEGIN
            ADET = 0;
            TOP_GIRIS = 0;
            TOP_CIKIS = 0;
            FOR SELECT S.GIRIS_LT, S.CIKIS_LT FROM TANKER_STOK S
                 WHERE S.TANKER_ID = :TANKER
                  INTO :GIRIS, :CIKIS
                AS CURSOR SATIR
            DO
            BEGIN
                DELETE FROM TANKER_STOK WHERE CURRENT OF SATIR;
                ADET = ADET + 1;
                TOP_GIRIS = TOP_GIRIS + GIRIS;
                TOP_CIKIS = TOP_CIKIS + CIKIS;
            END
            IF (ADET > 0) THEN
                INSERT INTO TANKER_STOK (ID, TANKER_ID, GIRIS_LT, CIKIS_LT)
                VALUES (NEXT VALUE FOR GEN_TANKER_STOK_ID, :TANKER, :TOP_GIRIS, :TOP_CIKIS);
            KATLANAN = KATLANAN + ADET;
        END
        WHEN ANY DO
            ATLANAN = ATLANAN + 1;
    END
END^

/*
  Adds one change of a tanker's stock: P_GIRIS litres in, P_CIKIS litres out
  (either may be negative, for a movement changed or removed). Every 128th
  change folds its tanker in a transaction of its own, so a tanker's rows stay
  few while the program runs for months; a fold that meets another one at work
  gives up quietly, and the movement is posted all the same.
*/
CREATE PROCEDURE SP_TANKER_STOK_YAZ (P_TANKER INTEGER, P_GIRIS NUMERIC(18,4),
                                     P_CIKIS NUMERIC(18,4))
AS
    DECLARE VARIABLE SIRA BIGINT;
    DECLARE VARIABLE KATLANAN INTEGER;
    DECLARE VARIABLE ATLANAN INTEGER;
BEGIN
    IF (P_TANKER IS NULL OR (COALESCE(P_GIRIS, 0) = 0 AND COALESCE(P_CIKIS, 0) = 0)) THEN
        EXIT;
    SIRA = NEXT VALUE FOR GEN_TANKER_STOK_ID;
    INSERT INTO TANKER_STOK (ID, TANKER_ID, GIRIS_LT, CIKIS_LT)
    VALUES (:SIRA, :P_TANKER, COALESCE(:P_GIRIS, 0), COALESCE(:P_CIKIS, 0));
    IF (MOD(SIRA, 128) = 0) THEN
    BEGIN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE PROCEDURE SP_TANKER_STOK_TOPLA(:P_TANKER)
                RETURNING_VALUES :KATLANAN, :ATLANAN;
        WHEN ANY DO
            KATLANAN = 0;
    END
END^

/*
  A purchase (or the incoming row of a transfer) puts its litres into its
  tanker; a change takes the old litres out of the old tanker and puts the new
  ones into the new tanker, a removal takes them out. The date plays no part.
  A change of litres the stock row cannot hold is refused.
*/
CREATE TRIGGER AKARYAKIT_ALIM_STOK FOR AKARYAKIT_ALIM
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
CREATE TRIGGER AKARYAKIT_CIKIS_STOK FOR AKARYAKIT_CIKIS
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
CREATE PROCEDURE SP_CIKIS_SONRAKI (P_PLAKA VARCHAR(100) COLLATE TR_UNICODE, P_TARIH DATE,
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
CREATE TRIGGER AKARYAKIT_CIKIS_SIRA FOR AKARYAKIT_CIKIS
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


/* ---------------------------------------------------------------------------
   Report procedures

   Shared rules:
   - Dates come in as DATE (a 'dd.mm.yyyy' text converts by itself); an empty
     date sets no limit on its side. Issues without a date only count when
     neither limit is given. Dates given the wrong way round are swapped.
   - Only issues entered on the screens are a vehicle's fuel: transfer rows
     (ISLEM_YERI = 1, TA_ID set) never are.
   - An issue has a distance when its vehicle is a kilometre vehicle, its
     previous reading ONCEKIKM is above 0 and KMFARK is above 0; then the
     distance is KMFARK. The first issue of a vehicle (previous reading 0) and
     a reading that went backwards give no distance. Engine hours the same way
     with ILK_SAAT and FARK_SAAT, for hour vehicles only.
   - Ratios over several issues take the litres and amounts of the issues that
     have a distance (or hours), since only that fuel belongs to a measured
     distance.
   ------------------------------------------------------------------------- */

/*
  SP_DONEM: the period the report procedures work over, one row.

    D1, D2  first and last day; an empty side is open (0001-01-01, 9999-12-31);
            two days given the wrong way round are swapped
    TUMU    1 when neither day is given: issues without a date count then too
*/
CREATE PROCEDURE SP_DONEM (P1 DATE, P2 DATE)
RETURNS (D1 DATE, D2 DATE, TUMU SMALLINT)
AS
BEGIN
    D1 = COALESCE(P1, DATE '0001-01-01');
    D2 = COALESCE(P2, DATE '9999-12-31');
    IF (D1 > D2) THEN
    BEGIN
        D1 = P2;
        D2 = P1;
    END
    TUMU = IIF(P1 IS NULL AND P2 IS NULL, 1, 0);
    SUSPEND;
END^

/*
  SP_DONEM_ARACLAR: the plates that took fuel in the period (issues entered on
  the screens, transfer rows left out), in order.
*/
CREATE PROCEDURE SP_DONEM_ARACLAR (P1 DATE, P2 DATE)
RETURNS (ARACPLAKANO VARCHAR(100))
AS
    DECLARE VARIABLE D1 DATE;
    DECLARE VARIABLE D2 DATE;
    DECLARE VARIABLE TUMU SMALLINT;
BEGIN
    SELECT D1, D2, TUMU FROM SP_DONEM(:P1, :P2) INTO :D1, :D2, :TUMU;
    FOR SELECT DISTINCT C.ARACPLAKANO
          FROM AKARYAKIT_CIKIS C
         WHERE C.ARACPLAKANO IS NOT NULL
           AND COALESCE(C.ISLEM_YERI, 0) = 0 AND COALESCE(C.TA_ID, 0) = 0
           AND (C.TARIH BETWEEN :D1 AND :D2 OR (:TUMU = 1 AND C.TARIH IS NULL))
         ORDER BY 1
          INTO :ARACPLAKANO
    DO
        SUSPEND;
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
CREATE PROCEDURE SP_RAPOR1 (PLAKA VARCHAR(100), P1 DATE, P2 DATE)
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
CREATE PROCEDURE SP_RAPOR2 (P1 DATE, P2 DATE)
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
  SP_RAPOR3: all-vehicles analysis, one row per vehicle that took fuel in the
  period. TOPLAMMIKTAR, TOPLAMTUTAR, TOPLAMKM, TOPLAMSAAT, KMHARCAMA, KM_LT,
  LT_KM, SAAT_LT and LT_SAAT are those of SP_RAPOR1 for the vehicle, so this
  report and the single-vehicle analysis always agree.

    RAPOR_GUN  days of the period = whole days from the start to the end date
               (the 1st to the 31st is 30 days), at least 1. An open side is
               taken from the vehicle's first or last issue day in the period.
    ORTMIK     litres per day = TOPLAMMIKTAR / RAPOR_GUN
    ORTTUTAR   money per day  = TOPLAMTUTAR / RAPOR_GUN
*/
CREATE PROCEDURE SP_RAPOR3 (P1 DATE, P2 DATE)
RETURNS (
    ARACPLAKANO   VARCHAR(100),
    RAPOR_GUN     INTEGER,
    TOPLAMMIKTAR  NUMERIC(18,4),
    ORTMIK        NUMERIC(18,4),
    TOPLAMTUTAR   NUMERIC(18,4),
    ORTTUTAR      NUMERIC(18,4),
    TOPLAMKM      NUMERIC(18,4),
    TOPLAMSAAT    INTEGER,
    KMHARCAMA     NUMERIC(18,6),
    KM_LT         NUMERIC(18,6),
    LT_KM         NUMERIC(18,6),
    SAAT_LT       NUMERIC(18,6),
    LT_SAAT       NUMERIC(18,6))
AS
    DECLARE VARIABLE ILK DATE;
    DECLARE VARIABLE SON DATE;
BEGIN
    FOR SELECT ARACPLAKANO FROM SP_DONEM_ARACLAR(:P1, :P2)
          INTO :ARACPLAKANO
    DO
    BEGIN
        SELECT R.TOPLAMMIKTAR, R.TOPLAMTUTAR, R.TOPLAMKM, R.TOPLAMSAAT,
               R.KMHARCAMA, R.KM_LT, R.LT_KM, R.SAAT_LT, R.LT_SAAT,
               R.ILK_TARIH, R.SON_TARIH
          FROM SP_RAPOR1(:ARACPLAKANO, :P1, :P2) R
          INTO :TOPLAMMIKTAR, :TOPLAMTUTAR, :TOPLAMKM, :TOPLAMSAAT,
               :KMHARCAMA, :KM_LT, :LT_KM, :SAAT_LT, :LT_SAAT, :ILK, :SON;

        RAPOR_GUN = ABS(DATEDIFF(DAY FROM COALESCE(:P1, :ILK) TO COALESCE(:P2, :SON)));
        IF (RAPOR_GUN IS NULL OR RAPOR_GUN < 1) THEN
            RAPOR_GUN = 1;
        ORTMIK = CAST(TOPLAMMIKTAR AS DOUBLE PRECISION) / RAPOR_GUN;
        ORTTUTAR = CAST(TOPLAMTUTAR AS DOUBLE PRECISION) / RAPOR_GUN;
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
CREATE PROCEDURE SP_RAPOR4 (P1 DATE, P2 DATE, P_TANKER INTEGER = NULL)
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
CREATE PROCEDURE SP_RAPOR5 (P1 DATE, P2 DATE)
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
CREATE PROCEDURE SP_RAPOR6 (P1 DATE)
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
CREATE PROCEDURE SP_SERVIS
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

/*
  sp_parca_degisim: how many times a part has been changed on a vehicle =
  the number of maintenance records of that plate that list the part (a
  record listing the part on two lines counts once). The record being edited
  counts itself, so the first change shows 1. Always one row.
*/
CREATE PROCEDURE SP_PARCA_DEGISIM (PLAKA VARCHAR(100), PARCA_ID INTEGER)
RETURNS (OP_DEGISIM INTEGER)
AS
BEGIN
    SELECT COUNT(DISTINCT P.SERVIS_ID) FROM SERVIS_PARCA P
     WHERE P.PLAKA = :PLAKA AND P.PARCA_ID = :PARCA_ID
      INTO :OP_DEGISIM;
    SUSPEND;
END^

SET TERM ; ^


/* ---------------------------------------------------------------------------
   Starting rows of the template: the general settings and common fuel types.
   Keys come from the generators, so later rows never collide with them.
   ------------------------------------------------------------------------- */

INSERT INTO TANIMLAR (ID, PARA_ONDALIK, MIKTAR_ONDALIK, KM_SAAT_UYARI, TANKER_UYARI, AZAMI_LITRE, AZAMI_FIYAT, SAAT_UYARI)
VALUES (NEXT VALUE FOR GEN_TANIMLAR_ID, 2, 2, 500, 1000, 100000, 10000, 50);

INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES (NEXT VALUE FOR GEN_AKARYAKIT_TURU_ID, 'MOTORİN');
INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES (NEXT VALUE FOR GEN_AKARYAKIT_TURU_ID, 'BENZİN');
INSERT INTO AKARYAKIT_TURU (ID, AKARYAKIT_TURU) VALUES (NEXT VALUE FOR GEN_AKARYAKIT_TURU_ID, 'LPG');


/* ---------------------------------------------------------------------------
   The schema version this script makes. A database made before versions were
   kept has no such table and counts as version 1. Every later change of the
   schema is an upgrade step (data/Schema.cpp) that raises the number by one,
   and this script then makes the newest version at once.
   ------------------------------------------------------------------------- */

CREATE TABLE SEMA_SURUM (
    ID     INTEGER NOT NULL,
    SURUM  INTEGER NOT NULL,
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (ID),
    CONSTRAINT CHK_SEMA_SURUM_TEK CHECK (ID = 1)
);

INSERT INTO SEMA_SURUM (ID, SURUM) VALUES (1, 8);
