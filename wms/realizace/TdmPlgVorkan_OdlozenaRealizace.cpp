#include "TdmPlgVorkan_OdlozenaRealizace.h"

#include "TAkce.h"
#include "TAkceList.h"
#include "plgFormat.h"
#include "plgSqlPrikazy.h"
#include "spolecne/SkladPomocne.h"

namespace {

// A record waits while it was never processed or its realization failed.
const char* const kCekajici =
    "(StavRealizace is null or (StavRealizace=1 /*and isnull(PocetPokusu, 0)<3*/)) and ID in (select ID from #OznId)";

// The list's text for a record whose realization failed without an error text of its own.
const char* const kNezdarila = "Realizace dokladu se nezdařila.";

// Closes the progress window however the action ends.
struct TZavreniPrubehu {
  TAkce*& akce;
  ~TZavreniPrubehu() { TAkce::Kill(akce); }
};

}  // namespace

TdmPlgVorkan_OdlozenaRealizace::TdmPlgVorkan_OdlozenaRealizace(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionOdlozenaRealizace", "Realizace nezpracovaných záznamů", true, "", kzpNikdy, 0, "",
             "{042302DD-AC33-4C36-B01E-A8B80FFF0505}", [this] { ActionOdlozenaRealizace(); });
  PridejAkci("ActionRealizovatRucne", "Ruční realizace vybraných záznamů", true, "", kzpNikdy, 0, "",
             "{A9D307D7-BED8-4D7B-B8E1-A009FF83BB19}", [this] { ActionRealizovatRucne(); });
}

void TdmPlgVorkan_OdlozenaRealizace::ActionOdlozenaRealizace() {
  TAkce* prubeh = TAkce::CShow0("Probíhá realizace.", nullptr);
  {
    TZavreniPrubehu zavreni{prubeh};
    FOrbeno.SpustSQL("exec dbo.duv_opozdenaRealizacePrijemVydejHromadne");
    FOrbeno.Informace("Akce byla provedena.");
  }
  FOrbeno.Obnov(-1);
}

std::string TdmPlgVorkan_OdlozenaRealizace::SqlRealizace(long long id, long long idDokZbo,
                                                         long long idPohybManJedPrevod,
                                                         int realizovatNavazDoklad) {
  // The record leaves "#OznId" whatever the realization did, so that it is attempted once per run; a
  // failure without an error text (state 1 from the procedure) would otherwise be taken again at once.
  return Format(
      "declare @ret int, @chyba nvarchar(max)\r"
      "begin try\r"
      "exec @ret=dbo.duv_opozdenaRealizacePrijemVydej @IDDokZbo=%d, @IDPohybManJedPrevod=%s, @RealizovatNavazDoklad=%d\r"
      "update GTabOpozdenaRealizace set StavRealizace=convert(smallint, @ret), DatumRealizace=getdate() where ID=%d\r"
      "end try\r"
      "begin catch\r"
      "set @chyba=error_message()\r"
      "if @@TRANCOUNT>0 rollback\r"
      "update GTabOpozdenaRealizace set StavRealizace=1, PocetPokusu=isnull(PocetPokusu, 0)+1 where ID=%3:d\r"
      "end catch\r"
      "delete from #OznId where ID=%3:d\r"
      "select @chyba",
      {idDokZbo, idPohybManJedPrevod == -1 ? std::string("null") : std::to_string(idPohybManJedPrevod),
       realizovatNavazDoklad, id});
}

void TdmPlgVorkan_OdlozenaRealizace::ActionRealizovatRucne() {
  if (!AktualniID()) return;
  const std::size_t pocet = spolecne::OznaceneDoTabulky(FOrbeno, "#OznId").size();
  using P = TAkceListRadky::TPolozkaSloupcu;
  TAkceList* seznam = TAkceList::CreateAkce("Realizace dokladů", {P{"Doklad"}, P{120}, P{"Chyba"}, P{200}}, 0,
                                            static_cast<int>(pocet), nullptr);
  try {
    try {
      for (;;) {
        if (spolecne::PrvniCislo(
                FOrbeno, std::string("select count(*) from GTabOpozdenaRealizace where ") + kCekajici) < 1)
          break;
        // Each record is claimed and realized in one short transaction of its own: the table lock is held for
        // one document at a time, and a realization that fails rolls its claim back with it, so that no
        // record is left in state 2.
        FOrbeno.SpustSQL("begin tran");
        const Variant idZaznamu = spolecne::PrvniHodnota(
            FOrbeno,
            std::string("select top 1 ID from GTabOpozdenaRealizace with (tablockx) where ") + kCekajici);
        if (idZaznamu.isNullOrEmpty()) {
          // Another session took the last waiting record meanwhile.
          FOrbeno.SpustSQL("if @@TRANCOUNT>0 commit");
          continue;
        }
        const long long id = idZaznamu.toInt64();
        FOrbeno.SpustSQL(Format("update GTabOpozdenaRealizace set StavRealizace=2 where ID=%d", {id}));
        TObQuery q = FOrbeno.OtevriSQL(Format(
            "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from GTabOpozdenaRealizace where ID=%d",
            {id}));
        if (!q || q.Konec()) throw EPlgChyba(Format("Záznam opožděné realizace %d nebyl nalezen!", {id}));
        const long long idDokZbo = q.Hodnota(0).toInt64();
        const long long idPohybu = q.Hodnota(1).isNullOrEmpty() ? -1 : q.Hodnota(1).toInt64();
        const Variant navaz = q.Hodnota(2);
        const int realizovatNavaz = !navaz.isNullOrEmpty() && navaz.toInt64() != 0 ? 1 : 0;
        const Variant doklad = spolecne::PrvniHodnota(
            FOrbeno,
            Format(
                "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=%d",
                {idDokZbo}));
        seznam->AddRadek(FStRuning, {doklad.isNullOrEmpty() ? std::string() : doklad.toUtf8(), ""});
        const Variant chyba =
            spolecne::PrvniHodnota(FOrbeno, SqlRealizace(id, idDokZbo, idPohybu, realizovatNavaz));
        std::string text = chyba.isNullOrEmpty() ? std::string() : chyba.toUtf8();
        // A realization can fail without raising an error (the procedure answers 1): the record's state
        // tells, so that no failure is listed as OK.
        if (text.empty() &&
            spolecne::PrvniCislo(
                FOrbeno,
                Format("select isnull(StavRealizace, -1) from GTabOpozdenaRealizace where ID=%d", {id})) != 0)
          text = kNezdarila;
        if (!text.empty())
          seznam->EditLastRadek(FStError, {1}, {text});
        else
          seznam->EditLastRadek(FStOk, {}, {});
        FOrbeno.SpustSQL("if @@TRANCOUNT>0 commit");
        seznam->ProgresPlus();
      }
    } catch (const std::exception& e) {
      FOrbeno.Chyba(e.what());
      FOrbeno.SpustSQL("if @@TRANCOUNT>0 rollback");
    }
    TAkceList::setModalAndKill(seznam, false);
  } catch (...) {
    // The rollback itself failed: the list goes, the failure reaches the user through the entry.
    TAkceList::Kill(seznam);
    throw;
  }
  FOrbeno.SpustSQL("if @@TRANCOUNT>0 commit");
  FOrbeno.Obnov(-1);
}
