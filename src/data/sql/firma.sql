/*
  FIRMA.FDB: the directory database of an installation.

  It lists the companies whose books the installation keeps (FIRMA_TANIM) and
  the users who may log in (KULLANICI). One user list serves every company.
  Both tables draw their keys from the one generator GEN_FIRMA_TANIM_ID.

  The screens post a new row before any field is filled, so every column but
  ID accepts NULL; the screens themselves refuse a company without a code and
  a user without a name or password.
*/

CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
    ID             INTEGER NOT NULL,
    FIRMA_KODU     VARCHAR(100),
    UNVANI         VARCHAR(250),
    ADRES_1        VARCHAR(250),
    ADRES_2        VARCHAR(250),
    POSTA_KODU     VARCHAR(50),
    ILCE           VARCHAR(100),
    IL             VARCHAR(100),
    TELEFON_1      VARCHAR(50),
    TELEFON_2      VARCHAR(50),
    FAKS           VARCHAR(50),
    GSM            VARCHAR(50),
    VERGI_DAIRESI  VARCHAR(150),
    VERGI_NO       VARCHAR(50),
    WEB_ADRESI     VARCHAR(250),
    EMAIL_ADRESI   VARCHAR(250),
    OZEL_ALAN_1    VARCHAR(250), -- bank name
    OZEL_ALAN_2    VARCHAR(250), -- bank branch
    OZEL_ALAN_3    VARCHAR(250), -- branch code
    OZEL_ALAN_4    VARCHAR(250), -- account number
    DATA_YOL       VARCHAR(250), -- company database file name, no folder, no extension
    NOTLAR         BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

-- The login looks a company up by its code.
CREATE INDEX IX_FIRMA_TANIM_KODU ON FIRMA_TANIM (FIRMA_KODU);

CREATE TABLE KULLANICI (
    ID             INTEGER NOT NULL,
    KULLANICI_ADI  VARCHAR(100),
    SIFRE          VARCHAR(200), -- a salted hash string (or, once, a plain password)
    EKLE           VARCHAR(10),  -- 'True' / 'False'
    SIL            VARCHAR(10),
    DEGISTIR       VARCHAR(10),
    INCELE         VARCHAR(10),
    YONETICI       VARCHAR(10),
    CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);

-- The login looks a user up by name.
CREATE INDEX IX_KULLANICI_ADI ON KULLANICI (KULLANICI_ADI);
