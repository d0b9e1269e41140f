// The browse registrations of step 10: each browse's TabObecnyPrehled row with its view, column definitions,
// folder entry and commands, and the commands of the external actions on host browses.
#include <map>

#include "com/WideString.h"
#include "plgDefiniceAtributu.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgRegistrace.h"
#include "plgSqlLiteraly.h"

using plg_katalog::Prazdny;
using plg_katalog::Radky;
using plg_katalog::StejneBezVelikosti;

namespace {

// The old view is dropped in any case and created again only when @JeToDBView is 1. CREATE VIEW
// has to be the first statement of its batch, hence the EXEC of a literal. @@ERROR is tested
// straight after a guarded statement because the next one resets it, and RETURN keeps a successful
// run out of the ROLLBACK. The folder text inserted near the end relies on the variables and the
// label declared here.
const char* const kSablonaPrehled =
    "DECLARE @NazevSys NVARCHAR(%d), @Skupina NVARCHAR(%d),\r"
    "@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,\r"
    "@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,\r"
    "@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\r"
    "SET @NazevSys = %s\r"
    "SET @Skupina = %s\r"
    "SET @BlobTab = %s\r"
    "SET @JeToDBView = %d\r"
    "BEGIN TRANSACTION\r"
    "IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\r"
    "BEGIN\r"
    "DECLARE @Skript NVARCHAR(1000)\r"
    "SET @Skript = N'DROP VIEW dbo.' + @NazevSys\r"
    "EXEC(@Skript)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "END\r"
    "SET @DatPorizeni = GETDATE()\r"
    "SET @Autor = %s\r"
    "SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\r"
    "IF @@ROWCOUNT=0\r"
    "BEGIN\r"
    "EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\r"
    "IF @Cislo <= 0 OR @Cislo > 9999999\r"
    "BEGIN\r"
    "RAISERROR(%s, 16, 1)\r"
    "GOTO CHYBAROLLBACK\r"
    "END\r"
    "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
    "VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "END\r"
    "UPDATE TabObecnyPrehled SET\r"
    "Pomocnicek=%s,\r"
    "Nazev=%s,\r"
    "BlobTableName=@BlobTab,\r"
    "Skupina=@Skupina,\r"
    "DefView=%s,\r"
    "DefAttrs=%s,\r"
    "DatZmeny=@DatPorizeni,\r"
    "Zmenil=@Autor,\r"
    "Systemovy=1,\r"
    "JeToDBView=@JeToDBView\r"
    "WHERE NazevSys=@NazevSys\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "IF @JeToDBView = 1\r"
    "BEGIN\r"
    "EXEC(%s)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "EXEC(%s)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "END\r"
    "SET @Cislo = @Cislo + %d\r"
    "%s\r"
    "%s\r"
    "COMMIT\r"
    "RETURN\r"
    "CHYBAROLLBACK:\r"
    "ROLLBACK";

// The predecessor is found by its view name within the same folder, so its TabSoudky row must
// exist already. A SELECT without a match leaves the variable unchanged; thanks to the NULL set
// beforehand the browse is then stored without a parent.
const char* const kSablonaSoudek =
    "SET @NazevSysPredek = %s\r"
    "SET @Soudek = %s\r"
    "SET @Poradi = %d\r"
    "SET @IDPredek = NULL\r"
    "IF @NazevSysPredek IS NOT NULL\r"
    "BEGIN\r"
    "SELECT @IDPredek = ID FROM TabSoudky\r"
    "WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1\r"
    "END\r"
    "IF EXISTS(SELECT*FROM TabSoudky\r"
    "WHERE BrowseID = @NazevSys AND Systemovy = 1)\r"
    "UPDATE TabSoudky SET\r"
    "Soudek=@Soudek,\r"
    "Skupina=@Skupina,\r"
    "IDPredek=@IDPredek,\r"
    "Poradi=@Poradi\r"
    "WHERE BrowseID = @NazevSys AND Systemovy = 1\r"
    "ELSE\r"
    "INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\r"
    "VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK";

// Clears the entry that an earlier registration may have left for a browse that has no named
// folder now. Child entries are detached and the rights rows deleted first, so that nothing keeps
// pointing at a row that is gone.
const char* const kSablonaBezSoudku =
    "IF EXISTS(SELECT*FROM TabSoudky\r"
    "WHERE BrowseID = @NazevSys AND Systemovy = 1)\r"
    "BEGIN\r"
    "UPDATE x SET\r"
    "IDPredek=NULL\r"
    "FROM TabSoudky x\r"
    "JOIN TabSoudky p ON p.ID = x.IDPredek\r"
    "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "DELETE x FROM TabPravaSoudky x\r"
    "JOIN TabSoudky p ON p.ID = x.IDSoudek\r"
    "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "END";

// Offers the action text the same @Cislo, @GUID, @DatPorizeni, @Autor and CHYBAROLLBACK as the
// browse template, since both receive their text from registracniText.
const char* const kSablonaExterniAkce =
    "DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\r"
    "SET @Cislo = %d\r"
    "SET @DatPorizeni = GETDATE()\r"
    "SET @Autor = %s\r"
    "BEGIN TRANSACTION\r"
    "%s\r"
    "COMMIT\r"
    "RETURN\r"
    "CHYBAROLLBACK:\r"
    "ROLLBACK";

//! The 1-based position of the name in the list (any case), 0 when absent.
int pozice(const std::vector<std::string>& seznam, const std::string& jmeno) {
  for (std::size_t i = 0; i < seznam.size(); ++i)
    if (StejneBezVelikosti(seznam[i], jmeno)) return static_cast<int>(i) + 1;
  return 0;
}

// Empty parts are left out: "A,B,,C" gives three names. The loop admits z equal to the size, so a
// trailing comma just yields one more empty part and substr stays within its range.
std::vector<std::string> carkovySeznam(const std::string& text) {
  std::vector<std::string> v;
  std::size_t z = 0;
  while (z <= text.size()) {
    const std::size_t k = text.find(',', z);
    const std::string cast = Orizni(text.substr(z, k == std::string::npos ? std::string::npos : k - z));
    if (!cast.empty()) v.push_back(cast);
    if (k == std::string::npos) break;
    z = k + 1;
  }
  return v;
}

// The answer is a position in this fixed array and is stored as SysFiltr, so reordering the
// entries would change the stored numbers: the column named in AttrFor_sqlPokladna gives 3. Unset
// attributes are passed over; 0 means no match.
int sysFiltr(const TplgVychoziNastaveniBrowse& b, const std::string& jmeno) {
  const std::string* atributy[] = {
      &b.AttrFor_sqlSklad,    &b.AttrFor_sqlSbornik,     &b.AttrFor_sqlPokladna,   &b.AttrFor_sqlIDObdobi,
      &b.AttrFor_sqlIDMzdObd, &b.AttrFor_sqlKategorieKJ, &b.AttrFor_sqlRadaUctenek};
  for (int i = 0; i < 7; ++i)
    if (!atributy[i]->empty() && StejneBezVelikosti(*atributy[i], jmeno)) return i + 1;
  return 0;
}

//! The folder of a browse: its predecessor's when it has one, else its own.
TplgSoudek soudekPrehledu(const TplgKatalog& kat, const TplgVychoziNastaveniBrowse& b) {
  // Only the direct predecessor is asked, for its own Soudek field. The lookup in kSablonaSoudek
  // relies on both browses standing in the same folder.
  if (b.Predek != bZadny)
    if (const TplgVychoziNastaveniBrowse* p = kat.DefiniceBrowse(b.Predek)) return p->Soudek;
  return b.Soudek;
}

std::string jmenoSoudku(const TplgKatalog& kat, TplgSoudek s) {
  const TplgSoudekDef* d = s != sdNeniVidet ? kat.DefiniceSoudku(s) : nullptr;
  return d && !Prazdny(d->Jmeno) ? d->Jmeno : std::string();
}

//! The action set's statements, or an empty text (with a note for the journal) when this build has no such
//! class.
std::string registracniText(TKontextInstalace& k, const std::string& trida, TplgBrowse browse,
                            const TplgExtAkceDef* extAkce, const std::string& kde) {
  if (Prazdny(trida)) return "";
  std::optional<std::string> text;
  if (k.RegistracniTextAkci)
    text = k.RegistracniTextAkci(k.H, k.K, Orizni(trida), browse, extAkce, k.GUIDyAkci);
  // An empty text from the callback still counts as found; only a missing value, or a missing
  // callback, leads to the note.
  if (text) return *text;
  k.PoznamkyRegistrace.push_back(Format(
      "%s: třída akcí %s v této verzi pluginu není, akce nebyly zaregistrovány", {kde, Orizni(trida)}));
  return "";
}

}  // namespace

// Walks the main table's attributes and gives each its place in the browse: with the SELECT lines
// Cislo and Nazev and the ORDERBY line "Nazev DESC", Nazev gets ZobrazeniPoradi 2, TrideniPoradi 1
// and TrideniTyp 1. A name in SELECT or ORDERBY that the table lacks yields no definition.
std::string DefiniceAtributuPrehledu(const TplgKatalog& kat, const TplgVychoziNastaveniBrowse& b) {
  const TplgTabulkaDef* t = kat.DefiniceTabulky(b.HlavniTabulka);
  if (!t) return "";
  const std::vector<std::string> select = Radky(b.SELECT);
  std::vector<std::string> orderBy;
  std::vector<bool> sestupne;
  for (std::string r : Radky(b.ORDERBY)) {
    const std::size_t desc = r.find(" DESC");
    const std::size_t asc = r.find(" ASC");
    sestupne.push_back(desc != std::string::npos);
    // npos is the largest size_t, so min picks the direction word that was found, and npos only
    // when there is none. For "Cislo DESC" the cut falls at 5 and leaves "Cislo", the bare name
    // that pozice compares.
    const std::size_t rez = std::min(desc, asc);
    if (rez != std::string::npos) r = Orizni(r.substr(0, rez));
    orderBy.push_back(r);
  }
  std::vector<std::string> klice = carkovySeznam(t->PrimarniKlic);
  // A table that names no key is taken to be keyed by ID; that column then gets Klic and, through
  // it, Vyzadovany.
  if (klice.empty()) klice.push_back("ID");

  std::vector<T_OP_DefiniceAtributu> definice;
  for (const TplgAtributTabulky& a : t->Atributy) {
    T_OP_DefiniceAtributu d;
    d.JmenoSys = a.JmenoSys;
    d.VerejnyNazev = TextRegistrace(kat.Hlasky, a.JmenoVerejne, a.JmenoVerejneTxt);
    d.VerejnyNazevZkr = TextRegistrace(kat.Hlasky, a.JmenoVerejneZkr, a.JmenoVerejneZkrTxt);
    d.Sirka = a.SirkaSloupce;
    d.Maska = a.MaskaDisplay;
    d.ZobrazeniPoradi = pozice(select, a.JmenoSys);
    const int trideni = pozice(orderBy, a.JmenoSys);
    d.TrideniPoradi = trideni;
    d.TrideniTyp = trideni > 0 && sestupne[trideni - 1] ? 1 : 0;
    // A column that the browse shows or sorts by is public even when the catalog does not mark it
    // so.
    d.Verejny = a.Verejny == vTrue || d.ZobrazeniPoradi > 0 || trideni > 0;
    d.Sumovat = a.Sumovat;
    d.ProTisk = true;
    d.JeToObrazek = a.DalsiVlastnosti & plgAtrObrazek;
    d.ProcPruh = a.DalsiVlastnosti & plgAtrProcPruh;
    d.Barva = a.DalsiVlastnosti & plgAtrBarva;
    d.Klic = pozice(klice, a.JmenoSys) > 0;
    d.Vyzadovany = d.Klic || a.Vyzadovany == vTrue;
    d.OrbenoAttr = a.OrbenoAttr;
    d.Konverze = TextRegistrace(kat.Hlasky, a.Konverze, a.KonverzeTxt);
    d.Bublina = TextRegistrace(kat.Hlasky, a.Hint, a.HintTxt);
    d.SysFiltr = sysFiltr(b, a.JmenoSys);
    definice.push_back(d);
  }
  return ZakodujDefinice(definice);
}

void PridejPrehledy(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s) {
  const TplgKatalog& kat = k.K;
  s.Skupina(Hlaska(88));

  // Positions in the folders count every browse of the legislation that stands in a named folder.
  std::map<TplgSoudek, int> vSoudku;
  std::map<TplgBrowse, int> poradi;
  for (int i = 1; i < static_cast<int>(kat.Browse.size()); ++i) {
    const TplgVychoziNastaveniBrowse& b = kat.Browse[i];
    if (!PlatiLegislativa(b.Legislativa, k.Legislativa)) continue;
    const TplgSoudek sd = soudekPrehledu(kat, b);
    if (jmenoSoudku(kat, sd).empty()) continue;
    poradi[i] = ++vSoudku[sd];
  }

  const std::string autor = AutorRegistrace(c);
  const std::string skupina = SqlNStr(SkupinaRegistrace(c));
  for (int i = 1; i < static_cast<int>(kat.Browse.size()); ++i) {
    const TplgVychoziNastaveniBrowse& b = kat.Browse[i];
    if (!PlatiLegislativa(b.Legislativa, k.Legislativa)) continue;
    const TplgTabulkaDef* hlavni = kat.DefiniceTabulky(b.HlavniTabulka);
    if (hlavni && !PlatiLegislativa(hlavni->Legislativa, k.Legislativa)) continue;

    const std::string soudek = jmenoSoudku(kat, soudekPrehledu(kat, b));
    std::string prikazSoudku = kSablonaBezSoudku;
    if (!soudek.empty()) {
      const TplgVychoziNastaveniBrowse* predek = b.Predek != bZadny ? kat.DefiniceBrowse(b.Predek) : nullptr;
      prikazSoudku = Format(kSablonaSoudek, {predek ? SqlNStr(predek->JmenoView) : std::string("NULL"),
                                             SqlNStr(soudek), poradi[i]});
    }
    const std::string akce = registracniText(k, b.DMAkceClass, i, nullptr, b.JmenoView);
    s.Polozka(
        b.Jmeno, "$VIEW$",
        Format(kSablonaPrehled,
               {36, 30, SqlNStr(b.JmenoView), skupina, SqlNStr(b.BlobTableName), b.Neni_v_DB ? 0 : 1, autor,
                SqlNStr(Hlaska(123)),
                b.Pomocnicek.empty() ? std::string("NULL")
                                     : SqlNStr(TextRegistrace(kat.Hlasky, b.Pomocnicek, b.PomocnicekTxt)),
                SqlNStr(TextRegistrace(kat.Hlasky, std::string(com::utf8Prefix(b.Jmeno, 50)), b.JmenoTxt)),
                SqlNStr(b.DefiniceView),
                hlavni ? SqlNStr(DefiniceAtributuPrehledu(kat, b)) : std::string("NULL"),
                SqlNStr(Format("CREATE VIEW dbo.%s AS %s", {b.JmenoView, b.DefiniceView})),
                SqlNStr(Format("GRANT ALL ON %s TO PUBLIC", {"dbo." + b.JmenoView})), 100000, prikazSoudku,
                akce}),
        akce.empty() ? std::vector<std::string>{} : OpravaNeuplnychPrikazu(c));
  }
}

void PridejExterniAkce(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s) {
  if (!k.K.DefiniceExtAkce(1)) return;
  s.Skupina(Hlaska(89));
  const std::string autor = AutorRegistrace(c);
  for (int i = 1; const TplgExtAkceDef* a = k.K.DefiniceExtAkce(i); ++i) {
    if (a->BrowseID == 0 || !PlatiLegislativa(a->Legislativa, k.Legislativa)) continue;
    // The catalog's check keeps browse numbers unique; the first definition of the number is the one.
    const TplgExtAkceDef* prvni = a;
    for (int j = 1; const TplgExtAkceDef* d = k.K.DefiniceExtAkce(j); ++j)
      if (d->BrowseID == a->BrowseID) {
        prvni = d;
        break;
      }
    const std::string text = Format(Hlaska(90), {a->BrowseID});
    const std::string akce = registracniText(k, prvni->DMAkceClass, bZadny, prvni, text);
    s.Polozka(text, "$AKCE$", Format(kSablonaExterniAkce, {a->BrowseID, autor, akce}),
              akce.empty() ? std::vector<std::string>{} : OpravaNeuplnychPrikazu(c));
  }
}
