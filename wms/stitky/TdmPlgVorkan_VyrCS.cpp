#include "TdmPlgVorkan_VyrCS.h"

#include "StitkyPomocne.h"
#include "manjed/plgManJed.h"
#include "plgDotazy.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_VyrCS::TdmPlgVorkan_VyrCS(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionGenerujStitek", "Generování nového štítku", true, "", kzpNikdy, 0, "",
             "{E2552A77-EDB4-45AA-B1AF-B4E25EA61473}", [this] { ActionGenerujStitek(); });
  PridejAkci("ActionAktivuj", "Blokování výrobních čísel", true, "", kzpNikdy, 0, "",
             "{59FB6BD3-C68C-4B22-945F-5CFD98648E74}", [this] { ActionAktivuj(); });
  PridejAkci("ActionDeaktivuj", "Odblokování výrobních čísel", true, "", kzpNikdy, 0, "",
             "{6879DA1E-B194-45E1-AA16-46C8DC6A06E0}", [this] { ActionDeaktivuj(); });
}

void TdmPlgVorkan_VyrCS::ActionGenerujStitek() {
  const std::optional<long long> id = AktualniID();
  if (!id) return;
  if (!stitky::SmiGenerovatStitky(FOrbeno)) return;
  TObQuery konf = FOrbeno.OtevriSQL("select TiskFormBal from GTabKonfiguraceUniKaprolint where ID=0");
  if (konf.Konec() || konf.Hodnota(0).isNullOrEmpty()) {
    FOrbeno.Informace("Není nastaven tiskový formulář v konfiguraci pluginu.");
    return;
  }
  const long long formular = konf.Hodnota(0).toInt64();
  double mnozstvi = 0;
  if (!TfrmDotazCisloForm::go(FOrbeno, "Množství", "Množství", mnozstvi)) return;
  // A box holds something: a quantity of nothing or less would only make an empty label.
  if (!(mnozstvi > 0)) {
    FOrbeno.Informace("Množství musí být větší jak 0.");
    return;
  }

  TObQuery q = FOrbeno.OtevriSQL(Format(
      "DECLARE @Kategorie nvarchar(2), @IDManJed int, @IDPol int, @Nazev nvarchar(100), @IDKmenZbozi int\r"
      "SELECT @Kategorie=Kategorie1Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
      "IF @Kategorie IS NULL\r"
      "BEGIN\r"
      "SELECT 0\r"
      "RETURN\r"
      "END\r"
      "SELECT @Nazev=V.Nazev1, @IDKmenZbozi=S.IDKmenZbozi FROM TabVyrCS V INNER JOIN TabStavSkladu S ON S.ID=V.IDStavSkladu WHERE V.ID=%d\r"
      "%s\r"
      "EXEC @IDPol=%s @IDManJed=@IDManJed, @IDKmenZbozi=@IDKmenZbozi, @VyrCislo=@Nazev, @Mnozstvi=%s, @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, @GenerovatPohyb=1\r"
      "IF @@ERROR<>0 OR ISNULL(@IDPol,0)=0 SELECT -1 ELSE SELECT @IDManJed",
      {*id, stitky::SqlNovaManJed("@IDManJed", "@Kategorie", FOrbeno.AktualniSklad()),
       manjed::procPolozkaManJed, stitky::CisloSql(mnozstvi)}));
  const long long vysledek = q.Konec() || q.Hodnota(0).isNullOrEmpty() ? -1 : q.Hodnota(0).toInt64();
  if (vysledek == 0) {
    FOrbeno.Informace("V konfiguraci pluginu není nastavena řada pro manipulační jednotku.");
    return;
  }
  if (vysledek == -1) {
    FOrbeno.Informace("Nepodařílo se navázat výrobní číslo na manipulační jednotku.");
    return;
  }
  FOrbeno.Tisk(stitky::CisloPrehleduManJed(FOrbeno), static_cast<int>(formular),
               Format("hvw_Vorkan_ManJed.ID=%d", {vysledek}));
}

void TdmPlgVorkan_VyrCS::ActionAktivuj() {
  if (!AktualniID()) return;
  spolecne::PripravOznacene(FOrbeno);
  FOrbeno.SpustSQL(
      "insert into TabVyrCS_EXT (ID) select ID from #Oznacene where ID not in (select ID from TabVyrCS_EXT)");
  FOrbeno.SpustSQL("update TabVyrCS_EXT set _Blokovano=1 where ID in (select ID from #Oznacene)");
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla dokončena.");
}

void TdmPlgVorkan_VyrCS::ActionDeaktivuj() {
  if (!AktualniID()) return;
  spolecne::PripravOznacene(FOrbeno);
  FOrbeno.SpustSQL("update TabVyrCS_EXT set _Blokovano=0 where ID in (select ID from #Oznacene)");
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla dokončena.");
}
