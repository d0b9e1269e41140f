// The host's tables and procedures that the warehouse features use, in one place. Each table names the
// features that read or write it; the extension tables (..._EXT) are not here: the installation's external
// attributes create them (hp_ExterniTabulka), as on a real host.
#include "SimHostModel.h"

namespace host {

namespace {

const char* const kTables =
    // Goods cards: the goods of stock cards, documents, bills of material and handling units (receipts,
    // issues, production supply, inventories; SkupZbo picks the material warehouse of a production order;
    // the goods number heads the boxes of the palletization lists).
    "CREATE TABLE dbo.TabKmenZbozi(ID INT IDENTITY NOT NULL PRIMARY KEY, SkupZbo NVARCHAR(3) NULL,\n"
    " RegCis NVARCHAR(30) NULL, Nazev1 NVARCHAR(100) NULL, MJEvidence NVARCHAR(10) NULL,\n"
    " CisloZbozi NVARCHAR(40) NULL)\n"
    // Stock cards, one per warehouse (TabStrom.Cislo) and goods: quantities moved by realization, read by
    // the virtual stock of production supply, the new box from stock and the batch fill.
    "CREATE TABLE dbo.TabStavSkladu(ID INT IDENTITY NOT NULL PRIMARY KEY, IDSklad NVARCHAR(30) NOT NULL,\n"
    " IDKmenZbozi INT NOT NULL, Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 0,\n"
    " MnozSPrijBezVyd NUMERIC(19,6) NOT NULL DEFAULT 0, Prumer NUMERIC(19,6) NULL,\n"
    " UNIQUE(IDSklad, IDKmenZbozi))\n"
    // Stock documents: receipts (DruhPohybuZbo 0) and issues (2, 4), with the target warehouse and series of
    // a transfer; deferred and manual realization, picking releases, the receipt items' actions.
    "CREATE TABLE dbo.TabDokladyZbozi(ID INT IDENTITY NOT NULL PRIMARY KEY, DruhPohybuZbo TINYINT NOT NULL,\n"
    " IDSklad NVARCHAR(30) NULL, RadaDokladu NVARCHAR(3) NULL, PoradoveCislo INT NULL,\n"
    " IDSkladPrevodu NVARCHAR(30) NULL, TypPrevodky NVARCHAR(3) NULL, Realizovano BIT NOT NULL DEFAULT 0,\n"
    " SkutecneDatReal DATETIME NULL, DatPorizeni DATETIME NOT NULL DEFAULT GETDATE(),\n"
    " Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME())\n"
    // Document items on stock cards: batch fill, picking requirements, inventory, receipt items' actions
    // (the new batch shows the item's unit, MJ).
    "CREATE TABLE dbo.TabPohybyZbozi(ID INT IDENTITY NOT NULL PRIMARY KEY, IDDoklad INT NOT NULL,\n"
    " IDZboSklad INT NULL, DruhPohybuZbo TINYINT NOT NULL, Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 0,\n"
    " PrepMnozstvi NUMERIC(19,6) NOT NULL DEFAULT 1, SkutecneDatReal DATETIME NULL, VstupniCena TINYINT "
    "NULL,\n"
    " JCbezDaniKC NUMERIC(19,6) NULL, MJ NVARCHAR(10) NULL)\n"
    // Batches (serial numbers) of a stock card and their assignments to document items: the batch fill,
    // new batches of receipt items, picking by batch dates, inventory quantities.
    "CREATE TABLE dbo.TabVyrCS(ID INT IDENTITY NOT NULL PRIMARY KEY, IDStavSkladu INT NOT NULL,\n"
    " Nazev1 NVARCHAR(100) NOT NULL, Nazev2 NVARCHAR(100) NULL, Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 0,\n"
    " DatVstup DATETIME NULL, DatExpirace DATETIME NULL, DatPorizeni DATETIME NOT NULL DEFAULT GETDATE(),\n"
    " Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME())\n"
    "CREATE TABLE dbo.TabVyrCP(ID INT IDENTITY NOT NULL PRIMARY KEY, IDPolozkaDokladu INT NOT NULL,\n"
    " IDVyrCis INT NOT NULL, Nazev NVARCHAR(100) NULL, Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 0,\n"
    " DatVstup DATETIME NULL)\n"
    // Inventories: the head with its receipt and issue of differences, the items by stock card (IDSklad is
    // the stock card's ID) and batch; inventory help and the virtual-stock fill.
    "CREATE TABLE dbo.TabInvHead(ID INT IDENTITY NOT NULL PRIMARY KEY, IDSklad NVARCHAR(30) NULL,\n"
    " Popis NVARCHAR(255) NULL, IDPrijem INT NULL, IDVydej INT NULL)\n"
    "CREATE TABLE dbo.TabInvItem(ID INT IDENTITY NOT NULL PRIMARY KEY, IDDoklad INT NOT NULL,\n"
    " IDSklad INT NULL, IDVyrCS INT NULL, IDKmenZbozi INT NULL, SkupZbo NVARCHAR(3) NULL,\n"
    " RegCis NVARCHAR(30) NULL, Nazev1 NVARCHAR(100) NULL, MnozstviSklad NUMERIC(19,6) NULL,\n"
    " MnozstviInv NUMERIC(19,6) NULL)\n"
    // Production orders with their series, material lines and the goods' bills of material: the release
    // events, production supply and its coverage worksheet.
    "CREATE TABLE dbo.TabRadyPrikazu(ID INT IDENTITY NOT NULL PRIMARY KEY, Rada NVARCHAR(10) NOT NULL "
    "UNIQUE,\n"
    " Nazev NVARCHAR(100) NULL)\n"
    "CREATE TABLE dbo.TabPrikaz(ID INT IDENTITY NOT NULL PRIMARY KEY, Rada NVARCHAR(10) NULL, Prikaz INT "
    "NULL,\n"
    " IDTabKmen INT NULL, KmenoveStredisko NVARCHAR(30) NULL, StavPrikazu INT NOT NULL DEFAULT 10)\n"
    "CREATE TABLE dbo.TabPrKVazby(ID INT IDENTITY NOT NULL PRIMARY KEY, IDPrikaz INT NOT NULL,\n"
    " Doklad INT NULL, nizsi INT NOT NULL, mnozstvi NUMERIC(19,6) NULL, Sklad NVARCHAR(30) NULL, "
    "VychoziSklad NVARCHAR(30) NULL,\n"
    " IDOdchylkyDo INT NULL, Prednastaveno BIT NOT NULL DEFAULT 1)\n"
    "CREATE TABLE dbo.TabKvazby(ID INT IDENTITY NOT NULL PRIMARY KEY, vyssi INT NOT NULL, nizsi INT NOT "
    "NULL,\n"
    " mnozstvi NUMERIC(19,6) NULL, ZmenaOd INT NULL, ZmenaDo INT NULL)\n"
    // The two code lists of the release event: series to warehouse, warehouse and goods group to material
    // warehouse.
    "CREATE TABLE dbo.TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF(ID INT IDENTITY NOT NULL PRIMARY KEY,\n"
    " L_Rada NVARCHAR(10) NULL, P_Cislo NVARCHAR(30) NULL)\n"
    "CREATE TABLE dbo.TabDVV307E582B46044A9EAEDA761C8FC10088(ID INT IDENTITY NOT NULL PRIMARY KEY,\n"
    " L_Cislo NVARCHAR(30) NULL, P_SkupZbo NVARCHAR(3) NULL)\n"
    // Print forms offered for the labels of handling units (configuration).
    "CREATE TABLE dbo.TabFormDef(ID INT IDENTITY NOT NULL PRIMARY KEY, Skupina INT NOT NULL,\n"
    " Nazev NVARCHAR(255) NULL, Aktivni BIT NOT NULL DEFAULT 1)\n"
    // Storage locations belong to a warehouse (the location pick of a warehouse, the location-code trigger)
    // and carry a name beside the code (the location look-ups, the dispatch ramp of a picking release).
    "ALTER TABLE dbo.TabUmisteni ADD IDSklad NVARCHAR(30) NULL\n"
    "ALTER TABLE dbo.TabUmisteni ADD Nazev NVARCHAR(100) NULL\n";

// Realizes a receipt: its items and the document get SkutecneDatReal, the stock cards the quantities.
// A document that is no unrealized receipt sets @Chyba and returns 1 with nothing changed.
const char* const kRealizujPrijem =
    "CREATE PROCEDURE dbo.hp_realizuj_prijem @IDDoklad INT, @DatRealizace DATETIME = NULL, @Tichy INT = 0,\n"
    " @Chyba INT = 0 OUTPUT\n"
    "AS\n"
    "SET NOCOUNT ON\n"
    "DECLARE @Kdy DATETIME\n"
    "SET @Kdy = ISNULL(@DatRealizace, GETDATE())\n"
    "SET @Chyba = 0\n"
    "IF NOT EXISTS(SELECT * FROM TabDokladyZbozi WHERE ID = @IDDoklad AND DruhPohybuZbo = 0 AND Realizovano "
    "= 0)\n"
    "BEGIN\n"
    " SET @Chyba = 1\n"
    " RETURN 1\n"
    "END\n"
    "UPDATE ss SET Mnozstvi = ss.Mnozstvi + p.Mnozstvi, MnozSPrijBezVyd = ss.MnozSPrijBezVyd + p.Mnozstvi\n"
    "FROM TabStavSkladu ss\n"
    " INNER JOIN (SELECT pz.IDZboSklad, SUM(pz.Mnozstvi * pz.PrepMnozstvi) AS Mnozstvi FROM TabPohybyZbozi "
    "pz\n"
    "  WHERE pz.IDDoklad = @IDDoklad GROUP BY pz.IDZboSklad) p ON p.IDZboSklad = ss.ID\n"
    "UPDATE TabPohybyZbozi SET SkutecneDatReal = @Kdy WHERE IDDoklad = @IDDoklad\n"
    "UPDATE TabDokladyZbozi SET Realizovano = 1, SkutecneDatReal = @Kdy WHERE ID = @IDDoklad\n"
    "RETURN 0";

// Realizes an issue (2, 4) as the receipt is realized, the quantities taken off; an issue the stock does
// not cover sets @Chyba and returns 1 with nothing changed.
const char* const kRealizujVydej =
    "CREATE PROCEDURE dbo.hp_realizuj_vydej @IDDoklad INT, @DatRealizace DATETIME = NULL, @Tichy INT = 0,\n"
    " @Kontrola INT = 0, @Chyba INT = 0 OUTPUT\n"
    "AS\n"
    "SET NOCOUNT ON\n"
    "DECLARE @Kdy DATETIME\n"
    "SET @Kdy = ISNULL(@DatRealizace, GETDATE())\n"
    "SET @Chyba = 0\n"
    "IF NOT EXISTS(SELECT * FROM TabDokladyZbozi WHERE ID = @IDDoklad AND DruhPohybuZbo IN (2, 4)\n"
    "  AND Realizovano = 0)\n"
    " OR EXISTS(SELECT * FROM TabStavSkladu ss\n"
    "  INNER JOIN (SELECT pz.IDZboSklad, SUM(pz.Mnozstvi * pz.PrepMnozstvi) AS Mnozstvi FROM TabPohybyZbozi "
    "pz\n"
    "   WHERE pz.IDDoklad = @IDDoklad GROUP BY pz.IDZboSklad) p ON p.IDZboSklad = ss.ID\n"
    "  WHERE ss.Mnozstvi < p.Mnozstvi)\n"
    "BEGIN\n"
    " SET @Chyba = 1\n"
    " RETURN 1\n"
    "END\n"
    "UPDATE ss SET Mnozstvi = ss.Mnozstvi - p.Mnozstvi\n"
    "FROM TabStavSkladu ss\n"
    " INNER JOIN (SELECT pz.IDZboSklad, SUM(pz.Mnozstvi * pz.PrepMnozstvi) AS Mnozstvi FROM TabPohybyZbozi "
    "pz\n"
    "  WHERE pz.IDDoklad = @IDDoklad GROUP BY pz.IDZboSklad) p ON p.IDZboSklad = ss.ID\n"
    "UPDATE TabPohybyZbozi SET SkutecneDatReal = @Kdy WHERE IDDoklad = @IDDoklad\n"
    "UPDATE TabDokladyZbozi SET Realizovano = 1, SkutecneDatReal = @Kdy WHERE ID = @IDDoklad\n"
    "RETURN 0";

// The follow-up receipt of a transfer issue: an unrealized receipt of the series @Rada in the warehouse
// @Sklad with the items on the stock cards of that warehouse (created when missing); its ID in
// @IDNovy. A missing document or warehouse sets @Chyba and returns 1.
const char* const kGenerujStornoDoklad =
    "CREATE PROCEDURE dbo.hp_generuj_storno_doklad @IDDoklad INT, @Druh INT = 0, @Rada NVARCHAR(3) = NULL,\n"
    " @Sklad NVARCHAR(30) = NULL, @Datum DATETIME = NULL, @Poznamka NVARCHAR(255) = NULL,\n"
    " @IDNovy INT = NULL OUTPUT, @Chyba INT = 0 OUTPUT, @Param1 INT = 1, @Param2 INT = 1, @Param3 INT = 0,\n"
    " @Param4 INT = 1, @Param5 INT = NULL\n"
    "AS\n"
    "SET NOCOUNT ON\n"
    "SET @Chyba = 0\n"
    "SET @IDNovy = NULL\n"
    "IF NOT EXISTS(SELECT * FROM TabDokladyZbozi WHERE ID = @IDDoklad)\n"
    " OR NOT EXISTS(SELECT * FROM TabStrom WHERE Cislo = @Sklad)\n"
    "BEGIN\n"
    " SET @Chyba = 1\n"
    " RETURN 1\n"
    "END\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi)\n"
    "SELECT DISTINCT @Sklad, ss.IDKmenZbozi FROM TabPohybyZbozi pz INNER JOIN TabStavSkladu ss ON ss.ID = "
    "pz.IDZboSklad\n"
    "WHERE pz.IDDoklad = @IDDoklad\n"
    " AND NOT EXISTS(SELECT * FROM TabStavSkladu c WHERE c.IDSklad = @Sklad AND c.IDKmenZbozi = "
    "ss.IDKmenZbozi)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, RadaDokladu) VALUES(0, @Sklad, @Rada)\n"
    "SET @IDNovy = SCOPE_IDENTITY()\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, PrepMnozstvi)\n"
    "SELECT @IDNovy, c.ID, 0, pz.Mnozstvi, pz.PrepMnozstvi\n"
    "FROM TabPohybyZbozi pz\n"
    " INNER JOIN TabStavSkladu ss ON ss.ID = pz.IDZboSklad\n"
    " INNER JOIN TabStavSkladu c ON c.IDSklad = @Sklad AND c.IDKmenZbozi = ss.IDKmenZbozi\n"
    "WHERE pz.IDDoklad = @IDDoklad\n"
    "ORDER BY pz.ID\n"
    "RETURN 0";

// The host recomputes the prices of a document item; nothing the plug-in reads depends on them, so the
// model only accepts the call.
const char* const kVypCenOZPolozek =
    "CREATE PROCEDURE dbo.hp_VypCenOZPolozek_IDPolozky @IDPolozky INT, @Param INT = 0\n"
    "AS\n"
    "SET NOCOUNT ON\n"
    "RETURN 0";

}  // namespace

const std::vector<std::string>& simHostModelBatches() {
  static const std::vector<std::string> batches = {kTables, kRealizujPrijem, kRealizujVydej,
                                                   kGenerujStornoDoklad, kVypCenOZPolozek};
  return batches;
}

}  // namespace host
