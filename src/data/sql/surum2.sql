/*
  Schema version 2: the kept stock of each tanker, its table.

  TANKER_STOK holds the changes of a tanker's stock, one row per change, and is
  only ever inserted into by the movements: a purchase, an issue or a transfer
  adds its litres, and a change or removal adds the opposite of what it added
  before. Two users posting against the same tanker each insert rows of their
  own, so neither waits on the other. From time to time the committed rows of a
  tanker are folded into one (SP_TANKER_STOK_TOPLA), so that reading a stock
  sums a handful of rows however long the books are:
      stock = BASLANGICMIKTARI + SUM(GIRIS_LT) - SUM(CIKIS_LT)
  GIRIS_LT is what came in (purchases, transfers in), CIKIS_LT what went out
  (issues, transfers out).
*/

CREATE SEQUENCE GEN_TANKER_STOK_ID;

CREATE TABLE TANKER_STOK (
    ID         BIGINT NOT NULL,
    TANKER_ID  INTEGER NOT NULL,
    GIRIS_LT   NUMERIC(18,4) NOT NULL,
    CIKIS_LT   NUMERIC(18,4) NOT NULL,
    CONSTRAINT PK_TANKER_STOK PRIMARY KEY (ID),
    CONSTRAINT FK_TANKER_STOK_TANKER FOREIGN KEY (TANKER_ID)
        REFERENCES AKARYAKIT_TANKERLER (ID) ON DELETE CASCADE
);
