/*
  Schema version 3: the kept stock is filled from the books and kept by the
  movements from now on; SP_RAPOR4 reads it.
*/

SET TERM ^ ;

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

SET TERM ; ^

-- What the books hold now, one row per tanker.
INSERT INTO TANKER_STOK (ID, TANKER_ID, GIRIS_LT, CIKIS_LT)
SELECT NEXT VALUE FOR GEN_TANKER_STOK_ID, T.ID,
       COALESCE((SELECT SUM(A.ALINANLITRE) FROM AKARYAKIT_ALIM A
                  WHERE A.DOKULENTANKER = T.ID), 0),
       COALESCE((SELECT SUM(C.ALINANLITRE) FROM AKARYAKIT_CIKIS C
                  WHERE C.CIKISYAPILANTANKER = T.ID), 0)
  FROM AKARYAKIT_TANKERLER T;

SET TERM ^ ;

/*
  A purchase (or the incoming row of a transfer) puts its litres into its
  tanker; a change takes the old litres out of the old tanker and puts the new
  ones into the new tanker, a removal takes them out. The date plays no part.
*/
CREATE TRIGGER AKARYAKIT_ALIM_STOK FOR AKARYAKIT_ALIM
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.DOKULENTANKER IS NOT DISTINCT FROM OLD.DOKULENTANKER) THEN
        BEGIN
            IF (NEW.ALINANLITRE IS DISTINCT FROM OLD.ALINANLITRE) THEN
                EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.DOKULENTANKER,
                    COALESCE(NEW.ALINANLITRE, 0) - COALESCE(OLD.ALINANLITRE, 0), 0);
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
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.CIKISYAPILANTANKER IS NOT DISTINCT FROM OLD.CIKISYAPILANTANKER) THEN
        BEGIN
            IF (NEW.ALINANLITRE IS DISTINCT FROM OLD.ALINANLITRE) THEN
                EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.CIKISYAPILANTANKER, 0,
                    COALESCE(NEW.ALINANLITRE, 0) - COALESCE(OLD.ALINANLITRE, 0));
            EXIT;
        END
    END
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(OLD.CIKISYAPILANTANKER, 0, -OLD.ALINANLITRE);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE SP_TANKER_STOK_YAZ(NEW.CIKISYAPILANTANKER, 0, NEW.ALINANLITRE);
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
    TANKERADI         VARCHAR(100),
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

SET TERM ; ^
