#include "plgAkce.h"

#include <cmath>

#include "TSpravceOrbenou.h"
#include "com/WideString.h"
#include "plgEditOtevreni.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"
#include "plgKonfig.h"
#include "plgPrehledyPluginu.h"
#include "plgSqlLiteraly.h"
#include "plgSqlPrikazy.h"

using plg_katalog::StejneBezVelikosti;

namespace {

const char* const kSablonaRegistraceAkce =
    "%s\rSET @GUID = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\rIF EXISTS(SELECT*FROM TabExtKom WHERE "
    "GUID = "
    "@GUID)\rUPDATE TabExtKom "
    "SET\rTyp=3,\rIdBrowse=@Cislo,\rPopis=%s,\rUP=%s,\rParamOb=0,\rHotKey=ISNULL(%s,HotKey),"
    "\rSkupina=%s,\rNazevPodmenu=%s,\rPoradiVPodmenu=%d,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=%"
    "s,"
    "\rVerejnaAkce=%d\r%sWHERE GUID = @GUID\rELSE\rINSERT "
    "TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,"
    "\rSkupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@"
    "Cislo,"
    "@GUID,%2:s,%s,0,ISNULL(%s,0),%s,%s,%d,@DatPorizeni,@Autor,%s,%d,%11:s)\rIF @@ERROR<>0 GOTO "
    "CHYBAROLLBACK";

bool JeIdentita(const TplgAtributTabulky& a) {
  return a.Typ == taIdentity || a.Typ == taIdentity64;
}

}  // namespace

std::string PrelozitelnyText(const std::string& text, TplgTxt txt) {
  const auto tabulka = TabulkaHlasek();
  if (txt != 0 && txt < tabulka.size()) {
    std::string guid = tabulka[txt].GUID ? tabulka[txt].GUID : "";
    if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  }
  return text;
}

// ---- TplgAkcePrehleduBase ----

std::string TplgAkcePrehleduBase::SpustAkci(const std::string& GUIDAkce) {
  if (StejneBezVelikosti(Orizni(GUIDAkce), plgGUIDRegistraceAkci)) return RegistracniText();
  for (const auto& a : FSeznamAkci)
    if (StejneBezVelikosti(a->GUID, Orizni(GUIDAkce))) {
      if (a->Akce) a->Akce();
      return "";
    }
  return "";
}

void TplgAkcePrehleduBase::Pridej(std::unique_ptr<TplgAkctionContainer> a) {
  KontrolaGUIDAkce(a->GUID);
  FSeznamAkci.push_back(std::move(a));
}

void TplgAkcePrehleduBase::PridejAkciTxt(const std::string& nazevSys, TplgTxt nazevTxt, bool verejna,
                                         TplgTxt napovedaTxt, bool oddelovac, const std::string& parametry,
                                         TKdyZapsatParametry kdy, int hotKey, TplgTxt podmenuTxt,
                                         const std::string& guid, std::function<void()> akce) {
  auto a = std::make_unique<TplgAkctionContainer>();
  a->NazevSys = nazevSys;
  a->NazevTxt = nazevTxt;
  a->Nazev = Hlaska(nazevTxt);
  a->Verejna = verejna;
  a->NapovedaTxt = napovedaTxt;
  a->Napoveda = Hlaska(napovedaTxt);
  a->PridatOddelovacMenu = oddelovac;
  a->Parametry = parametry;
  a->KdyZapsatParametry = kdy;
  a->HotKey = hotKey;
  a->NazevPodmenuTxt = podmenuTxt;
  a->NazevPodmenu = Hlaska(podmenuTxt);
  a->GUID = Orizni(guid);
  a->Akce = std::move(akce);
  Pridej(std::move(a));
}

void TplgAkcePrehleduBase::PridejAkci(const std::string& nazevSys, const std::string& nazev, bool verejna,
                                      const std::string& parametry, TKdyZapsatParametry kdy, int hotKey,
                                      const std::string& podmenu, const std::string& guid,
                                      std::function<void()> akce) {
  auto a = std::make_unique<TplgAkctionContainer>();
  a->NazevSys = nazevSys;
  a->Nazev = nazev;
  a->Verejna = verejna;
  a->Parametry = parametry;
  a->KdyZapsatParametry = kdy;
  a->HotKey = hotKey;
  a->NazevPodmenu = podmenu;
  a->GUID = Orizni(guid);
  a->Akce = std::move(akce);
  Pridej(std::move(a));
}

std::string TplgAkcePrehleduBase::RegistracniText(TplgGUIDyAkciInstalace* beh) const {
  TplgGUIDyAkciInstalace vlastni;
  if (!beh) beh = &vlastni;
  const std::string skupina =
      SqlNStr(std::string(com::utf8Prefix(Konfigurace().GetPluginVerejneJmeno(), 30)));
  std::string text;
  int p = 0;
  for (const auto& a : FSeznamAkci) {
    beh->Pridej(a->GUID, a->NazevSys, FJmenoTridy);
    ++p;
    std::string popis = PrelozitelnyText(a->Nazev, a->NazevTxt);
    if (a->PridatOddelovacMenu && popis.rfind("-", 0) != 0) popis = "-" + popis;
    const std::string parametryUpdate =
        a->KdyZapsatParametry == kzpInsertUpdate ? ",Parametry=" + SqlNStr(a->Parametry) + "\r" : "";
    const std::string parametryInsert = SqlNStr(a->KdyZapsatParametry == kzpNikdy ? "" : a->Parametry);
    text = Format(
        kSablonaRegistraceAkce,
        {text, SqlNStr(a->GUID), SqlNStr(popis), SqlNStr(a->NazevSys + "." + Konfigurace().FPluginClassName),
         a->HotKey == 0 ? std::string("NULL") : std::to_string(a->HotKey), skupina,
         SqlNStr(PrelozitelnyText(a->NazevPodmenu, a->NazevPodmenuTxt)), p,
         SqlNStr(std::string(com::utf8Prefix(PrelozitelnyText(a->Napoveda, a->NapovedaTxt), 255))),
         a->Verejna ? 1 : 0, parametryUpdate, parametryInsert});
  }
  return text;
}

// ---- TplgAkcePrehledu ----

TplgAkcePrehledu::TplgAkcePrehledu(const TplgVytvoreniAkci& v)
    : FOrbeno(v.Orbeno),
      FKatalog(v.Katalog ? *v.Katalog : Katalog()),
      FBrowse(v.ExtAkce ? bZadny : v.Browse),
      FExtAkce(v.ExtAkce),
      FPlgEditorClass(v.EditorClass),
      FOtevriEditor([this](const TplgTabulkaDef& t, TplgQuery& z, bool, bool& zmena) {
        return OtevriEditorPrehledu(*this, t, z, zmena);
      }) {
  FJmenoTridy = v.JmenoTridy;
  SpravceOrbenou().NastavAkce(FOrbeno, this);
  const TplgVychoziNastaveniBrowse* b = FKatalog.DefiniceBrowse(FBrowse);
  if (FBrowse != bZadny && b) {
    FTabulka = b->HlavniTabulka;
    FSetrideneAtributy = FKatalog.SeznamAtributu(FTabulka);
    if (!Orizni(b->GUID_ActionNew).empty())
      PridejAkciTxt("ActionNew", 11, true, 0, false, "", kzpNikdy, 113, 10, b->GUID_ActionNew,
                    [this] { ActionNew(); });
    if (!Orizni(b->GUID_ActionEdit).empty())
      PridejAkciTxt("ActionEdit", 12, true, 0, false, "", kzpNikdy, 13, 10, b->GUID_ActionEdit,
                    [this] { ActionEdit(); });
    if (!Orizni(b->GUID_ActionDelete).empty())
      PridejAkciTxt("ActionDelete", 13, true, 0, false, "", kzpNikdy, 46, 10, b->GUID_ActionDelete,
                    [this] { ActionDelete(); });
  }
}

TplgAkcePrehledu::~TplgAkcePrehledu() {
  if (SpravceOrbenou().VratAkcePrehledu(FOrbeno) == this) SpravceOrbenou().NastavAkce(FOrbeno, nullptr);
}

void TplgAkcePrehledu::OnNovaVeta(std::vector<TplgPole>&, bool&, bool) {}
std::string TplgAkcePrehledu::AfterInsertSkript() {
  return "";
}
std::string TplgAkcePrehledu::AfterUpdateSkript() {
  return "";
}

bool TplgAkcePrehledu::MuzeStandardniAkci() const {
  const TplgTabulkaDef* t = Tabulka();
  if (!t || (t->DalsiVlastnosti & plgTabNeniVDB)) return false;
  return JePohledPluginu(FOrbeno.JmenoPrehledu());
}

bool TplgAkcePrehledu::MaBlokovani() const {
  return FKatalog.NajdiAtribut(FTabulka, "BlokovaniEditoru") != nullptr;
}

bool TplgAkcePrehledu::MaIdentitu64() const {
  const TplgTabulkaDef* t = Tabulka();
  if (t)
    for (const TplgAtributTabulky& a : t->Atributy)
      if (a.Typ == taIdentity64) return true;
  return false;
}

std::optional<long long> TplgAkcePrehledu::AktualniID() const {
  const Variant id = FOrbeno.AktualniID();
  if (id.isNullOrEmpty()) return std::nullopt;
  const std::vector<long long> ids = RozeberSeznamID(id.toUtf8());
  if (ids.size() != 1) throw EPlgChyba("Chybné ID řádku: " + id.toUtf8());
  return ids.front();
}

std::string TplgAkcePrehledu::SkriptSmazani(bool sTestemZamku) const {
  const TplgTabulkaDef& t = *Tabulka();
  std::string test;
  if (sTestemZamku && MaBlokovani())
    test = Format(
        "IF EXISTS(SELECT*FROM %s WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\rBEGIN\rRAISERROR(%s, 16, "
        "1)\r"
        "RETURN\rEND\r",
        {t.JmenoSys, SqlNStr(Hlaska(121))});
  // A 64-bit identity needs a variable as wide as its IDs.
  std::string skript = Format("DECLARE @ID %s\rSET @ID = %%s\r%s", {MaIdentitu64() ? "BIGINT" : "INT", test});
  if (!Orizni(t.TriggerBeforeDelete).empty())
    return Format(
        "%s\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r%s\rIF @@ERROR <> 0 GOTO "
        "CHYBAROLLBACK\rIF "
        "@Mazat = 1\rBEGIN\rDELETE %s WHERE ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT "
        "<> 0 "
        "COMMIT\rRETURN\rCHYBAROLLBACK:\rIF @@TRANCOUNT <> 0 ROLLBACK",
        {skript, t.TriggerBeforeDelete, t.JmenoSys});
  return Format("%s\rDELETE %s WHERE ID=@ID", {skript, t.JmenoSys});
}

namespace {
// The delete script with the ID in its one placeholder; the rest of the script is left as it is, so that
// percent signs of a before-delete text stay untouched.
std::string SkriptProID(const std::string& skript, long long id) {
  const std::size_t i = skript.find("%s");
  return skript.substr(0, i) + std::to_string(id) + skript.substr(i + 2);
}

std::optional<long long> PrvniHodnota(const TObQuery& q) {
  if (!q || q.Konec()) return std::nullopt;
  const Variant v = q.Hodnota(0);
  if (v.isNullOrEmpty()) return std::nullopt;
  if (v.kind() == Variant::Kind::Text) {
    const std::vector<long long> id = RozeberSeznamID(v.toUtf8());
    if (id.size() != 1) throw EPlgChyba("Server nevrátil ID záznamu, ale " + v.toUtf8() + "!");
    return id.front();
  }
  const double d = v.toDouble();
  return v.kind() == Variant::Kind::Double ? static_cast<long long>(std::llround(d)) : v.toInt64();
}
}  // namespace

long long TplgAkcePrehledu::VlozZaznam() {
  const TplgTabulkaDef& t = *Tabulka();
  std::string jmena, hodnoty;
  for (const TplgPole& p : FMemDataSet.Pole()) {
    if (p.Hodnota.isNullOrEmpty() || (p.Atribut && JeIdentita(*p.Atribut))) continue;
    jmena += (jmena.empty() ? "" : ",") + p.Jmeno;
    hodnoty += (hodnoty.empty() ? "" : ",") + SqlLiteralPole(p);
  }
  // A record whose every field is Null takes the table's defaults.
  const std::string insert = jmena.empty() ? Format("INSERT %s DEFAULT VALUES", {t.JmenoSys})
                                           : Format("INSERT %s(%s)VALUES(%s)", {t.JmenoSys, jmena, hodnoty});
  const std::string po = AfterInsertSkript();
  const std::string sql =
      po.empty() ? Format("%s\rSELECT SCOPE_IDENTITY()", {insert})
                 : Format(
                       "BEGIN TRANSACTION\rDECLARE @ID %s\r%s\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET "
                       "@ID=SCOPE_IDENTITY()\r%s\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO "
                       "KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:",
                       {MaIdentitu64() ? "BIGINT" : "INT", insert, po});
  const auto id = PrvniHodnota(FOrbeno.OtevriSQL(sql));
  FMemDataSet.VynulujZmeny();
  if (!id) throw EPlgChyba("Nový záznam tabulky " + t.JmenoSys + " nevrátil své ID!");
  return *id;
}

std::optional<long long> TplgAkcePrehledu::UlozZmeny(long long id, bool zmenaEditoru) {
  const TplgTabulkaDef& t = *Tabulka();
  std::string seznam;
  for (const TplgPole& p : FMemDataSet.Pole()) {
    if (!p.Atribut || JeIdentita(*p.Atribut)) continue;
    std::string hodnota;
    if (zmenaEditoru && StejneBezVelikosti(p.Jmeno, "Zmenil"))
      hodnota = "SUSER_SNAME()";
    else if (zmenaEditoru && StejneBezVelikosti(p.Jmeno, "DatZmeny"))
      hodnota = "GETDATE()";
    else if (StejneBezVelikosti(p.Jmeno, "BlokovaniEditoru") || FieldWasChanged(p))
      hodnota = SqlLiteralPole(p);
    else
      continue;
    seznam = Format("%s,\r%s=%s", {seznam, p.Jmeno, hodnota});
  }
  if (seznam.empty()) {
    FMemDataSet.VynulujZmeny();
    return std::nullopt;
  }
  seznam.erase(0, 1);
  const std::string idText = std::to_string(id);
  const std::string update = Format("UPDATE %s SET %s\rWHERE %s=%s", {t.JmenoSys, seznam, "ID", idText});
  const std::string po = AfterUpdateSkript();
  const std::string sql =
      po.empty()
          ? Format("%s\rSELECT %s", {update, idText})
          : Format(
                "BEGIN TRANSACTION\rDECLARE @ID %s\r%s\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=%s\r%s\rIF "
                "@@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\r"
                "KONEC:",
                {MaIdentitu64() ? "BIGINT" : "INT", update, idText, po});
  // The changes count as written only once the server took them; a failed write keeps them to retry.
  const std::optional<long long> vysledek = PrvniHodnota(FOrbeno.OtevriSQL(sql));
  FMemDataSet.VynulujZmeny();
  return vysledek;
}

void TplgAkcePrehledu::ActionNew() {
  if (!MuzeStandardniAkci()) return;
  const TplgTabulkaDef& t = *Tabulka();
  FLastID.reset();
  FMemDataSet.VytvorPole(t);
  FMemDataSet.VlozRadek(TRezimZaznamu::rzNovy);
  for (TplgPole& p : FMemDataSet.Pole()) {
    const TplgAtributTabulky& a = *p.Atribut;
    if (!p.Hodnota.isNullOrEmpty() || a.NULL_ == nNULL || !Orizni(a.ServerDEFAULT).empty() || JeIdentita(a))
      continue;
    switch (p.Druh) {
      case TDruhPole::dpText8:
      case TDruhPole::dpMemo8:
      case TDruhPole::dpTextW:
      case TDruhPole::dpMemoW:
        FMemDataSet.NastavHodnotu(p, Variant::fromUtf8(""));
        break;
      case TDruhPole::dpBinary:
      case TDruhPole::dpDateTime:
        break;
      default:
        FMemDataSet.NastavHodnotu(p, Variant(std::int32_t(0)));
    }
  }
  bool prerusit = false;
  OnNovaVeta(FMemDataSet.Pole(), prerusit, true);
  if (prerusit) return;

  FPredvlozene.reset();
  FNovyUlozen = false;
  if (MaBlokovani() && !(t.DalsiVlastnosti & plgTabZapisAzPoPotvrzeni)) {
    FMemDataSet.NastavHodnotu(FMemDataSet.PoleJmenem("BlokovaniEditoru"),
                              Variant(std::int32_t(FOrbeno.HodnotaZamku())));
    FPredvlozene = VlozZaznam();
    if (TplgPole* id = FMemDataSet.NajdiPole("ID"))
      TplgQuery::NactiHodnotu(*id, Variant(std::int64_t(*FPredvlozene)));
    // The final save releases the lock.
    TplgQuery::NactiHodnotu(FMemDataSet.PoleJmenem("BlokovaniEditoru"), Variant::null());
    FMemDataSet.VynulujZmeny();
  }
  // A pre-inserted row that is not saved in the end is deleted again, also when the editor fails.
  const auto smazPredvlozene = [this] {
    if (FPredvlozene && !FNovyUlozen) FOrbeno.SpustSQL(SkriptProID(SkriptSmazani(false), *FPredvlozene));
    FPredvlozene.reset();
  };
  bool zmena = false;
  FEditorOtevren = true;
  bool ok = false;
  try {
    ok = FOtevriEditor(t, FMemDataSet, false, zmena);
    // The editor form writes the record before it closes; an editor that does not is written for here.
    if (ok && !FNovyUlozen) UlozZaznamEditoru(FMemDataSet, zmena);
  } catch (...) {
    FEditorOtevren = false;
    try {
      smazPredvlozene();
    } catch (...) {
    }
    throw;
  }
  FEditorOtevren = false;
  if (!ok) smazPredvlozene();
  FPredvlozene.reset();
  FOrbeno.Obnov(-1);
  if (FLastID) FOrbeno.NajdiRadek("ID", Variant(std::int64_t(*FLastID)));
}

void TplgAkcePrehledu::UlozZaznamEditoru(const TplgQuery& zaznam, bool zmena) {
  if (!FEditorOtevren || &zaznam != &FMemDataSet) return;
  if (FMemDataSet.Rezim() == TRezimZaznamu::rzNovy) {
    if (FNovyUlozen) return;
    if (FPredvlozene) {
      const std::optional<long long> id = UlozZmeny(*FPredvlozene, zmena);
      FLastID = id ? id : FPredvlozene;
    } else {
      FLastID = VlozZaznam();
    }
    FNovyUlozen = true;
  } else {
    UkonciZaznam(true, zmena);
  }
}

bool TplgAkcePrehledu::NactiZaznamRadku() {
  FIDZaznamu.reset();
  FZamekAkce = false;
  const auto id = AktualniID();
  if (!id) return false;
  const TplgTabulkaDef& t = *Tabulka();
  if (FMemDataSet.Pole().empty()) FMemDataSet.VytvorPole(t);
  std::string jmena;
  for (const TplgPole& p : FMemDataSet.Pole()) jmena += (jmena.empty() ? "" : ",") + p.Jmeno;
  TObQuery q = FOrbeno.OtevriSQL(
      Format("SELECT %s FROM %s WHERE %s=%s", {jmena, t.JmenoSys, "ID", std::to_string(*id)}));
  if (!q || q.Konec()) return false;
  FMemDataSet.VlozRadek(TRezimZaznamu::rzExistujici);
  for (std::size_t i = 0; i < FMemDataSet.Pole().size(); ++i)
    TplgQuery::NactiHodnotu(FMemDataSet.Pole()[i], q.Hodnota(static_cast<int>(i)));

  if (MaBlokovani()) {
    TplgPole& zamek = FMemDataSet.PoleJmenem("BlokovaniEditoru");
    if (zamek.Hodnota.isNullOrEmpty()) {
      FMemDataSet.NastavHodnotu(zamek, Variant(std::int32_t(FOrbeno.HodnotaZamku())));
      UlozZmeny(*id, false);
      FZamekAkce = true;
      TplgQuery::NactiHodnotu(zamek, Variant::null());
    } else {
      FMemDataSet.NastavRezim(TRezimZaznamu::rzBlokovanyJinym);
    }
  }
  FMemDataSet.VynulujZmeny();
  FIDZaznamu = *id;
  return true;
}

void TplgAkcePrehledu::UkonciZaznam(bool ulozit, bool zmena) {
  if (!FIDZaznamu) return;
  const long long id = *FIDZaznamu;
  if (ulozit && FMemDataSet.Rezim() != TRezimZaznamu::rzBlokovanyJinym) {
    FLastID = UlozZmeny(id, zmena);
  } else if (FZamekAkce) {
    // Only the lock this action took is released; another user's lock stays.
    FOrbeno.SpustSQL(Format("UPDATE %s SET BlokovaniEditoru=NULL WHERE %s=%s",
                            {Tabulka()->JmenoSys, "ID", std::to_string(id)}));
  }
  // A write that failed leaves the record as it was, to be saved or released again.
  FIDZaznamu.reset();
  FZamekAkce = false;
}

void TplgAkcePrehledu::ActionEdit() {
  if (!MuzeStandardniAkci()) return;
  const TplgTabulkaDef& t = *Tabulka();
  FLastID.reset();
  FMemDataSet.VytvorPole(t);
  if (!NactiZaznamRadku()) return;
  const bool jenCteni = FMemDataSet.Rezim() == TRezimZaznamu::rzBlokovanyJinym;
  bool zmena = false;
  FEditorOtevren = true;
  bool ok = false;
  try {
    ok = FOtevriEditor(t, FMemDataSet, jenCteni, zmena);
  } catch (...) {
    FEditorOtevren = false;
    // A failure inside the editor leaves no lock of this action behind.
    try {
      UkonciZaznam(false, false);
    } catch (...) {
    }
    throw;
  }
  FEditorOtevren = false;
  // The editor may have moved to other rows: what it ends with is the record loaded last.
  UkonciZaznam(ok, zmena);
  FOrbeno.Obnov(0);
}

void TplgAkcePrehledu::ActionDelete() {
  if (!MuzeStandardniAkci()) return;
  const auto aktualni = AktualniID();
  if (!aktualni) return;
  const std::vector<long long> ids = OznaceneRadky(FOrbeno);
  if (ids.empty()) return;
  const std::string otazka = ids.size() == 1 ? Hlaska(5) : Format("%s (%d) ?", {Hlaska(6), int(ids.size())});
  if (FOrbeno.Dotaz(otazka, orbeno::dtAnoNe) != orbeno::doAno) return;
  const std::string skript = SkriptSmazani(true);
  try {
    for (long long id : ids) FOrbeno.SpustSQL(SkriptProID(skript, id));
  } catch (...) {
    FOrbeno.Obnov(-1);
    throw;
  }
  FOrbeno.Obnov(-1);
}

long long TplgAkcePrehledu::NajdiPrvniVolny(const std::string& ATabulka, const std::string& AAtribut,
                                            const std::string& AWHERE, int AMin, int AMax,
                                            bool APlnitMezery) {
  if (AMax < AMin || Orizni(ATabulka).empty()) return -1;
  TObQuery q = FOrbeno.OtevriSQL(
      Format("EXEC dbo.hp_NajdiPrvniVolny %s,%s,%d,%d,%s,0,%d",
             {SqlNStr(ATabulka), SqlNStr(AAtribut), AMin, AMax, SqlNStr(AWHERE), APlnitMezery ? 1 : 0}));
  const auto v = PrvniHodnota(q);
  if (!v || *v < AMin || *v > AMax) return -1;
  return *v;
}

bool TplgAkcePrehledu::GetIDHlavicky(Variant& IDHlavicky) {
  const TOrbeno vlastnik = SpravceOrbenou().VratVlastnika(FOrbeno);
  if (!vlastnik) {
    FOrbeno.Chyba("NastavIDHlavickyDoRadku: Není přiřazen OrbenoVlastnik!");
    return false;
  }
  TplgAkcePrehledu* akce = SpravceOrbenou().VratAkcePrehledu(vlastnik);
  if (akce && akce->ZaznamEditoru()) {
    const TplgPole* id = akce->ZaznamEditoru()->NajdiPole("ID");
    IDHlavicky = id ? id->Hodnota : Variant::null();
  } else {
    IDHlavicky = vlastnik.AktualniID();
  }
  return true;
}

bool TplgAkcePrehledu::NastavIDHlavickyDoRadku(TplgPole& FieldNaRadku) {
  Variant id;
  if (!GetIDHlavicky(id)) return false;
  FMemDataSet.NastavHodnotu(FieldNaRadku, id);
  return true;
}

// ---- the class registry and the dispatch ----

TplgVytvoreniAkci Create(const TOrbeno& aOrbeno, const TplgKatalog& k, TplgBrowse aBrowse,
                         const std::string& aPlgEditorClass) {
  TplgVytvoreniAkci v;
  v.Orbeno = aOrbeno;
  v.Katalog = &k;
  v.Browse = aBrowse;
  v.EditorClass = aPlgEditorClass;
  if (const TplgVychoziNastaveniBrowse* def = k.DefiniceBrowse(aBrowse))
    v.JmenoTridy = Orizni(def->DMAkceClass);
  return v;
}

TplgVytvoreniAkci CreateTab(const TOrbeno& AOrbeno, const TplgKatalog& k, const TplgExtAkceDef& AExtAkceDef) {
  TplgVytvoreniAkci v;
  v.Orbeno = AOrbeno;
  v.Katalog = &k;
  v.ExtAkce = &AExtAkceDef;
  v.EditorClass = AExtAkceDef.EditorClass;
  v.JmenoTridy = Orizni(AExtAkceDef.DMAkceClass);
  return v;
}

void RegistrujAkceFrameworku() {
  RegistrujAkce<TplgAkcePrehledu>("TplgAkcePrehledu");
  RegistrujAkce<TplgAkcePrehledu_Vorkan>("TplgAkcePrehledu_Vorkan");
  RegistrujAkce<TplgAkceOrbenoPrehledu>("TplgAkceOrbenoPrehledu");
}

void SpustPrikazPrehledu(const TOrbeno& H, const TplgKatalog& k, const std::string& guid) {
  if (Orizni(guid) == "{}") throw EPlgChyba(Hlaska(60));
  TplgVytvoreniAkci v;
  const int cislo = H.CisloPrehledu();
  const TplgBrowse b = cislo > 99999 ? k.BrowseZeJmenaView(H.JmenoPrehledu()) : bZadny;
  bool hostitelsky = false;
  if (const TplgVychoziNastaveniBrowse* def = b != bZadny ? k.DefiniceBrowse(b) : nullptr) {
    v = Create(H, k, b, def->EditorClass);
  } else {
    const TplgExtAkceDef* ext = nullptr;
    for (int i = 1; const TplgExtAkceDef* d = k.DefiniceExtAkce(i); ++i)
      if (d->BrowseID == cislo) {
        ext = d;
        break;
      }
    // No definition at all for this browse: the command cannot belong to the plug-in.
    if (!ext) throw EPlgChyba(Hlaska(60));
    v = CreateTab(H, k, *ext);
    hostitelsky = true;
  }
  if (v.JmenoTridy.empty()) return;
  std::unique_ptr<TplgAkcePrehledu> akce =
      RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(v.JmenoTridy, v);
  if (hostitelsky && dynamic_cast<TplgAkceOrbenoPrehledu*>(akce.get()))
    ChybaBuildu("Třída nemůže být potomkem TplgAkceOrbenoPrehledu!");
  akce->SpustAkci(guid);
}
