/*
  Schema version 5: the two rows a tanker transfer keeps (a purchase into the
  target tanker and an issue out of the source, TA_ID naming the transfer)
  follow their transfer only. Changing or deleting one of them directly would
  leave the two tankers' stock out of step with the transfer; the database
  refuses it, and the transfer itself is changed or deleted instead.
*/

CREATE EXCEPTION E_TANKER_TRANSFER 'Tanker Transfer İşlemi ! Bu kayıt bir tanker transferinin parçasıdır; tek başına değiştirilemez ya da silinemez. Transferi "Tanker Transfer" ekranından değiştiriniz ya da siliniz.';

SET TERM ^ ;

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
CREATE OR ALTER TRIGGER TANKER_AKTARIM_AIU FOR TANKER_AKTARIM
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

SET TERM ; ^
