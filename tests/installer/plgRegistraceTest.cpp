// The host registrations against hand-written statements: a browse with its column definitions and folder, an
// external attribute, an external action block, a relation, the folder order, the message batches, the tool
// group, and the two steps that review and run them.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "ScriptedDatabase.h"
#include "plgAkce.h"
#include "plgChyba.h"
#include "plgHlasky.h"
#include "plgJazyky.h"
#include "plgRegistrace.h"

namespace {

using instalace_test::ZaznamRevize;

// An SQL expression, not a finished text: the server adds the login's name when the statement
// runs, so the expected scripts contain the call itself.
const std::string kAutor = "N'PlugVorkan62UniKaprolint'+N' ('+SUSER_SNAME()+N')'";
const std::string kSkupina = "N'Univerzální plugin pro Kaproli'";

//! One encoded column definition: the 23 values separated by U+0001.
std::string def(const std::vector<std::string>& hodnoty) {
  std::string r;
  // The separator stands before every value but the first, so 23 values give 22 separators. An
  // empty value still keeps its position, which matters because the values are told apart by
  // position alone.
  for (std::size_t i = 0; i < hodnoty.size(); ++i) r += (i ? "\x01" : "") + hodnoty[i];
  return r;
}

//! The folder statement of a browse in a named folder.
std::string soudek(const std::string& predek, const std::string& jmeno, int poradi) {
  // predek and jmeno go in as SQL text, so the caller passes NULL or a quoted N'...' literal. With
  // NULL the lookup is skipped and the folder gets no parent; otherwise the parent is the system
  // folder of the browse with that system name.
  return "SET @NazevSysPredek = " + predek + "\rSET @Soudek = " + jmeno +
         "\rSET @Poradi = " + std::to_string(poradi) +
         "\rSET @IDPredek = NULL\rIF @NazevSysPredek IS NOT NULL\rBEGIN\rSELECT @IDPredek = ID FROM "
         "TabSoudky\r"
         "WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1\rEND\rIF EXISTS(SELECT*FROM "
         "TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rUPDATE TabSoudky SET\rSoudek=@Soudek,\r"
         "Skupina=@Skupina,\rIDPredek=@IDPredek,\rPoradi=@Poradi\rWHERE BrowseID = @NazevSys AND Systemovy = "
         "1\r"
         "ELSE\rINSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\r"
         "VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)\rIF @@ERROR<>0 GOTO "
         "CHYBAROLLBACK";
}

// Expected for a browse without a folder. The order matters: child folders are detached and the
// rights rows deleted before the folder row they refer to goes. If the browse has no system
// folder, the block does nothing.
const char* const kBezSoudku =
    "IF EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rBEGIN\rUPDATE x SET\r"
    "IDPredek=NULL\rFROM TabSoudky x\rJOIN TabSoudky p ON p.ID = x.IDPredek\rWHERE p.BrowseID = @NazevSys "
    "AND "
    "p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rDELETE x FROM TabPravaSoudky x\rJOIN TabSoudky p ON "
    "p.ID = x.IDSoudek\rWHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1\rIF @@ERROR<>0 GOTO "
    "CHYBAROLLBACK\rEND";

//! An action set of two actions: a caption from a message with a GUID and parameters written on creation
//! only, and a separated one with a hot key, a submenu and parameters always written.
struct TDveAkce : TplgAkcePrehleduBase {
  TDveAkce() {
    FJmenoTridy = "TDveAkce";
    // Text number 11 comes out as a message GUID in Popis. kzpInsert puts P=1 into the INSERT
    // branch only, so a rerun leaves parameters changed in the database as they are. The hot key 0
    // becomes NULL, so an update keeps the stored key and an insert writes 0.
    PridejAkciTxt("ActionNovy", 11, true, 0, false, "P=1", kzpInsert, 0, 0,
                  "{11111111-2222-3333-4444-555555555555}", {});
    // The hot key 0x4044 is written in decimal as 16452, the separator shows as the leading hyphen
    // of -Vymazat, and kzpInsertUpdate puts the parameters into both branches, with the
    // apostrophes of X='a' doubled. The position is 2 although this is the first action in its
    // submenu.
    PridejAkciTxt("Smazat", 64, false, 5, true, "X='a'", kzpInsertUpdate, 0x4044, 10,
                  "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", {});
  }
};

//! The registration text of TDveAkce written out from the template, action by action.
const std::string kTextDveAkce =
    "\rSET @GUID = CAST(CAST(N'{11111111-2222-3333-4444-555555555555}' AS uniqueidentifier) AS BINARY(16))\r"
    "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
    "Popis=N'E515FAC8-C048-4AA5-9C82-77FBAD02A4BF',\rUP=N'ActionNovy.GO',\rParamOb=0,\r"
    "HotKey=ISNULL(NULL,HotKey),\rSkupina=" +
    kSkupina +
    ",\rNazevPodmenu=N'',\rPoradiVPodmenu=1,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'',\r"
    "VerejnaAkce=1\rWHERE GUID = @GUID\rELSE\rINSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\r"
    "Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
    "VALUES(3,@Cislo,@GUID,N'E515FAC8-C048-4AA5-9C82-77FBAD02A4BF',N'ActionNovy.GO',0,ISNULL(NULL,0)," +
    kSkupina +
    ",N'',1,@DatPorizeni,@Autor,N'',1,N'P=1')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK"
    "\rSET @GUID = CAST(CAST(N'{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}' AS uniqueidentifier) AS BINARY(16))\r"
    "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
    "Popis=N'-Vymazat',\rUP=N'Smazat.GO',\rParamOb=0,\rHotKey=ISNULL(16452,HotKey),\rSkupina=" +
    kSkupina +
    ",\rNazevPodmenu=N'Editace',\rPoradiVPodmenu=2,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\r"
    "Napoveda=N'Opravdu si přejete smazat aktuální záznam ?',\rVerejnaAkce=0\r,Parametry=N'X=''a'''\r"
    "WHERE GUID = @GUID\rELSE\rINSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\r"
    "Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
    "VALUES(3,@Cislo,@GUID,N'-Vymazat',N'Smazat.GO',0,ISNULL(16452,0)," +
    kSkupina +
    ",N'Editace',2,@DatPorizeni,@Autor,N'Opravdu si přejete smazat aktuální záznam ?',0,N'X=''a''')\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK";

// The main table behind hvw_GTabLogX. Each column fills other fields, so that they show up in
// different values of kDefAttrsLogu: the line break in the Konverze of TypAkce becomes U+0002
// there, and text number 11 of DatPorizeni replaces its caption with a message GUID.
TplgTabulkaDef tabulkaLogu() {
  TplgTabulkaDef t;
  t.SelfIdent = 1;
  t.JmenoSys = "GTabLogX";
  t.Atributy = {
      {.JmenoSys = "ID",
       .JmenoVerejne = "Systémové číslo",
       .JmenoVerejneZkr = "Sys.č.",
       .Typ = taIdentity,
       .Verejny = vFalse,
       .SirkaSloupce = 8},
      {.JmenoSys = "TypAkce",
       .JmenoVerejne = "Typ akce",
       .Typ = taInt,
       .Vyzadovany = vTrue,
       .Verejny = vFalse,
       .Konverze = "0=Příjem\r\n1=Výdej",
       .SirkaSloupce = 10},
      {.JmenoSys = "Sklad",
       .JmenoVerejne = "Sklad",
       .Typ = taNVarChar,
       .Delka = 30,
       .Verejny = vFalse,
       .Hint = "Sklad pohybu",
       .OrbenoAttr = "TabStrom.Cislo"},
      {.JmenoSys = "DatPorizeni",
       .JmenoVerejne = "Datum pořízení",
       .JmenoVerejneTxt = 11,
       .Typ = taDateTime,
       .Verejny = vTrue,
       .MaskaDisplay = "dd.mm.yyyy",
       .DalsiVlastnosti = plgAtrProcPruh | plgAtrBarva},
  };
  return t;
}

//! The column definitions of hvw_GTabLogX, value by value.
const std::string kDefAttrsLogu =
    def({"ID",     "Systémové číslo",
         "Sys.č.", "8",
         "",       "0",
         "0",      "1",
         "0",      "1",
         "1",      "",
         "",       "0",
         "0",      "0",
         "0",      "0",
         "0",      "0",
         "",       "",
         "0"}) +
    "\r" +
    def({"TypAkce",
         "Typ akce",
         "",
         "10",
         "",
         "1",
         "0",
         "1",
         "1",
         "0",
         "1",
         "0=Příjem\x02"
         "1=Výdej",
         "",
         "0",
         "2",
         "0",
         "0",
         "0",
         "0",
         "0",
         "",
         "",
         "0"}) +
    "\r" + def({"Sklad", "Sklad",          "",  "0", "",  "1", "0", "1", "2", "0", "0",
                "",      "TabStrom.Cislo", "1", "0", "0", "0", "0", "0", "0", "",  "Sklad pohybu",
                "0"}) +
    "\r" +
    def({"DatPorizeni",
         "E515FAC8-C048-4AA5-9C82-77FBAD02A4BF",
         "",
         "0",
         "dd.mm.yyyy",
         "1",
         "0",
         "1",
         "0",
         "0",
         "0",
         "",
         "",
         "0",
         "1",
         "1",
         "0",
         "1",
         "1",
         "0",
         "",
         "",
         "0"});

struct Registrace : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  // H and kat are declared before k because members are initialized in the order of declaration
  // and k is built from both.
  TOrbeno H{session.get()};
  TplgKatalog kat;
  TKontextInstalace k{H, kat};
  host_test::TChybyBuilduVyjimkou chyby;

  Registrace() {
    // Entry 0 of these lists is a placeholder, so that identifiers can serve as indexes from 1 on.
    // A test that replaces a list has to keep that first entry, as in {{}, {...}}.
    kat.Tabulky = {std::nullopt, tabulkaLogu()};
    kat.Soudky = {{.SelfIdent = sdNeniVidet}, {.SelfIdent = 1, .Jmeno = "WMS"}};
    kat.Browse.resize(1);
    kat.ExtAkce = {{}};
    kat.ExtAttr = {{}};
    kat.Vazby = {{}};
    // Stands for the lookup of action sets by class name. nullopt means that the class is unknown,
    // which a test gets with any name but TDveAkce. guidy is passed through so that GUIDs met in
    // earlier calls of the same run are recognized.
    k.RegistracniTextAkci = [](const TOrbeno&, const TplgKatalog&, const std::string& trida, TplgBrowse,
                               const TplgExtAkceDef*,
                               TplgGUIDyAkciInstalace& guidy) -> std::optional<std::string> {
      if (trida != "TDveAkce") return std::nullopt;
      return TDveAkce().RegistracniText(&guidy);
    };
  }

  TplgVychoziNastaveniBrowse& prehled(const std::string& view, TplgSoudek sd, TplgBrowse predek = bZadny) {
    TplgVychoziNastaveniBrowse b;
    // The list already holds the placeholder, so its size is the index of the new entry: the first
    // browse gets 1, the second 2. Tests pass these numbers as predek.
    b.SelfIdent = static_cast<int>(kat.Browse.size());
    b.Jmeno = "Přehled " + view;
    b.JmenoView = view;
    b.DefiniceView = "SELECT * FROM GTabLogX";
    b.SELECT = "*";
    b.Soudek = sd;
    b.Predek = predek;
    kat.Browse.push_back(b);
    // The reference points into the vector and the next call may reallocate it, so a test has to
    // finish with one browse before it adds another.
    return kat.Browse.back();
  }

  //! Sends the list to the host, so that the grammar check reads every statement of it.
  void spust(const TSeznamRegistraci& s) const {
    for (const std::string& p : s.Skript()) H.SpustSQL(p);
  }

  //! The item at `i` in the script with its statement as the template gives it. Every item runs as a unit
  //! of its own scope: after its comment line "SET XACT_ABORT ON", "BEGIN TRANSACTION", the statement as
  //! "EXEC(N'...')" with its quotes doubled, "COMMIT TRANSACTION" and "SET XACT_ABORT OFF".
  static std::string polozka(const TSeznamRegistraci& s, std::size_t i) {
    return bezJednotky(s.Skript().at(i));
  }
  static std::string bezJednotky(const std::string& p) {
    const std::size_t konecKomentare = p.find('\r') + 1;
    // An item that registers commands repairs first what an earlier cut registration left behind.
    const std::string oprava =
        "DELETE FROM TabExtKom WHERE Typ=3 AND GUID IS NULL AND Skupina=" + kSkupina +
        "\rUPDATE TabExtKom SET Autor=ISNULL(Autor," + kAutor +
        "), DatPorizeni=ISNULL(DatPorizeni,GETDATE()) WHERE Typ=3 AND Skupina=" + kSkupina +
        " AND (Autor IS NULL OR DatPorizeni IS NULL)\r";
    std::string zacatek = "SET XACT_ABORT ON\rBEGIN TRANSACTION\r";
    if (p.compare(konecKomentare + zacatek.size(), oprava.size(), oprava) == 0) zacatek += oprava;
    zacatek += "EXEC(N'";
    const std::string konec = "')\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF";
    if (p.compare(konecKomentare, zacatek.size(), zacatek) != 0 || p.size() < konec.size() ||
        p.compare(p.size() - konec.size(), konec.size(), konec) != 0) {
      ADD_FAILURE() << "not a unit: " << p;
      return p;
    }
    std::string text = p.substr(0, konecKomentare);
    const std::string literal =
        p.substr(konecKomentare + zacatek.size(), p.size() - konecKomentare - zacatek.size() - konec.size());
    for (std::size_t z = 0; z < literal.size(); ++z) {
      text += literal[z];
      if (literal[z] == '\'') {
        EXPECT_EQ(literal.substr(z, 2), "''") << "a lone quote in the literal: " << p;
        ++z;
      }
    }
    return text;
  }
  //! The statement of the item at `i` as the template gives it, without its comment line.
  static std::string prikaz(const TSeznamRegistraci& s, std::size_t i) {
    const std::string p = polozka(s, i);
    return p.substr(p.find('\r') + 1);
  }
};

TEST_F(Registrace, ABrowseIsRegisteredWithItsViewColumnDefinitionsFolderAndCommands) {
  // Takes the first position in folder 1, so the browse under test is expected with @Poradi 2.
  prehled("hvw_GTabA", 1);
  TplgVychoziNastaveniBrowse& b = prehled("hvw_GTabLogX", 1);
  b.Jmeno = "Log X";
  b.HlavniTabulka = 1;
  // SELECT gives the ninth value of a column definition: 1 for TypAkce, 2 for Sklad, 0 for the two
  // columns it does not name. ORDERBY gives values 15 and 16, the sort position and the descending
  // mark: 1 and 1 for DatPorizeni, 2 and 0 for TypAkce.
  b.SELECT = "TypAkce\rSklad";
  b.ORDERBY = "DatPorizeni DESC\rTypAkce";
  // The column is named Sklad, so the match ignores case; it sets the fourteenth value of that
  // column to 1.
  b.AttrFor_sqlSklad = "sklad";
  b.DMAkceClass = "TDveAkce";
  b.Pomocnicek = "Záznamy 'logu'";

  TSeznamRegistraci s;
  PridejPrehledy(k, Konfigurace(), s);
  // One heading and two browses. Skript and Strom run in parallel, so one index gives an item's
  // statement and its line in the tree.
  ASSERT_EQ(s.Skript().size(), 3u);
  EXPECT_EQ(s.Skript()[0], "/* Definované přehledy a jejich akce */");
  EXPECT_EQ(s.Strom()[0], "*** Definované přehledy a jejich akce ***$INFO$");
  EXPECT_EQ(s.Strom()[2], "Log X$VIEW$");
  EXPECT_EQ(s.Skript()[2].substr(0, 12), "/* Log X */\r");

  // The old view is dropped first and the new one is made inside EXEC, because CREATE VIEW has to
  // open its batch. A browse already registered keeps its Cislo; a new one takes a free number up
  // to 9999999. After the view work @Cislo is raised by 100000, and the actions store that raised
  // number in IdBrowse. A failed check jumps to the label that rolls the whole browse back.
  const std::string ocekavany =
      "DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),\r"
      "@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,\r"
      "@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,\r"
      "@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\r"
      "SET @NazevSys = N'hvw_GTabLogX'\rSET @Skupina = " +
      kSkupina +
      "\rSET @BlobTab = N''\rSET @JeToDBView = 1\rBEGIN TRANSACTION\r"
      "IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\rBEGIN\rDECLARE @Skript NVARCHAR(1000)\r"
      "SET @Skript = N'DROP VIEW dbo.' + @NazevSys\rEXEC(@Skript)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
      "SET @DatPorizeni = GETDATE()\rSET @Autor = " +
      kAutor +
      "\rSELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\rIF @@ROWCOUNT=0\rBEGIN\r"
      "EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\r"
      "IF @Cislo <= 0 OR @Cislo > 9999999\rBEGIN\rRAISERROR(N'Čísla přehledů byla vyčerpána!', 16, 1)\r"
      "GOTO CHYBAROLLBACK\rEND\rINSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
      "VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
      "UPDATE TabObecnyPrehled SET\rPomocnicek=N'Záznamy ''logu''',\rNazev=N'Log "
      "X',\rBlobTableName=@BlobTab,\r"
      "Skupina=@Skupina,\rDefView=N'SELECT * FROM GTabLogX',\rDefAttrs=N'" +
      kDefAttrsLogu +
      "',\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rSystemovy=1,\rJeToDBView=@JeToDBView\r"
      "WHERE NazevSys=@NazevSys\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rIF @JeToDBView = 1\rBEGIN\r"
      "EXEC(N'CREATE VIEW dbo.hvw_GTabLogX AS SELECT * FROM GTabLogX')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      "EXEC(N'GRANT ALL ON dbo.hvw_GTabLogX TO PUBLIC')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
      "SET @Cislo = @Cislo + 100000\r" +
      soudek("NULL", "N'WMS'", 2) + "\r" + kTextDveAkce + "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
  EXPECT_EQ(prikaz(s, 2), ocekavany);
  spust(s);
}

TEST_F(Registrace, FolderPlacementFollowsThePredecessorAndABrowseWithoutFolderLeavesTheSystemFolders) {
  prehled("hvw_GTabA", 1);
  prehled("hvw_GTabJinde", 1).Legislativa = {7};  // another legislation: neither registered nor counted
  // sdNeniVidet alone would mean no folder, but predecessor 1 is hvw_GTabA, so this browse goes
  // below it in folder WMS and takes position 2.
  prehled("hvw_GTabADetail", sdNeniVidet, 1);
  TplgVychoziNastaveniBrowse& mimo = prehled("hvw_GTabMimo", sdNeniVidet);
  mimo.Neni_v_DB = true;

  TSeznamRegistraci s;
  PridejPrehledy(k, Konfigurace(), s);
  // A heading and three browses: the one for legislation 7 is left out, which is why
  // hvw_GTabADetail gets position 2 and not 3.
  ASSERT_EQ(s.Skript().size(), 4u);
  const std::string a = prikaz(s, 1), detail = prikaz(s, 2), bez = prikaz(s, 3);
  // The empty line before COMMIT is where the text of an action set would stand; this browse names
  // none.
  EXPECT_NE(a.find("SET @Cislo = @Cislo + 100000\r" + soudek("NULL", "N'WMS'", 1) + "\r\rCOMMIT"),
            std::string::npos);
  EXPECT_NE(
      detail.find("SET @Cislo = @Cislo + 100000\r" + soudek("N'hvw_GTabA'", "N'WMS'", 2) + "\r\rCOMMIT"),
      std::string::npos);
  EXPECT_NE(bez.find(std::string("SET @Cislo = @Cislo + 100000\r") + kBezSoudku + "\r\rCOMMIT"),
            std::string::npos);
  // The view is dropped and, with the flag clear, not created again; a browse without main table has no
  // column definitions.
  EXPECT_NE(bez.find("SET @JeToDBView = 0\r"), std::string::npos);
  EXPECT_NE(bez.find("DefAttrs=NULL,\r"), std::string::npos);
  EXPECT_NE(bez.find("DROP VIEW dbo.' + @NazevSys"), std::string::npos);
}

TEST_F(Registrace, ABrowseWhoseActionSetThisBuildLacksIsWrittenWithoutActionsAndJournaled) {
  prehled("hvw_GTabA", 1).DMAkceClass = "TdmNeniVTetoVerzi";
  ZaznamRevize revize;
  ASSERT_TRUE(KrokRegistrace(k, revize, Konfigurace()));
  const std::vector<std::string> davky = spojeni.Davky();
  ASSERT_FALSE(davky.empty());
  EXPECT_EQ(davky.back(),
            "EXEC dbo.hp_ZapisDoZurnalu 0,77,N'PlugVorkan62UniKaprolint - hvw_GTabA: třída akcí "
            "TdmNeniVTetoVerzi v této verzi pluginu není, akce nebyly zaregistrovány'");
  bool prehledBezAkci = false;
  for (const std::string& d : davky)
    prehledBezAkci |= d.rfind("/* Přehled hvw_GTabA */\r", 0) == 0 &&
                      bezJednotky(d).find(soudek("NULL", "N'WMS'", 1) + "\r\rCOMMIT") != std::string::npos;
  EXPECT_TRUE(prehledBezAkci);
}

TEST_F(Registrace, AnExternalActionBlockCarriesTheRegistrationTextOfItsActionSet) {
  kat.ExtAkce = {{}, {.BrowseID = 45, .DMAkceClass = "TDveAkce"}};
  TSeznamRegistraci s;
  PridejExterniAkce(k, Konfigurace(), s);
  ASSERT_EQ(s.Strom(),
            (std::vector<std::string>{"*** Externí akce ***$INFO$", "Akce pro přehled č.45$AKCE$"}));
  EXPECT_EQ(polozka(s, 1),
            "/* Akce pro přehled č.45 */\r"
            "DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
            "SET @Cislo = 45\rSET @DatPorizeni = GETDATE()\rSET @Autor = " +
                kAutor + "\rBEGIN TRANSACTION\r" + kTextDveAkce +
                "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK");
  spust(s);
}

TEST_F(Registrace, AnActionGuidMetTwiceInOneInstallationStops) {
  // The same class for browses 45 and 18 brings the same two GUIDs twice. TabExtKom is matched by
  // GUID alone, so without the stop the second block would update the rows of the first and move
  // its actions to browse 18.
  kat.ExtAkce = {
      {}, {.BrowseID = 45, .DMAkceClass = "TDveAkce"}, {.BrowseID = 18, .DMAkceClass = "TDveAkce"}};
  TSeznamRegistraci s;
  try {
    PridejExterniAkce(k, Konfigurace(), s);
    FAIL() << "the second registration of the same GUIDs passed";
  } catch (const EPlgChyba& e) {
    // The first action of the second block already collides, so the message names ActionNovy and
    // not Smazat.
    EXPECT_STREQ(e.what(), "Duplicitni GUID externi akce ActionNovy - trida TDveAkce !");
  }
}

TEST_F(Registrace, ANumericExternalAttributeIsRegisteredAsNumeric19_6WithItsCaptionGuid) {
  kat.ExtAttr = {{},
                 {.JmenoTabulky = "TabKmenZbozi",
                  .JmenoSys = "_DobaSuseni",
                  .JmenoVerejne = "Doba sušení",
                  .JmenoVerejneTxt = 12,
                  .JmenoVerejneZkr = "Sušení",
                  .Typ = taNumeric_5_2,
                  .Verejny = true,
                  .Editovatelny = vFalse,
                  .SirkaSloupce = 12,
                  .MaskaDisplay = "0.00",
                  .Sumovat = true,
                  .Tisknout = true,
                  .TypExtAtr = eaCalcEdit,
                  .ExtEd_Zalozka = "WMS",
                  .ExtEd_Poradi = 0}};
  TSeznamRegistraci s;
  PridejExterniAtributy(k, Konfigurace(), s);
  ASSERT_EQ(s.Strom(), (std::vector<std::string>{"*** Externí atributy ***$INFO$",
                                                 "Ext.atribut TabKmenZbozi._DobaSuseni$EXATR$"}));
  EXPECT_EQ(
      polozka(s, 1),
      "/* Ext.atribut TabKmenZbozi._DobaSuseni */\r"
      "BEGIN TRANSACTION\rDECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Externi = "
      "1\r"
      "SET @DatPorizeni = GETDATE()\rSET @Autor = " +
          kAutor +
          "\rIF @Externi = 1\rBEGIN\r"
          "EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_DobaSuseni',N'NUMERIC(19,6)'\r"
          "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
          "IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND "
          "NazevAtrSys=N'_DobaSuseni')\rUPDATE TabUzivAtr SET\r"
          "NazevAtrVer=N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',\rNazevAtrVerZkr=N'Sušení',\rTypAtr=N'NUMERIC'"
          ",\r"
          "MaskaAtr=N'0.00',\rVerejnyAtr=N'V',\rSirkaSloupceAtr=12,\rSumovatAtr=N'A',\rPoznamkaAtr=NULL,\r"
          "DefiniceAtr=NULL,\rExtEd_BrowseID=-6,\rExtEd_Atr=N'',\rExtEd_PrimaEditace=0,\rExtEd_Zalozka=N'WMS'"
          ",\r"
          "ExtEd_Poradi=1,\rSkupina=" +
          kSkupina +
          ",\rExtEd_Podminka=NULL,\rProcPruhAtr=0,\rBarvaAtr=0,\rKonverzeAtr=N'',\rTiskAtr=N'A',\r"
          "BublinaAtr=NULL,\rStavAtr=0,\rKopirovat=0\r"
          "WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_DobaSuseni'\rELSE\r"
          "INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,\r"
          "TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\r"
          "DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\r"
          "ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,\r"
          "BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
          "VALUES(@Externi,N'TabKmenZbozi',N'_DobaSuseni',N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',N'Sušení',"
          "N'NUMERIC',N'0.00',N'V',12,N'A',NULL,NULL,-6,N'',0,N'WMS',1," +
          kSkupina +
          ",NULL,0,0,N'',N'A',NULL,0,0)\r"
          "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK");
  spust(s);
}

TEST_F(Registrace, ExternalAttributeKindsGiveTheirValues) {
  // Each case: the attribute, then the type literal, the visibility letter and the editor's browse number as
  // the statement writes them.
  struct Pripad {
    const char* jmeno;
    TplgExterniAtribut a;
    std::string typ, viditelnost, cislo;
  };
  // The letter combines two settings: E is hidden but editable, A visible and editable, N hidden
  // and not editable. vDefault follows the visibility, so it gives A for a visible attribute and N
  // for a hidden one. The editor kinds write a fixed number or NULL, except that eaBrowse writes
  // its own number; a system name takes precedence over the 542 beside it and leaves NULL for the
  // time being.
  const Pripad pripady[] = {
      {"text_length_editable_hidden",
       {.Typ = taNVarChar, .Delka = 20, .Verejny = false, .Editovatelny = vTrue, .TypExtAtr = eaMemo},
       "N'NVARCHAR(20)'",
       "N'E'",
       "-1"},
      {"numeric_28_0_visible_default_editable",
       {.Typ = taNumeric_28_0, .Verejny = true, .Editovatelny = vDefault, .TypExtAtr = eaNormal},
       "N'NUMERIC(19,6)'",
       "N'A'",
       "NULL"},
      {"hidden_default_not_editable",
       {.Typ = taInt, .Verejny = false, .Editovatelny = vDefault, .TypExtAtr = eaComboBox},
       "N'INT'",
       "N'N'",
       "0"},
      {"browse_by_number",
       {.Typ = taInt, .TypExtAtr = eaBrowse, .ExtEd_BrowseID = 542, .ExtEd_Atr = "TabUmisteni.ID"},
       "N'INT'",
       "N'N'",
       "542"},
      {"browse_by_system_name_waits_for_step_10",
       {.Typ = taInt,
        .TypExtAtr = eaBrowse,
        .ExtEd_BrowseID = 542,
        .ExtEd_BrowseDPSN = "hvw_GTabLogX",
        .ExtEd_Atr = "X.ID"},
       "N'INT'",
       "N'N'",
       "NULL"},
      {"date_time", {.Typ = taDateTime, .TypExtAtr = eaDateTime}, "N'DATETIME'", "N'N'", "-2"},
      {"file", {.Typ = taNVarChar, .Delka = 255, .TypExtAtr = eaFile}, "N'NVARCHAR(255)'", "N'N'", "-4"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.jmeno);
    TplgExterniAtribut a = p.a;
    a.JmenoTabulky = "TabStrom";
    a.JmenoSys = "_A";
    // The attribute sits at index 1 and is the only one, so its statement is item 1 of the script,
    // after the heading.
    kat.ExtAttr = {{}, a};
    TSeznamRegistraci s;
    PridejExterniAtributy(k, Konfigurace(), s);
    const std::string st = prikaz(s, 1);
    EXPECT_NE(st.find("EXEC dbo.hp_ExterniTabulka N'TabStrom',N'_A'," + p.typ + "\r"), std::string::npos);
    EXPECT_NE(st.find("VerejnyAtr=" + p.viditelnost + ",\r"), std::string::npos);
    EXPECT_NE(st.find("ExtEd_BrowseID=" + p.cislo + ",\r"), std::string::npos);
  }
  // The case with the system name put an entry into this list, and the cases after it emptied it
  // again.
  EXPECT_EQ(k.FDPSN_ExtAttrs.size(), 0u);  // each run starts its list afresh
}

TEST_F(Registrace, AComputedAttributeIsNotExternalAndAPickFromAPluginBrowseGetsItsNumberInStep10) {
  // A computed attribute, one picked from a browse known by its system name, and one for
  // legislation 9, which must not appear.
  kat.ExtAttr = {{},
                 {.JmenoTabulky = "TabPohybyZbozi",
                  .JmenoSys = "_Barva",
                  .JmenoVerejne = "Barva",
                  .Typ = taInt,
                  .TypExtAtr = eaUserDef,
                  .ExtEd_Atr = "(select 1)",
                  .ExtEd_PrimaEditace = true,
                  .ExtEd_Podminka = "X=1"},
                 {.JmenoTabulky = "TabStrom",
                  .JmenoSys = "_Log",
                  .JmenoVerejne = "Log",
                  .Typ = taInt,
                  .TypExtAtr = eaBrowse,
                  .ExtEd_BrowseDPSN = "hvw_GTabLogX",
                  .ExtEd_Atr = "hvw_GTabLogX.ID"},
                 {.JmenoTabulky = "TabStrom", .JmenoSys = "_Jinde", .Legislativa = {9}}};
  TSeznamRegistraci s;
  PridejExterniAtributy(k, Konfigurace(), s);
  ASSERT_EQ(s.Skript().size(), 3u);
  const std::string uziv = prikaz(s, 1);
  // With @Externi 0 the script skips the call of hp_ExterniTabulka; the attribute is described by
  // an expression instead.
  EXPECT_NE(uziv.find("SET @Externi = 0\r"), std::string::npos);
  // The expression moves from ExtEd_Atr to DefiniceAtr and the editor settings are dropped: the
  // true ExtEd_PrimaEditace is written as 0 and the condition X=1 as NULL.
  EXPECT_NE(
      uziv.find("DefiniceAtr=N'(select 1)',\rExtEd_BrowseID=NULL,\rExtEd_Atr=N'',\rExtEd_PrimaEditace=0,\r"),
      std::string::npos);
  EXPECT_NE(uziv.find("ExtEd_Podminka=NULL,\r"), std::string::npos);
  ASSERT_EQ(k.FDPSN_ExtAttrs.size(), 1u);

  TSeznamRegistraci d;
  // Works from the list that PridejExterniAtributy left in k.FDPSN_ExtAttrs, so that call has to
  // come first.
  PridejOdlozenaCislaPrehledu(k, d);
  EXPECT_EQ(d.Strom(), (std::vector<std::string>{"*** Doplnění přehledů pro uživ. atributy ***$INFO$",
                                                 "hvw_GTabLogX - _Log$VIEW$"}));
  // A missing browse raises an error and returns before the update, so the attribute is not given
  // an empty number. The 100000 is the same shift that the browse script applies for its actions.
  EXPECT_EQ(prikaz(d, 1),
            "DECLARE @ExtEd_BrowseID INT\rSELECT @ExtEd_BrowseID = Cislo + 100000\r"
            "FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabLogX'\rIF @@ROWCOUNT = 0\rBEGIN\r"
            "RAISERROR(N'Definovaný přehled hvw_GTabLogX nebyl nalezen!', 16, 1)\rRETURN\rEND\r"
            "UPDATE TabUzivAtr SET\rExtEd_BrowseID = @ExtEd_BrowseID\r"
            "WHERE NazevTabulkySys = N'TabStrom' AND NazevAtrSys = N'_Log'");
}

TEST_F(Registrace, ARelationIsUpsertedByItsGuid) {
  // Only NazevPL has a text number, so it comes out as a message GUID while NazevLP stays literal.
  // tv11 is written as 1 and tv1N as 2, and the apostrophes inside Join are doubled.
  kat.Vazby = {{},
               {.GUIDVazby = "{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}",
                .TabLStr = "hvw_GTabOpozdenaRealizace",
                .NazevLP = "Hlavička dokladu",
                .NazevLPSys = "HlavDok",
                .TypLP = tv11,
                .TabPStr = "TabDokladyZbozi",
                .NazevPL = "Zrušit",
                .NazevPLTxt = 13,
                .NazevPLSys = "x",
                .TypPL = tv1N,
                .Join = "(hvw_GTabOpozdenaRealizace.IDDokZbo=TabDokladyZbozi.ID AND X.Y=N'a')"}};
  TSeznamRegistraci s;
  PridejVazby(k, Konfigurace(), s);
  ASSERT_EQ(s.Strom(), (std::vector<std::string>{"*** Definované vazby ***$INFO$",
                                                 "hvw_GTabOpozdenaRealizace x TabDokladyZbozi$VZTAH$"}));
  // The GUID decides between update and insert, so a relation whose names or condition changed is
  // rewritten in place. Popis is the same text as the tree line, the two tables joined by x.
  EXPECT_EQ(
      prikaz(s, 1),
      "DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\r"
      "SET @GUIDVazby = CAST(CAST(N'{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}' AS uniqueidentifier) AS "
      "BINARY(16))\rSET @DatPorizeni = GETDATE()\rSET @Autor = " +
          kAutor +
          "\rIF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\rUPDATE TabObecnaVazba SET\r"
          "Systemovy=1,\rPopis = N'hvw_GTabOpozdenaRealizace x TabDokladyZbozi',\rSkupina = " +
          kSkupina +
          ",\rTabL = N'hvw_GTabOpozdenaRealizace',\rNazevLP = N'Hlavička dokladu',\rNazevLPSys = "
          "N'HlavDok',\r"
          "TypLP = 1,\rTabP = N'TabDokladyZbozi',\rNazevPL = N'EF7B3975-FE26-4956-86C7-0E7190BE7C5E',\r"
          "NazevPLSys = N'x',\rTypPL = 2,\r"
          "Podminka = N'(hvw_GTabOpozdenaRealizace.IDDokZbo=TabDokladyZbozi.ID AND X.Y=N''a'')',\r"
          "DatZmeny = @DatPorizeni,\rZmenil = @Autor\rWHERE GUIDVazby = @GUIDVazby\rELSE\r"
          "INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\r"
          "TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,\r"
          "Podminka, DatPorizeni, Autor)\r"
          "VALUES(@GUIDVazby,1,N'hvw_GTabOpozdenaRealizace x TabDokladyZbozi'," +
          kSkupina +
          ",N'hvw_GTabOpozdenaRealizace',N'Hlavička dokladu',N'HlavDok',1,N'TabDokladyZbozi',"
          "N'EF7B3975-FE26-4956-86C7-0E7190BE7C5E',N'x',2,"
          "N'(hvw_GTabOpozdenaRealizace.IDDokZbo=TabDokladyZbozi.ID AND X.Y=N''a'')',@DatPorizeni,@Autor)");
  spust(s);
}

TEST_F(Registrace, TheFolderOrderKeepsThePluginsFoldersInOneBlock) {
  kat.Soudky = {
      {.SelfIdent = sdNeniVidet}, {.SelfIdent = 1, .Jmeno = "WMS"}, {.SelfIdent = 2, .Jmeno = "Sklad's"}};
  TSeznamRegistraci s;
  PridejPoradiSoudku(k, s);
  ASSERT_EQ(s.Strom(),
            (std::vector<std::string>{"*** Uživatelské soudečky ***$INFO$", "Pořadí soudečků$SOUDEK$"}));
  // @Offset is the position just before the block. If the lowest stored position of these folders
  // is 5, it becomes 4 and they get 5 and 6. If none is stored, MIN gives NULL, ISNULL makes it 0
  // and the block goes behind the highest position. An empty table starts it at 1. The final
  // DELETE removes positions of folders that no longer exist.
  EXPECT_EQ(
      prikaz(s, 1),
      "DECLARE @Offset INT, @Poradi INT\rIF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\rSET @Offset = 0\rELSE\r"
      "BEGIN\rSELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek "
      "IN(N'WMS',N'Sklad''s')\r"
      "IF @Offset > 0\rSET @Offset = @Offset - 1\rELSE\rSELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi\r"
      "END\r"
      "\rSET @Poradi = 1 + @Offset\rIF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'WMS')\r"
      "UPDATE TabSoudkyPoradi SET\rPoradi = @Poradi\rWHERE Soudek = N'WMS'\rELSE\r"
      "INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'WMS',@Poradi)"
      "\rSET @Poradi = 2 + @Offset\rIF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'Sklad''s')\r"
      "UPDATE TabSoudkyPoradi SET\rPoradi = @Poradi\rWHERE Soudek = N'Sklad''s'\rELSE\r"
      "INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'Sklad''s',@Poradi)\r"
      "DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)");
  spust(s);

  // With nothing but the hidden entry there is no order to write, and the IN list of the statement
  // would be empty, which is not valid SQL. The heading stays.
  kat.Soudky = {{.SelfIdent = sdNeniVidet}};
  TSeznamRegistraci prazdny;
  PridejPoradiSoudku(k, prazdny);
  EXPECT_EQ(prazdny.Strom(), std::vector<std::string>{"*** Uživatelské soudečky ***$INFO$"});
}

//! The expected text of one message row.
std::string radek(const std::string& guid, int jazyk, const std::string& text, const std::string& skupina) {
  // The text goes in as it stands, so the caller doubles the apostrophes, as in Text 30''s.
  return " SELECT \rCAST(CAST(N'" + guid + "' AS uniqueidentifier) AS BINARY(16)) AS GUID\r, " +
         std::to_string(jazyk) + " AS Jazyk\r, N'" + text + "' AS Hlaska\r, N'" + skupina + "' AS Skupina";
}

std::string merge(const std::string& radky) {
  // radky holds the rows already joined with UNION. MERGE pairs them by GUID and language, so a
  // rerun rewrites the text and group of a stored message instead of adding a second row. MERGE
  // requires the closing semicolon.
  return "WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r" + radky +
         ") \r MERGE INTO TabExtHlasky AS TRG\r USING IMP AS SRC\r ON TRG.guid = SRC.GUID and TRG.Jazyk = "
         "SRC.Jazyk\r WHEN MATCHED \r\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r WHEN NOT "
         "MATCHED \r\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, "
         "SRC.Skupina );\r";
}

TEST(RegistraceHlasek, ThirtyOneRowsMakeTwoMergeStatementsOfThirtyAndOne) {
  std::vector<TRadekHlasky> radky;
  // Numbers below 10 get a leading zero, so that the last GUID group keeps its twelve digits.
  for (int i = 0; i < 31; ++i)
    radky.push_back(
        {"00000000-0000-0000-0000-0000000000" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1033,
         "Text " + std::to_string(i) + "'s", "Orbeno Core"});
  std::string prvni;
  for (int i = 0; i < 30; ++i) {
    // The separator goes between rows, 29 times for 30 rows; a trailing UNION would break the
    // statement.
    if (i) prvni += " \rUNION";
    prvni += radek(radky[i].GUID, 1033, "Text " + std::to_string(i) + "''s", "Orbeno Core");
  }
  const std::vector<std::string> prikazy = PrikazyHlasek(radky);
  ASSERT_EQ(prikazy.size(), 2u);
  EXPECT_EQ(prikazy[0], merge(prvni));
  // The row with number 30 is the thirty-first and stands alone in the second statement, without a
  // UNION.
  EXPECT_EQ(prikazy[1],
            merge(radek("00000000-0000-0000-0000-000000000030", 1033, "Text 30''s", "Orbeno Core")));
  // No rows give no statement, rather than a MERGE with an empty source.
  EXPECT_EQ(PrikazyHlasek({}), std::vector<std::string>{});
}

//! A language state whose libraries lie in an empty folder: Czech twice, and Slovak from the table.
struct RegistraceHlasekJazyky : Registrace {
  std::filesystem::path slozka = std::filesystem::temp_directory_path() / "plgRegistraceJazyky";
  TplgJazyky jazyky;
  RegistraceHlasekJazyky() {
    std::filesystem::create_directories(slozka);
    jazyky.NastavSlozku(slozka.string());
    kat.JazykoveObjekty = &jazyky;
  }
};

TEST_F(RegistraceHlasekJazyky, EveryMessageWithAGuidIsWrittenInEveryAvailableLanguageAndTheUsersPairReturns) {
  // The user's pair is set before the run, since collecting the messages switches the language and
  // has to put this pair back.
  jazyky.NastavJazyk(H, 4, -1);
  TSeznamRegistraci s;
  PridejHlaskySkupinuAVlastniSkript(k, Konfigurace(), s);
  const std::string nove = "E515FAC8-C048-4AA5-9C82-77FBAD02A4BF",
                    oprava = "938AB5A2-60A1-4182-A6E1-B23B5FE3944D",
                    zrusit = "EF7B3975-FE26-4956-86C7-0E7190BE7C5E";
  struct Hlaska {
    std::string guid, cesky, slovensky;
  };
  const Hlaska hlasky[] = {
      {nove, "Nový", "Nový"}, {oprava, "Oprava", "Oprava"}, {zrusit, "Zrušit", "Zrušiť"}};
  // Rows are ordered by message and then by language 0, 1 and 4: three messages give nine rows,
  // which fit into one statement.
  std::string radky;
  for (const Hlaska& h : hlasky)
    for (int jazyk : {0, 1, 4}) {
      if (!radky.empty()) radky += " \rUNION";
      radky += radek(h.guid, jazyk, jazyk == 4 ? h.slovensky : h.cesky, "Orbeno Core");
    }
  ASSERT_EQ(s.Strom(), (std::vector<std::string>{
                           "*** Externí hlášky ***$INFO$", "Doplnění externích hlášek$HLASKY$",
                           "*** Skupina nástrojů přizpůsobení ***$INFO$", "Doplnění skupiny$HLASKY$"}));
  EXPECT_EQ(prikaz(s, 1), merge(radky));
  // The group row is inserted only when it is missing, so a rerun leaves it alone.
  EXPECT_EQ(prikaz(s, 3), "IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = " + kSkupina +
                              ")\rINSERT TabSkupinaExt(Skupina)VALUES(" + kSkupina + ")");
  spust(s);
  EXPECT_EQ(jazyky.PosledniPar(), (TplgParJazyku{4, -1}));
  EXPECT_EQ(jazyky.NacteneJazyky(), std::vector<std::string>{"4"});
}

TEST_F(RegistraceHlasekJazyky, WithoutMessagesWithAGuidNoMessageGroupIsAddedAndTheLanguagesStayUntouched) {
  // Neither entry has a GUID, by which TabExtHlasky is matched, so there is nothing to write for
  // them. The array is static and so outlives the catalog it is assigned to.
  static const TplgHlaska bezGUID[] = {{0, "", "", 5000000, "", "", "", ""},
                                       {1, "OK", "", 5000001, "", "", "", ""}};
  kat.Hlasky = bezGUID;
  TSeznamRegistraci s;
  PridejHlaskySkupinuAVlastniSkript(k, Konfigurace(), s);
  EXPECT_EQ(s.Strom(), (std::vector<std::string>{"*** Skupina nástrojů přizpůsobení ***$INFO$",
                                                 "Doplnění skupiny$HLASKY$"}));
  // No value means that no language pair was set: with nothing to write, the switching is skipped
  // too.
  EXPECT_FALSE(jazyky.PosledniPar().has_value());
}

TEST_F(RegistraceHlasekJazyky, AMessageOfThePluginsOwnRangeIsGroupedUnderThePublicName) {
  // The number 5050000 puts the message into the plug-in's own group, whereas the messages of the
  // first language test come out under Orbeno Core.
  static const TplgHlaska vlastni[] = {
      {0, "", "", 5000000, "", "", "", ""},
      {1, "OK", "", 5050000, "{12345678-1234-1234-1234-123456789ABC}", "", "", ""}};
  kat.Hlasky = vlastni;
  const std::vector<TRadekHlasky> r = RadkyHlasek(k, Konfigurace());
  // One message gives a row for each of the languages 0, 1 and 4. The GUID loses its braces, and
  // OK serves all three because the entry has no other text.
  ASSERT_EQ(r.size(), 3u);
  for (const TRadekHlasky& x : r) {
    EXPECT_EQ(x.GUID, "12345678-1234-1234-1234-123456789ABC");
    EXPECT_EQ(x.Hlaska, "OK");
    EXPECT_EQ(x.Skupina, "Univerzální plugin pro Kaproli");
  }
  EXPECT_EQ(r[2].Jazyk, 4);
}

//! A configuration with an own installation script.
struct TKonfigSeSkriptem : TPluginKonfig {
  std::string VlastniInstalacniSkript() const override { return "UPDATE TabX SET A=1"; }
};

TEST_F(Registrace, StepTenListsItsGroupsInOrderAndTheOwnScriptLast) {
  prehled("hvw_GTabA", 1);
  kat.ExtAkce = {{}, {.BrowseID = 45, .DMAkceClass = "TDveAkce"}};
  kat.Vazby = {{}, {.GUIDVazby = "{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}", .TabLStr = "A", .TabPStr = "B"}};
  static const TplgHlaska bezGUID[] = {{0, "", "", 5000000, "", "", "", ""}};
  kat.Hlasky = bezGUID;
  k.FDPSN_ExtAttrs = {{"TabStrom", "_Log", "hvw_GTabA"}};
  const auto konfigurace = VytvorKonfiguraci<TKonfigSeSkriptem>();
  const TSeznamRegistraci s = SeznamRegistraci(k, *konfigurace);
  EXPECT_EQ(s.Strom(),
            (std::vector<std::string>{
                "*** Definované přehledy a jejich akce ***$INFO$", "Přehled hvw_GTabA$VIEW$",
                "*** Doplnění přehledů pro uživ. atributy ***$INFO$", "hvw_GTabA - _Log$VIEW$",
                "*** Externí akce ***$INFO$", "Akce pro přehled č.45$AKCE$", "*** Definované vazby ***$INFO$",
                "A x B$VZTAH$", "*** Uživatelské soudečky ***$INFO$", "Pořadí soudečků$SOUDEK$",
                "*** Skupina nástrojů přizpůsobení ***$INFO$", "Doplnění skupiny$HLASKY$",
                "*** Vlastní instalace ***$INFO$", "Vlastní instalace$VLASTNI$"}));
  EXPECT_EQ(polozka(s, s.Skript().size() - 1), "/* Vlastní instalace */\rUPDATE TabX SET A=1");
}

TEST_F(Registrace, TheStepsReviewTheirListWithMessage38AndRunItOnlyWhenConfirmed) {
  kat.ExtAttr = {{}, {.JmenoTabulky = "TabStrom", .JmenoSys = "_A", .Typ = taInt, .TypExtAtr = eaNormal}};
  ZaznamRevize revize;
  // The answers are used in turn: the first run is declined, so it returns false and sends
  // nothing, and the second is confirmed.
  revize.odpovedi = {false, true};
  EXPECT_FALSE(KrokExterniAtributy(k, revize, Konfigurace()));
  EXPECT_EQ(spojeni.Davky(), std::vector<std::string>{});
  ASSERT_TRUE(KrokExterniAtributy(k, revize, Konfigurace()));
  ASSERT_EQ(revize.videno.size(), 2u);
  const TRevize& r = revize.videno[1];
  EXPECT_EQ(r.Text, "Vytvoření a změna základních přehledů, akcí a vazeb.");
  ASSERT_EQ(r.Skupiny.size(), 1u);
  // The heading becomes the group and does not count as a change. Its comment is Skript[0], so the
  // attribute's statement is Skript[1].
  EXPECT_EQ(r.Skupiny[0].Skupina, "*** Externí atributy ***$INFO$");
  ASSERT_EQ(r.Skupiny[0].Zmeny.size(), 1u);
  EXPECT_EQ(r.Skupiny[0].Zmeny[0].Text, "Ext.atribut TabStrom._A$EXATR$");
  EXPECT_EQ(r.Skupiny[0].Zmeny[0].Prikazy, std::vector<std::string>{r.Skript[1]});
  // The whole script is sent in its order, the heading's comment included.
  EXPECT_EQ(spojeni.Davky(), r.Skript);

  // An attribute of another legislation leaves the group alone, and the group is still reviewed.
  kat.ExtAttr[1].Legislativa = {5};
  revize.odpovedi = {false};
  EXPECT_FALSE(KrokExterniAtributy(k, revize, Konfigurace()));
  // The list still has an entry besides the placeholder, so the review is shown, with the heading
  // alone.
  EXPECT_EQ(revize.videno.back().Skript, std::vector<std::string>{"/* Externí atributy */"});
  // Without any external attribute there is nothing to review.
  kat.ExtAttr = {{}};
  const std::size_t videno = revize.videno.size();
  // The step counts as done without asking: it returns true, and the number of recorded reviews
  // stays the same.
  EXPECT_TRUE(KrokExterniAtributy(k, revize, Konfigurace()));
  EXPECT_EQ(revize.videno.size(), videno);
}

}  // namespace
