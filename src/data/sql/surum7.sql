/*
  Schema version 7: figures no real issue reaches are refused, and a vehicle's
  readings follow the order of time.

  An issue's litres and a litre's price have upper bounds in the general
  settings (AZAMI_LITRE, AZAMI_FIYAT), far above any real issue and far below
  what makes the amount, the pump counter or a report's sum overflow.

  ONCEKI_ELLE marks an issue whose previous reading the user set by hand: the
  database keeps such a reading when an earlier issue of the vehicle changes.
*/

ALTER TABLE TANIMLAR ADD AZAMI_LITRE NUMERIC(18,4) DEFAULT 100000;
ALTER TABLE TANIMLAR ADD AZAMI_FIYAT NUMERIC(18,4) DEFAULT 10000;
ALTER TABLE AKARYAKIT_CIKIS ADD ONCEKI_ELLE SMALLINT DEFAULT 0;
