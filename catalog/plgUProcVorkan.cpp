// The warehouse plug-in's stored procedures. The texts are written here with ordinary line breaks and stored
// with the single carriage return that the procedure catalog keeps between lines.
#include "plgUProcVorkan.h"

namespace {

// Event of the host: a production order is released into production.
const char* const kZadaniPrikazuDoVyroby1 = R"SQL(CREATE PROCEDURE dbo.EP2_ZadaniPrikazuDoVyroby1
/* Host event on releasing a production order (#TabParEP2_ZadaniPrikazuDoVyroby1.IDPrikaz): sets the
   order's KmenoveStredisko to the production centre _vyrobniStredisko of its series, NULL when the series
   has none. Returns 0. */
AS
SET NOCOUNT ON
UPDATE pr SET KmenoveStredisko = rpe._vyrobniStredisko
FROM TabPrikaz pr
  INNER JOIN #TabParEP2_ZadaniPrikazuDoVyroby1 par ON par.IDPrikaz = pr.ID
  INNER JOIN TabRadyPrikazu rp ON rp.Rada = pr.Rada
  LEFT OUTER JOIN TabRadyPrikazu_EXT rpe ON rpe.ID = rp.ID
RETURN 0)SQL";

// A preset line changes warehouse only when both code lists agree: the order's series gives the
// candidate warehouses, and the material's goods group has to be listed under one of them. With
// series R assigned to A and B and group G listed only under B, a G material goes to B. A group
// listed under neither drops out of the inner joins, and its line keeps its warehouse. The test
// for state 20 or 30 belongs to the first UPDATE alone, so the centre is set in any state. The
// LEFT JOIN is what turns a missing extension row into NULL.
const char* const kZadaniPrikazuDoVyroby = R"SQL(CREATE PROCEDURE dbo.EP2_ZadaniPrikazuDoVyroby
/* Host event on releasing a production order (#TabParEP2_ZadaniPrikazuDoVyroby.IDPrikaz): for an order in
   state 20 or 30 moves its current preset material lines to the warehouse that the two code lists assign
   to the order's series and the material's goods group, then sets the order's KmenoveStredisko from its
   series as dbo.EP2_ZadaniPrikazuDoVyroby1 does. Returns 0. */
AS
SET NOCOUNT ON
UPDATE prk SET Sklad = skz.L_Cislo, VychoziSklad = skz.L_Cislo
FROM TabPrKVazby prk
  INNER JOIN #TabParEP2_ZadaniPrikazuDoVyroby par ON par.IDPrikaz = prk.IDPrikaz
  INNER JOIN TabPrikaz pr ON pr.ID = prk.IDPrikaz
  INNER JOIN TabKmenZbozi kz ON kz.ID = prk.nizsi
  INNER JOIN TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF rsk ON rsk.L_Rada = pr.Rada
  INNER JOIN TabDVV307E582B46044A9EAEDA761C8FC10088 skz ON skz.L_Cislo = rsk.P_Cislo AND skz.P_SkupZbo = kz.SkupZbo
WHERE prk.IDOdchylkyDo IS NULL
  AND prk.Prednastaveno = 1
  AND pr.StavPrikazu IN (20, 30)
UPDATE pr SET KmenoveStredisko = rpe._vyrobniStredisko
FROM TabPrikaz pr
  INNER JOIN #TabParEP2_ZadaniPrikazuDoVyroby par ON par.IDPrikaz = pr.ID
  INNER JOIN TabRadyPrikazu rp ON rp.Rada = pr.Rada
  LEFT OUTER JOIN TabRadyPrikazu_EXT rpe ON rpe.ID = rp.ID
RETURN 0)SQL";

// The missing quantity is the item's quantity less the batches it already holds, so a repeated
// call adds only what is still open. With 10 needed, 3 held and free batches of 4 and 5, an issue
// takes 4 and then 3; a receipt puts all 7 on the first and leaves the loop. A batch already on
// the item has its row increased. @IDVyrCis is cleared each round because a SELECT that finds no
// row leaves variables as they were, and the last batch would then be used beyond its free
// quantity. When candidates run out, the rest stays unfilled.
const char* const kDoplnVyrCisNadPol = R"SQL(CREATE PROCEDURE dbo.duv_doplnVyrCisNadPol
  @idPolozka int,
  @prijem bit = 0
/* Fills the batches (TabVyrCP) of one unrealized document item from the batches of its stock card, oldest
   first: an issue item (@prijem=0, kinds 2 and 4) takes from each batch what the document leaves free, a
   receipt item (@prijem=1, kind 0) puts its whole missing quantity on the oldest batch. Any other item is
   left alone. Returns 0. */
AS
SET NOCOUNT ON
DECLARE @IDDoklad int, @IDZboSklad int, @Potreba numeric(19,6), @Poradi int, @IDVyrCis int,
  @Nazev nvarchar(100), @Volno numeric(19,6), @Davka numeric(19,6), @IDVyrCP int
DECLARE @Kandidati TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, IDVyrCis int NOT NULL, Nazev nvarchar(100) NULL,
  Volno numeric(19,6) NOT NULL)
SELECT @IDDoklad = pz.IDDoklad, @IDZboSklad = pz.IDZboSklad, @Potreba = pz.Mnozstvi
FROM TabPohybyZbozi pz
WHERE pz.ID = @idPolozka
  AND pz.SkutecneDatReal IS NULL
  AND ((@prijem = 0 AND pz.DruhPohybuZbo IN (2, 4)) OR (@prijem = 1 AND pz.DruhPohybuZbo = 0))
IF @@ROWCOUNT = 0
  RETURN 0
SET @Potreba = ISNULL(@Potreba, 0)
  - ISNULL((SELECT SUM(vcp.Mnozstvi) FROM TabVyrCP vcp WHERE vcp.IDPolozkaDokladu = @idPolozka), 0)
IF @Potreba <= 0
  RETURN 0
/* Free quantity of a batch: its quantity less everything the items of this document already hold on it. */
INSERT INTO @Kandidati (IDVyrCis, Nazev, Volno)
SELECT vcs.ID, vcs.Nazev1, vcs.Mnozstvi - ISNULL(pri.Mnozstvi, 0)
FROM TabVyrCS vcs
  LEFT OUTER JOIN (SELECT vcd.IDVyrCis, SUM(vcd.Mnozstvi) AS Mnozstvi
      FROM TabVyrCP vcd
        INNER JOIN TabPohybyZbozi pzd ON pzd.ID = vcd.IDPolozkaDokladu
      WHERE pzd.IDDoklad = @IDDoklad
      GROUP BY vcd.IDVyrCis) pri ON pri.IDVyrCis = vcs.ID
WHERE vcs.IDStavSkladu = @IDZboSklad
  AND vcs.Mnozstvi - ISNULL(pri.Mnozstvi, 0) > 0
ORDER BY ISNULL(vcs.DatVstup, vcs.DatPorizeni), vcs.ID
SET @Poradi = 0
WHILE @Potreba > 0
BEGIN
  SET @IDVyrCis = NULL
  SELECT TOP 1 @Poradi = k.Poradi, @IDVyrCis = k.IDVyrCis, @Nazev = k.Nazev, @Volno = k.Volno
  FROM @Kandidati k
  WHERE k.Poradi > @Poradi
  ORDER BY k.Poradi
  IF @IDVyrCis IS NULL
    BREAK
  IF @prijem = 1 OR @Volno >= @Potreba
    SET @Davka = @Potreba
  ELSE
    SET @Davka = @Volno
  SET @IDVyrCP = (SELECT MIN(vce.ID) FROM TabVyrCP vce WHERE vce.IDPolozkaDokladu = @idPolozka AND vce.IDVyrCis = @IDVyrCis)
  IF @IDVyrCP IS NOT NULL
    UPDATE TabVyrCP SET Mnozstvi = Mnozstvi + @Davka WHERE ID = @IDVyrCP
  ELSE
    INSERT INTO TabVyrCP (IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES (@idPolozka, @IDVyrCis, @Nazev, @Davka)
  SET @Potreba = @Potreba - @Davka
  IF @prijem = 1
    BREAK
END
RETURN 0)SQL";

// The rows are read back by SUSER_SNAME(), so dbo.duv_napocetPozadPreskl has to run first under
// the same login. A walked row stores the stock after its own demand, and adding MnozstviDokVP
// gives the stock before it: 10 in stock and a demand of 4 store 6, and 6 + 4 returns 10. Demands
// are clamped at zero, so stock cannot rise along the walk, and the earliest date with the highest
// VirtSSVyroba finds its start. TabInvItem.IDSklad is the ID of a stock card; the warehouse number
// comes from that card. Marks in inventories other than the first item's have no effect.
const char* const kDoplnitVirtStavSkladu = R"SQL(CREATE PROCEDURE dbo.duv_doplnitVirtStavSkladu
/* Fills the book quantity of an inventory with the virtual production stock: recomputes the login's
   coverage worksheet for the warehouse of the first marked inventory item (#Oznacene) and sets MnozstviSklad
   of every item of that inventory to VirtSSVyroba + MnozstviDokVP of the worksheet row of its goods (the
   earliest required date, then the highest virtual stock, among rows where that sum is not negative).
   Items without such a row keep their quantity. Returns 0. */
AS
SET NOCOUNT ON
DECLARE @IDInvItem int, @IDInventury int, @Sklad nvarchar(30)
SELECT @IDInvItem = MIN(o.ID) FROM #Oznacene o
IF @IDInvItem IS NULL
  RETURN 0
SELECT @IDInventury = ii.IDDoklad, @Sklad = ss.IDSklad
FROM TabInvItem ii
  INNER JOIN TabStavSkladu ss ON ss.ID = ii.IDSklad
WHERE ii.ID = @IDInvItem
IF @Sklad IS NULL
  RETURN 0
EXEC dbo.duv_napocetPozadPreskl @cisloSklad = @Sklad
UPDATE iv SET MnozstviSklad = vs.VirtStav
FROM TabInvItem iv
  INNER JOIN TabStavSkladu ssi ON ssi.ID = iv.IDSklad
  CROSS APPLY (SELECT TOP 1 paz.VirtSSVyroba + paz.MnozstviDokVP AS VirtStav
      FROM GTabPreskladneniAZajisteni paz
      WHERE paz.Autor = SUSER_SNAME()
        AND paz.nizsi = ssi.IDKmenZbozi
        AND paz.VirtSSVyroba + paz.MnozstviDokVP >= 0
      ORDER BY paz.PozadDatVyskl, paz.VirtSSVyroba DESC) vs
WHERE iv.IDDoklad = @IDInventury
RETURN 0)SQL";

// The walk carries the stock @V, which may go below zero, and the open relocation requests @R from
// row to row of one material. @Radky must therefore be sorted by material first, as both are
// reloaded when nizsi changes. Take V=10, R=5 and demands 8, 6 and 4. The first is secured in full
// and leaves 2. The second secures 2, reserves 4 and leaves V=-4, R=1. The third secures nothing,
// reserves 1 and has 3 still to relocate. Rows whose material is not in @Materialy keep their
// inserted zeros. A _DobaSuseni of 1.5 moves the required date 5400 seconds earlier.
const char* const kNapocetPozadPreskl = R"SQL(CREATE PROCEDURE dbo.duv_napocetPozadPreskl
  @cisloSklad nvarchar(30)
/* Recomputes the current login's coverage worksheet (GTabPreskladneniAZajisteni) for one production
   warehouse: one row per planned order and current preset material line, then per material a walk over the
   rows by required date that spends the virtual stock and the outstanding relocation requests on them
   (secured, reserved and still-to-relocate quantities). Other logins' rows are not touched. Returns 0. */
AS
SET NOCOUNT ON
DECLARE @SkladMaterialu nvarchar(30), @Poradi int, @ID int, @nizsi int, @nizsiMinule int,
  @D numeric(19,6), @V numeric(19,6), @R numeric(19,6), @VKladne numeric(19,6), @M numeric(19,6)
DECLARE @Materialy TABLE (nizsi int NOT NULL PRIMARY KEY, VirtStav numeric(19,6) NOT NULL,
  Preskl numeric(19,6) NOT NULL)
DECLARE @Radky TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, ID int NOT NULL, nizsi int NOT NULL,
  MnozstviDokVP numeric(19,6) NOT NULL)
DELETE FROM GTabPreskladneniAZajisteni WHERE Autor = SUSER_SNAME()
INSERT INTO GTabPreskladneniAZajisteni (IDPrikaz, IDStroje, nizsi, PozadDatVyskl, MnozstviDokVP, PozadMnozstvi,
  ZajisteneMnozstvi, ZbyvaKPreskladneni, Rezervovano, VirtSSVyroba, SpotrebovanyMat, Sklad, Stav, Autor)
SELECT pl.IDPrikaz, pl.IDStroje, prk.nizsi,
  CASE WHEN kze._DobaSuseni IS NULL THEN pl.OdhadZac
    ELSE DATEADD(second, -CONVERT(int, ROUND(kze._DobaSuseni * 3600, 0)), pl.OdhadZac) END,
  CASE WHEN ISNULL(prk.mnozstvi, 0) > 0 THEN prk.mnozstvi ELSE 0 END
    * CASE WHEN pl.Stav = 0 THEN (CASE WHEN pl.MnozstviPlan > 0 THEN pl.MnozstviPlan ELSE 0 END)
        ELSE (CASE WHEN pl.ZbyvaVyrobit > 0 THEN pl.ZbyvaVyrobit ELSE 0 END) END,
  pl.MnozstviPlan * ISNULL(prk.mnozstvi, 0),
  0, 0, 0, 0,
  CASE WHEN pl.Stav <> 0 THEN (pl.MnozstviPlan - pl.ZbyvaVyrobit) * ISNULL(prk.mnozstvi, 0) ELSE 0 END,
  @cisloSklad, pl.Stav, SUSER_SNAME()
FROM GTabPlanVyrComes pl
  INNER JOIN TabPrikaz pr ON pr.ID = pl.IDPrikaz
  INNER JOIN TabPrKVazby prk ON prk.IDPrikaz = pr.ID
  INNER JOIN TabKmenZbozi_EXT kze ON kze.ID = prk.nizsi
WHERE pr.KmenoveStredisko = @cisloSklad
  AND prk.IDOdchylkyDo IS NULL
  AND prk.Prednastaveno = 1
  AND prk.Sklad = @cisloSklad
  AND kze._noveWMS = 1
SELECT @SkladMaterialu = se._SkladMaterialuVyroba
FROM TabStrom st
  INNER JOIN TabStrom_EXT se ON se.ID = st.ID
WHERE st.Cislo = @cisloSklad
/* Virtual stock of a material: received without issue here, plus what unrealized issues of the material
   warehouse are bringing, less what the planned orders consume by their bills of material (each plan row
   once per bill-of-material link). */
INSERT INTO @Materialy (nizsi, VirtStav, Preskl)
SELECT ss.IDKmenZbozi,
  ISNULL(ss.MnozSPrijBezVyd, 0)
  + ISNULL((SELECT SUM(pzm.Mnozstvi)
      FROM TabPohybyZbozi pzm
        INNER JOIN TabDokladyZbozi dzm ON dzm.ID = pzm.IDDoklad
        INNER JOIN TabStavSkladu ssm ON ssm.ID = pzm.IDZboSklad
      WHERE dzm.DruhPohybuZbo IN (2, 4)
        AND dzm.Realizovano = 0
        AND ssm.IDSklad = @SkladMaterialu
        AND ssm.IDKmenZbozi = ss.IDKmenZbozi), 0)
  - ISNULL((SELECT SUM(kvo.mnozstvi * ISNULL(plo.MnozstviNeodvedene, 1))
      FROM GTabPlanVyrComes plo
        INNER JOIN TabPrikaz pro ON pro.ID = plo.IDPrikaz
        INNER JOIN TabKvazby kvo ON kvo.vyssi = pro.IDTabKmen
      WHERE kvo.nizsi = ss.IDKmenZbozi
        AND kvo.ZmenaDo IS NULL
        AND pro.KmenoveStredisko = @cisloSklad
        AND EXISTS (SELECT * FROM TabPrKVazby prko
            WHERE prko.IDPrikaz = pro.ID AND prko.IDOdchylkyDo IS NULL AND prko.Prednastaveno = 1
              AND prko.Sklad = @cisloSklad)), 0)
  - ISNULL((SELECT SUM(kvz.mnozstvi)
      FROM GTabPlanVyrComes plz
        INNER JOIN TabPrikaz prz ON prz.ID = plz.IDPrikaz
        INNER JOIN TabKvazby kvz ON kvz.vyssi = prz.IDTabKmen
      WHERE kvz.nizsi = ss.IDKmenZbozi
        AND kvz.ZmenaDo IS NULL
        AND prz.KmenoveStredisko = @cisloSklad
        AND plz.ZbyvaVyrobit < 0
        AND EXISTS (SELECT * FROM TabPrKVazby prkz
            WHERE prkz.IDPrikaz = prz.ID AND prkz.IDOdchylkyDo IS NULL AND prkz.Prednastaveno = 1
              AND prkz.Sklad = @cisloSklad)), 0),
  ISNULL((SELECT SUM(pp.MnozstviNepreskl)
      FROM GTabPozadNaPreskladDoVyroby pp
      WHERE pp.nizsi = ss.IDKmenZbozi AND pp.SkladCil = @cisloSklad), 0)
FROM TabStavSkladu ss
  INNER JOIN TabKmenZbozi_EXT kzs ON kzs.ID = ss.IDKmenZbozi
WHERE ss.IDSklad = @cisloSklad
  AND kzs._noveWMS = 1
  AND EXISTS (SELECT * FROM GTabPlanVyrComes plm
      INNER JOIN TabPrikaz prm ON prm.ID = plm.IDPrikaz
      INNER JOIN TabKvazby kvm ON kvm.vyssi = prm.IDTabKmen
    WHERE kvm.nizsi = ss.IDKmenZbozi
      AND kvm.ZmenaDo IS NULL
      AND prm.KmenoveStredisko = @cisloSklad
      AND EXISTS (SELECT * FROM TabPrKVazby prkm
          WHERE prkm.IDPrikaz = prm.ID AND prkm.IDOdchylkyDo IS NULL AND prkm.Prednastaveno = 1
            AND prkm.Sklad = @cisloSklad))
INSERT INTO @Radky (ID, nizsi, MnozstviDokVP)
SELECT paz.ID, paz.nizsi, paz.MnozstviDokVP
FROM GTabPreskladneniAZajisteni paz
  INNER JOIN @Materialy mat ON mat.nizsi = paz.nizsi
WHERE paz.Autor = SUSER_SNAME()
ORDER BY paz.nizsi, paz.PozadDatVyskl, paz.ID
SET @Poradi = 0
SET @nizsiMinule = NULL
WHILE 1 = 1
BEGIN
  SET @ID = NULL
  SELECT TOP 1 @Poradi = rad.Poradi, @ID = rad.ID, @nizsi = rad.nizsi, @D = rad.MnozstviDokVP
  FROM @Radky rad
  WHERE rad.Poradi > @Poradi
  ORDER BY rad.Poradi
  IF @ID IS NULL
    BREAK
  IF @nizsiMinule IS NULL OR @nizsi <> @nizsiMinule
  BEGIN
    SELECT @V = mat.VirtStav, @R = mat.Preskl FROM @Materialy mat WHERE mat.nizsi = @nizsi
    SET @nizsiMinule = @nizsi
  END
  SET @VKladne = CASE WHEN @V > 0 THEN @V ELSE 0 END
  IF @D <= @V
    UPDATE GTabPreskladneniAZajisteni SET ZajisteneMnozstvi = @D, VirtSSVyroba = @V - @D WHERE ID = @ID
  ELSE
  BEGIN
    SET @M = @D - @VKladne
    IF @R >= @M
    BEGIN
      UPDATE GTabPreskladneniAZajisteni SET ZajisteneMnozstvi = @VKladne, VirtSSVyroba = @V - @D, Rezervovano = @M
      WHERE ID = @ID
      SET @R = @R - @M
    END
    ELSE
    BEGIN
      UPDATE GTabPreskladneniAZajisteni SET ZajisteneMnozstvi = @VKladne, VirtSSVyroba = @V - @D, Rezervovano = @R,
        ZbyvaKPreskladneni = @D - @R - @VKladne
      WHERE ID = @ID
      SET @R = 0
    END
  END
  SET @V = @V - @D
END
UPDATE GTabPreskladneniAZajisteni SET Rezervovano = 0 WHERE Autor = SUSER_SNAME() AND Rezervovano < 0
RETURN 0)SQL";

// The parameter is accepted so that existing calls still bind, with or without a value, but the
// body does not read it. The 1 travels as a result set and not as a return code: a caller has to
// fetch a row to see it, while the return code is 0, as for a procedure that ends normally without
// RETURN. A caller that needs fresh figures has to run dbo.duv_napocetPozadPreskl, which takes a
// warehouse number and not a material.
const char* const kAktualizacePreskladneniAZajisteni =
    R"SQL(CREATE PROCEDURE dbo.duv_aktualizacePreskladneniAZajisteni
  @nizsi int = NULL
/* Kept for callers of the former per-material update of the coverage worksheet, which is retired (the
   worksheet is recomputed as a whole by dbo.duv_napocetPozadPreskl): changes nothing and returns a one-row
   result holding 1. */
AS
SET NOCOUNT ON
SELECT 1)SQL";

// Inside a caller's transaction BEGIN TRAN raises the count from 1 to 2. Rolling back to the save
// point undoes the work but not the count, so the COMMIT after it is needed to return to 1.
// @@ERROR is copied right after each EXEC because the next statement resets it. For issue 120 the
// waiting movements carry -120; their IDs go into @Pohyby before the UPDATE overwrites that mark,
// since the copying of item lines could no longer find them by it. Goods without a stock card in
// the target warehouse are still copied, with NULL for card, batch and receipt line.
const char* const kOpozdenaRealizacePrijemVydej = R"SQL(CREATE PROCEDURE dbo.duv_opozdenaRealizacePrijemVydej
  @IDDokZbo int,
  @IDPohybManJedPrevod int = NULL,
  @RealizovatNavazDoklad bit = 0
/* Realizes one deferred receipt or issue document. For a transfer issue it also creates the follow-up
   receipt in the target warehouse, points the handling-unit movement at it, copies the movement's item lines
   onto the receipt lines and, with @RealizovatNavazDoklad=1, realizes the receipt. Returns 0 on success or
   when the document is not an unrealized receipt or issue, 1 on failure; a failure undoes all of it, so the
   issue is never left realized without its follow-up receipt. */
AS
SET NOCOUNT ON
DECLARE @DruhPohybuZbo int, @IDSkladPrevodu nvarchar(30), @TypPrevodky nvarchar(30), @Chyba int, @CisloChyby int,
  @IDPrijemky int
DECLARE @Pohyby TABLE (ID int NOT NULL PRIMARY KEY)
SELECT @DruhPohybuZbo = dz.DruhPohybuZbo, @IDSkladPrevodu = dz.IDSkladPrevodu, @TypPrevodky = dz.TypPrevodky
FROM TabDokladyZbozi dz
WHERE dz.ID = @IDDokZbo
  AND dz.DruhPohybuZbo IN (0, 2, 4)
  AND dz.Realizovano = 0
IF @DruhPohybuZbo IS NULL
  RETURN 0
IF OBJECT_ID(N'tempdb..#TabTempUziv') IS NULL
  CREATE TABLE #TabTempUziv (Tabulka nvarchar(255) COLLATE DATABASE_DEFAULT NOT NULL, [SCOPE_IDENTITY] int NULL,
    Datum datetime NULL)
SET @Chyba = 0
BEGIN TRAN
SAVE TRAN OpozdenaRealizace
IF @DruhPohybuZbo = 0
BEGIN
  EXEC dbo.hp_realizuj_prijem @IDDokZbo, NULL, 0, @Chyba OUTPUT
  SET @CisloChyby = @@ERROR
  IF @CisloChyby <> 0 OR ISNULL(@Chyba, 0) <> 0
    GOTO Neuspech
END
ELSE
BEGIN
  EXEC dbo.hp_realizuj_vydej @IDDokZbo, NULL, 0, 0, @Chyba OUTPUT
  SET @CisloChyby = @@ERROR
  IF @CisloChyby <> 0 OR ISNULL(@Chyba, 0) <> 0
    GOTO Neuspech
  IF ISNULL(@IDSkladPrevodu, N'') <> N'' AND ISNULL(@TypPrevodky, N'') <> N''
  BEGIN
    EXEC dbo.hp_generuj_storno_doklad @IDDokZbo, 0, @TypPrevodky, @IDSkladPrevodu, NULL, NULL, @IDPrijemky OUTPUT,
      @Chyba OUTPUT, 1, 1, 0, 1, NULL
    SET @CisloChyby = @@ERROR
    IF @CisloChyby <> 0 OR ISNULL(@Chyba, 0) <> 0 OR @IDPrijemky IS NULL
      GOTO Neuspech
    /* Movements waiting for the transfer receipt carry the negated issue document. */
    IF @IDPohybManJedPrevod IS NOT NULL
      INSERT INTO @Pohyby (ID) SELECT pmj.ID FROM Vorkan_PohybManJed pmj WHERE pmj.ID = @IDPohybManJedPrevod
    ELSE
      INSERT INTO @Pohyby (ID) SELECT pmj.ID FROM Vorkan_PohybManJed pmj WHERE pmj.IDDokZbo = -@IDDokZbo
    UPDATE Vorkan_PohybManJed SET IDDokZbo = @IDPrijemky WHERE ID IN (SELECT poh.ID FROM @Pohyby poh)
    INSERT INTO Vorkan_PohybManJedPolOZ (IDPohybManJed, IDNadManJed, IDManJed, IDManJedPol, IDStavSkladu,
      IDKmenZbozi, IDVyrCis, Mnozstvi, IDPohZbo)
    SELECT pms.IDPohybManJed, pms.IDNadManJed, pms.IDManJed, pms.IDManJedPol, ssc.ID, pms.IDKmenZbozi,
      (SELECT MIN(vcs.ID) FROM TabVyrCS vcs WHERE vcs.IDStavSkladu = ssc.ID AND vcs.Nazev1 = pms.VyrCislo),
      pms.Mnozstvi,
      (SELECT MIN(pzp.ID) FROM TabPohybyZbozi pzp WHERE pzp.IDDoklad = @IDPrijemky AND pzp.IDZboSklad = ssc.ID)
    FROM Vorkan_PohybManJedStruk pms
      INNER JOIN @Pohyby poh ON poh.ID = pms.IDPohybManJed
      LEFT OUTER JOIN TabStavSkladu ssc ON ssc.IDKmenZbozi = pms.IDKmenZbozi AND ssc.IDSklad = @IDSkladPrevodu
    WHERE pms.TypRadku = 1
      AND pms.Mnozstvi > 0
    IF @RealizovatNavazDoklad = 1
    BEGIN
      SET @Chyba = 0
      EXEC dbo.hp_realizuj_prijem @IDPrijemky, NULL, 0, @Chyba OUTPUT
      SET @CisloChyby = @@ERROR
      IF @CisloChyby <> 0 OR ISNULL(@Chyba, 0) <> 0
        GOTO Neuspech
    END
  END
END
COMMIT TRAN
RETURN 0
Neuspech:
/* Back to the save point, so that a transaction of the caller survives; an uncommittable one cannot. */
IF XACT_STATE() = 1
BEGIN
  ROLLBACK TRAN OpozdenaRealizace
  COMMIT TRAN
END
ELSE IF XACT_STATE() = -1
  ROLLBACK TRAN
RETURN 1)SQL";

// TABLOCKX holds until the COMMIT that stores state 2, so two runs cannot claim the same row; a
// run that finds nothing left gets @ID NULL and tests the queue again. Failed rows return to state
// 1 with the attempt not yet counted, and without #VyrizeneZaznamy the loop would pick them again
// at once. PocetPokusu goes from NULL to 1, 2 and 3 over three failing runs, and the row then no
// longer qualifies. An error in the called procedure jumps straight to CATCH, past that
// procedure's own cleanup, so the ROLLBACK must come before the row is set to 1.
const char* const kOpozdenaRealizacePrijemVydejHromadne =
    R"SQL(CREATE PROCEDURE dbo.duv_opozdenaRealizacePrijemVydejHromadne
/* Works through the deferred-realization queue (GTabOpozdenaRealizace): each waiting row (new, or failed
   with fewer than 3 counted attempts) is claimed under an exclusive table lock, committed as being processed
   (2), realized by dbo.duv_opozdenaRealizacePrijemVydej and set to its result (0 OK, 1 NOK). A row whose
   realization raised an error is set to 1. Every row that failed, by its result or by an error, is
   remembered in #VyrizeneZaznamy, is not tried again in this run and has its attempt counted, so that a
   failed row is taken again only until it has 3 attempts. Returns 0. */
AS
SET NOCOUNT ON
DECLARE @ID int, @IDDokZbo int, @IDPohybManJedPrevod int, @RealizovatNavazDoklad bit, @Vysledek int
IF OBJECT_ID(N'tempdb..#tabtempuziv') IS NULL
  CREATE TABLE #tabtempuziv (tabulka varchar(255) COLLATE DATABASE_DEFAULT NOT NULL, [scope_identity] int NULL,
    datum datetime NULL)
IF OBJECT_ID(N'tempdb..#VyrizeneZaznamy') IS NOT NULL
  DROP TABLE #VyrizeneZaznamy
CREATE TABLE #VyrizeneZaznamy (ID int)
WHILE EXISTS (SELECT * FROM GTabOpozdenaRealizace orc
    WHERE (orc.StavRealizace IS NULL OR (orc.StavRealizace = 1 AND ISNULL(orc.PocetPokusu, 0) < 3))
      AND NOT EXISTS (SELECT * FROM #VyrizeneZaznamy vzc WHERE vzc.ID = orc.ID))
BEGIN
  SET @ID = NULL
  BEGIN TRAN
  SELECT TOP 1 @ID = orz.ID, @IDDokZbo = orz.IDDokZbo, @IDPohybManJedPrevod = orz.IDPohybManJedPrevod,
    @RealizovatNavazDoklad = orz.RealizovatNavazDoklad
  FROM GTabOpozdenaRealizace orz WITH (TABLOCKX)
  WHERE (orz.StavRealizace IS NULL OR (orz.StavRealizace = 1 AND ISNULL(orz.PocetPokusu, 0) < 3))
    AND NOT EXISTS (SELECT * FROM #VyrizeneZaznamy vzz WHERE vzz.ID = orz.ID)
  ORDER BY orz.DatPorizeni, orz.ID
  IF @ID IS NOT NULL
    UPDATE GTabOpozdenaRealizace SET StavRealizace = 2 WHERE ID = @ID
  COMMIT TRAN
  IF @ID IS NOT NULL
  BEGIN
    BEGIN TRY
      EXEC @Vysledek = dbo.duv_opozdenaRealizacePrijemVydej @IDDokZbo = @IDDokZbo,
        @IDPohybManJedPrevod = @IDPohybManJedPrevod, @RealizovatNavazDoklad = @RealizovatNavazDoklad
      UPDATE GTabOpozdenaRealizace SET StavRealizace = CONVERT(smallint, @Vysledek), DatumRealizace = GETDATE()
      WHERE ID = @ID
      IF @Vysledek <> 0
        INSERT INTO #VyrizeneZaznamy (ID) VALUES (@ID)
    END TRY
    BEGIN CATCH
      IF @@TRANCOUNT > 0
        ROLLBACK TRAN
      UPDATE GTabOpozdenaRealizace SET StavRealizace = 1 WHERE ID = @ID
      INSERT INTO #VyrizeneZaznamy (ID) VALUES (@ID)
    END CATCH
  END
END
UPDATE GTabOpozdenaRealizace SET PocetPokusu = ISNULL(PocetPokusu, 0) + 1
WHERE ID IN (SELECT vzp.ID FROM #VyrizeneZaznamy vzp)
RETURN 0)SQL";

// Clearing the chosen scope first leaves each line competing only with requirements outside it and
// with those this run gave to earlier lines; candidates are therefore rebuilt for every line. A
// quantity of 3 with PrepMnozstvi 4 needs 12; free items of 5 and 4 give two requirements, and a
// third without unit holds 3. Units tied to this issue come first, then the locations singled out
// in the ORDER BY, then items with a batch record, by expiry. A missing date counts as the year
// 9999 and sorts last. Emptying @Kandidati does not restart its IDENTITY, but the walk needs only
// rising positions.
const char* const kVypocetPozadNaVychystani = R"SQL(CREATE PROCEDURE dbo.DUV_VypocetPozadNaVychystani
  @IDDokZbo int = NULL,
  @Sklad nvarchar(30) = NULL
/* Recomputes the picking requirements (GTabPozadNaVychystani) of the issue document @IDDokZbo and the
   warehouse @Sklad (NULL matches all): drops requirements that lost their item or their release, then gives
   every line of an issue released for picking, by dispatch time, the free quantity of the best handling-unit
   items and one requirement without handling unit for what remains. One transaction; returns 0, or raises
   the error (severity 16) with nothing changed. */
AS
SET NOCOUNT ON
DECLARE @Poradi int, @IDPohZbo int, @IDDokladu int, @SkladDokladu nvarchar(30), @IDKmenZbozi int,
  @IDStavSkladu int, @Potreba numeric(19,6), @PoradiKand int, @IDManJedPol int, @IDManJed int, @IDNadManJed int,
  @Volno numeric(19,6), @Davka numeric(19,6), @Zprava nvarchar(2048)
DECLARE @Radky TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, IDPohZbo int NOT NULL, IDDokZbo int NOT NULL,
  Sklad nvarchar(30) NOT NULL, IDKmenZbozi int NOT NULL, IDStavSkladu int NOT NULL, Potreba numeric(19,6) NOT NULL)
DECLARE @Kandidati TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, IDManJedPol int NOT NULL, IDManJed int NULL,
  IDNadManJed int NULL, Volno numeric(19,6) NOT NULL)
BEGIN TRY
  BEGIN TRAN
  DELETE FROM GTabPozadNaVychystani
  WHERE (@IDDokZbo IS NULL OR IDDokZbo = @IDDokZbo)
    AND (@Sklad IS NULL OR Sklad = @Sklad)
  DELETE pnv FROM GTabPozadNaVychystani pnv
  WHERE NOT EXISTS (SELECT * FROM TabPohybyZbozi pzx WHERE pzx.ID = pnv.IDPohZbo)
    OR NOT EXISTS (SELECT * FROM TabDokladyZbozi dzx
        INNER JOIN TabDokladyZbozi_EXT dzex ON dzex.ID = dzx.ID
      WHERE dzx.ID = pnv.IDDokZbo
        AND dzx.Realizovano = 0
        AND dzex._KVychystani = 1
        AND ISNULL(dzex._Vychystano, 0) <> 1)
  INSERT INTO @Radky (IDPohZbo, IDDokZbo, Sklad, IDKmenZbozi, IDStavSkladu, Potreba)
  SELECT pz.ID, dz.ID, dz.IDSklad, ss.IDKmenZbozi, ss.ID, ISNULL(pz.Mnozstvi * pz.PrepMnozstvi, 0)
  FROM TabPohybyZbozi pz
    INNER JOIN TabDokladyZbozi dz ON dz.ID = pz.IDDoklad
    INNER JOIN TabDokladyZbozi_EXT dze ON dze.ID = dz.ID
    INNER JOIN TabStavSkladu ss ON ss.ID = pz.IDZboSklad AND ss.IDSklad = dz.IDSklad
  WHERE dz.DruhPohybuZbo IN (2, 4)
    AND dz.Realizovano = 0
    AND dze._KVychystani = 1
    AND ISNULL(dze._Vychystano, 0) <> 1
    AND (@IDDokZbo IS NULL OR dz.ID = @IDDokZbo)
    AND (@Sklad IS NULL OR dz.IDSklad = @Sklad)
  ORDER BY dze._DatumACasExpedice, dz.ID, pz.ID
  SET @Poradi = 0
  WHILE 1 = 1
  BEGIN
    SET @IDPohZbo = NULL
    SELECT TOP 1 @Poradi = rad.Poradi, @IDPohZbo = rad.IDPohZbo, @IDDokladu = rad.IDDokZbo,
      @SkladDokladu = rad.Sklad, @IDKmenZbozi = rad.IDKmenZbozi, @IDStavSkladu = rad.IDStavSkladu,
      @Potreba = rad.Potreba
    FROM @Radky rad
    WHERE rad.Poradi > @Poradi
    ORDER BY rad.Poradi
    IF @IDPohZbo IS NULL
      BREAK
    IF @Potreba > 0
    BEGIN
      /* Free quantity of an item: its quantity less what requirements already take from it. */
      DELETE FROM @Kandidati
      INSERT INTO @Kandidati (IDManJedPol, IDManJed, IDNadManJed, Volno)
      SELECT mjp.ID, mjp.IDManJed, mj.IDNadrizeneManJed, mjp.Mnozstvi - ISNULL(vz.Mnozstvi, 0)
      FROM Vorkan_ManJedPol mjp
        INNER JOIN Vorkan_ManJed mj ON mj.ID = mjp.IDManJed
        LEFT OUTER JOIN (SELECT pvz.IDManJedPol, SUM(pvz.Mnozstvi) AS Mnozstvi
            FROM GTabPozadNaVychystani pvz
            WHERE pvz.IDManJedPol IS NOT NULL
            GROUP BY pvz.IDManJedPol) vz ON vz.IDManJedPol = mjp.ID
        LEFT OUTER JOIN TabUmisteni_EXT ue ON ue.ID = mjp.IDUmisteni
        LEFT OUTER JOIN TabStrom st ON st.Cislo = mjp.Sklad
        LEFT OUTER JOIN TabStrom_EXT se ON se.ID = st.ID
        LEFT OUTER JOIN TabVyrCS vcs ON vcs.ID = (SELECT MIN(vcx.ID) FROM TabVyrCS vcx
            WHERE vcx.IDStavSkladu = @IDStavSkladu AND vcx.Nazev1 = mjp.VyrCislo)
        LEFT OUTER JOIN TabVyrCS_EXT vcse ON vcse.ID = vcs.ID
        LEFT OUTER JOIN GTabVazbaManJedDoklad vmd ON vmd.ID = mjp.IDManJed
      WHERE mjp.Aktivni = 1
        AND mjp.IDKmenZbozi = @IDKmenZbozi
        AND mjp.Sklad = @SkladDokladu
        AND mjp.Mnozstvi - ISNULL(vz.Mnozstvi, 0) > 0
        AND (ISNULL(ue._VyjmoutZMapySkladu, 0) <> 1
          OR mjp.IDUmisteni = se._IDUmisteniRetrakOUT
          OR mjp.IDUmisteni = se._IDUmisteniExpedice
          OR ue._ExpedicniRampa = 1)
        AND ISNULL(vcse._Blokovano, 0) <> 1
        AND ISNULL(vmd.Blokovano, 0) <> 1
        AND (vmd.IDVydejky IS NULL OR vmd.IDVydejky = @IDDokladu)
      ORDER BY
        CASE WHEN vmd.IDVydejky = @IDDokladu THEN 0 ELSE 1 END,
        CASE WHEN mjp.IDUmisteni = se._IDUmisteniRetrakOUT OR mjp.IDUmisteni = se._IDUmisteniExpedice
          OR ue._ExpedicniRampa = 1 THEN 0 ELSE 1 END,
        CASE WHEN vcs.ID IS NOT NULL THEN 0 ELSE 1 END,
        ISNULL(vcs.DatExpirace, CONVERT(datetime, '99991231', 112)),
        ISNULL(vcs.DatVstup, CONVERT(datetime, '99991231', 112)),
        ISNULL(vcs.DatPorizeni, CONVERT(datetime, '99991231', 112)),
        mjp.IDUmisteni,
        mj.IDNadrizeneManJed,
        mjp.ID
      SET @PoradiKand = 0
      WHILE @Potreba > 0
      BEGIN
        SET @IDManJedPol = NULL
        SELECT TOP 1 @PoradiKand = kan.Poradi, @IDManJedPol = kan.IDManJedPol, @IDManJed = kan.IDManJed,
          @IDNadManJed = kan.IDNadManJed, @Volno = kan.Volno
        FROM @Kandidati kan
        WHERE kan.Poradi > @PoradiKand
        ORDER BY kan.Poradi
        IF @IDManJedPol IS NULL
          BREAK
        SET @Davka = CASE WHEN @Volno < @Potreba THEN @Volno ELSE @Potreba END
        INSERT INTO GTabPozadNaVychystani (Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi, IDNadManJed, IDManJed,
          IDManJedPol)
        VALUES (@SkladDokladu, @IDDokladu, @IDPohZbo, @IDKmenZbozi, @Davka, @IDNadManJed, @IDManJed, @IDManJedPol)
        SET @Potreba = @Potreba - @Davka
      END
      IF @Potreba > 0
        INSERT INTO GTabPozadNaVychystani (Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi)
        VALUES (@SkladDokladu, @IDDokladu, @IDPohZbo, @IDKmenZbozi, @Potreba)
    END
  END
  COMMIT TRAN
END TRY
BEGIN CATCH
  SET @Zprava = ERROR_MESSAGE()
  IF @@TRANCOUNT > 0
    ROLLBACK TRAN
  RAISERROR(N'%s', 16, 1, @Zprava)
  RETURN 1
END CATCH
RETURN 0)SQL";

// Works on the rows that dbo.DUV_VypocetPozadNaVychystani leaves without unit. With 10 free and
// open requirements of 6 and 9, the first is taken whole; the second keeps its ID with 4, and a
// new row holds the other 5 without unit. Writing IDManJedPol takes a row out of the search, so
// each round makes progress even where IDManJed is NULL. A content line with nothing left above
// zero is passed over. A NULL @IDManJedVstup matches no content, so nothing changes and 0 is
// returned. A later recalculation covering the document deletes these assignments and allocates
// anew.
const char* const kVlozManJedDoPozadNaVychystani =
    R"SQL(CREATE PROCEDURE dbo.DUV_VlozManJedDoPozadNaVychystani
  @IDManJedVstup int = NULL
/* Assigns the handling unit @IDManJedVstup and its sub-units to open picking requirements without handling
   unit of the same warehouse and goods, by dispatch time: each active content line gives what it still has
   free; a larger requirement is split and keeps its rest without unit. One transaction; returns 0, or raises
   the error (severity 16) with nothing changed. */
AS
SET NOCOUNT ON
DECLARE @Poradi int, @IDManJedPol int, @IDManJed int, @IDNadManJed int, @IDKmenZbozi int, @Sklad nvarchar(30),
  @Zbyva numeric(19,6), @IDPozad int, @MnozstviPozad numeric(19,6), @Davka numeric(19,6), @Zprava nvarchar(2048)
DECLARE @Obsah TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, IDManJedPol int NOT NULL, IDManJed int NULL,
  IDNadManJed int NULL, IDKmenZbozi int NOT NULL, Sklad nvarchar(30) NOT NULL, Mnozstvi numeric(19,6) NOT NULL)
BEGIN TRY
  BEGIN TRAN
  /* What a content line can still give: its quantity less what requirements already take from it. */
  INSERT INTO @Obsah (IDManJedPol, IDManJed, IDNadManJed, IDKmenZbozi, Sklad, Mnozstvi)
  SELECT smj.IDManJedPol, smj.IDManJed, smj.IDNadManJed, smj.IDKmenZbozi, smj.Sklad,
    smj.Mnozstvi - ISNULL((SELECT SUM(pvz.Mnozstvi) FROM GTabPozadNaVychystani pvz
        WHERE pvz.IDManJedPol = smj.IDManJedPol), 0)
  FROM hvw_Vorkan_StrukManJed smj
  WHERE smj.IDHledaneManJed = @IDManJedVstup
    AND smj.TypRadku = 1
    AND smj.Mnozstvi > 0
    AND smj.Aktivni = 1
    AND smj.IDManJedPol IS NOT NULL
    AND smj.IDKmenZbozi IS NOT NULL
    AND smj.Sklad IS NOT NULL
  ORDER BY smj.IDManJed, smj.IDManJedPol
  SET @Poradi = 0
  WHILE 1 = 1
  BEGIN
    SET @IDManJedPol = NULL
    SELECT TOP 1 @Poradi = obs.Poradi, @IDManJedPol = obs.IDManJedPol, @IDManJed = obs.IDManJed,
      @IDNadManJed = obs.IDNadManJed, @IDKmenZbozi = obs.IDKmenZbozi, @Sklad = obs.Sklad, @Zbyva = obs.Mnozstvi
    FROM @Obsah obs
    WHERE obs.Poradi > @Poradi
    ORDER BY obs.Poradi
    IF @IDManJedPol IS NULL
      BREAK
    WHILE @Zbyva > 0
    BEGIN
      SET @IDPozad = NULL
      SELECT TOP 1 @IDPozad = poz.ID, @MnozstviPozad = poz.Mnozstvi
      FROM GTabPozadNaVychystani poz
        LEFT OUTER JOIN TabDokladyZbozi_EXT dze ON dze.ID = poz.IDDokZbo
      WHERE poz.Sklad = @Sklad
        AND poz.IDKmenZbozi = @IDKmenZbozi
        AND poz.IDManJed IS NULL
        AND poz.IDManJedPol IS NULL
        AND poz.Mnozstvi > 0
      ORDER BY dze._DatumACasExpedice, poz.ID
      IF @IDPozad IS NULL
        BREAK
      SET @Davka = CASE WHEN @MnozstviPozad < @Zbyva THEN @MnozstviPozad ELSE @Zbyva END
      IF @MnozstviPozad > @Davka
        INSERT INTO GTabPozadNaVychystani (Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi)
        SELECT zbp.Sklad, zbp.IDDokZbo, zbp.IDPohZbo, zbp.IDKmenZbozi, @MnozstviPozad - @Davka
        FROM GTabPozadNaVychystani zbp
        WHERE zbp.ID = @IDPozad
      UPDATE GTabPozadNaVychystani SET Mnozstvi = @Davka, IDNadManJed = @IDNadManJed, IDManJed = @IDManJed,
        IDManJedPol = @IDManJedPol
      WHERE ID = @IDPozad
      SET @Zbyva = @Zbyva - @Davka
    END
  END
  COMMIT TRAN
END TRY
BEGIN CATCH
  SET @Zprava = ERROR_MESSAGE()
  IF @@TRANCOUNT > 0
    ROLLBACK TRAN
  RAISERROR(N'%s', 16, 1, @Zprava)
  RETURN 1
END CATCH
RETURN 0)SQL";

// The catalog keeps lines separated by a single carriage return.
std::string SRadkovanimCR(const char* text) {
  // The conversion goes into a new string because the constants are read-only literals. The result
  // cannot be longer than the input, since characters are dropped or replaced one for one and none
  // is inserted.
  std::string vysledek;
  // The zero terminator ends the copy, so the pointer must not be null and a zero byte inside a
  // text would cut it short. An empty text gives an empty string.
  for (const char* p = text; *p; ++p) {
    // A carriage return in the input is dropped, and the line feed beside it supplies the single
    // one that is kept. Both "a\r\nb" and "a\nb" thus become "a\rb"; without this step the first
    // would become "a\r\rb", with an empty line in between. A carriage return with no line feed
    // after it disappears and joins its two lines.
    if (*p == '\r') continue;
    // Each line feed yields exactly one carriage return, so an empty line survives as two in a row
    // and the stored text has as many lines as the literal. Other characters, indentation
    // included, pass unchanged. The stored text holds no line feed at all. The comments inside the
    // procedures are all in block form, whose end does not depend on how lines are separated; keep
    // to that form when changing a text.
    vysledek += *p == '\n' ? '\r' : *p;
  }
  return vysledek;
}

}  // namespace

// An entry's position gives its catalog index: element 0 is index 1 and element 9 is index 10, so
// inserting or reordering entries shifts the ones behind them. The order is also that of creation,
// and dbo.duv_doplnitVirtStavSkladu comes before dbo.duv_napocetPozadPreskl, which it calls; SQL
// Server accepts this because the name in an EXEC is resolved when the statement runs. Callers
// share one read-only vector that they do not own and that lives until the program's static
// objects are destroyed.
const std::vector<TVorkanUProc>& VorkanUlozeneProcedury() {
  // The first call runs the conversions, and from C++11 on a concurrent first call waits until
  // they are finished. If building throws, for example for want of memory, the vector counts as
  // not initialized and the next call tries again. Jmeno is typed beside the text and nothing here
  // compares it with the name after CREATE PROCEDURE, so a rename has to be made in both places
  // and in the EXEC statements of the procedures that call it. A new constant above becomes part
  // of the result only through an entry in this list.
  static const std::vector<TVorkanUProc> procedury = {
      {"dbo.EP2_ZadaniPrikazuDoVyroby1", SRadkovanimCR(kZadaniPrikazuDoVyroby1)},
      {"dbo.EP2_ZadaniPrikazuDoVyroby", SRadkovanimCR(kZadaniPrikazuDoVyroby)},
      {"dbo.duv_doplnVyrCisNadPol", SRadkovanimCR(kDoplnVyrCisNadPol)},
      {"dbo.duv_doplnitVirtStavSkladu", SRadkovanimCR(kDoplnitVirtStavSkladu)},
      {"dbo.duv_napocetPozadPreskl", SRadkovanimCR(kNapocetPozadPreskl)},
      {"dbo.duv_aktualizacePreskladneniAZajisteni", SRadkovanimCR(kAktualizacePreskladneniAZajisteni)},
      {"dbo.duv_opozdenaRealizacePrijemVydej", SRadkovanimCR(kOpozdenaRealizacePrijemVydej)},
      {"dbo.duv_opozdenaRealizacePrijemVydejHromadne", SRadkovanimCR(kOpozdenaRealizacePrijemVydejHromadne)},
      {"dbo.DUV_VypocetPozadNaVychystani", SRadkovanimCR(kVypocetPozadNaVychystani)},
      {"dbo.DUV_VlozManJedDoPozadNaVychystani", SRadkovanimCR(kVlozManJedDoPozadNaVychystani)},
  };
  // Handing out a reference means that repeated calls copy none of the texts; a caller that stores
  // the result by value makes its own copy of all ten.
  return procedury;
}
