// The action sets of labels, dispatch and bulk flags as the catalogs name them: the class the entry
// creates for each browse, and the registration text of each set's actions.
#include <gtest/gtest.h>

#include <functional>

#include "HostTestPomocne.h"
#include "expedice/TdmPlgVorkan_DokZboVydej.h"
#include "expedice/TdmPlgVorkan_KmenZbozi.h"
#include "expedice/TdmPlgVorkan_Umisteni.h"
#include "plgAkce.h"
#include "plgZapojeni.h"
#include "stitky/TdmPlgVorkan_NeaktivniStitky.h"
#include "stitky/TdmPlgVorkan_StavSkladu.h"
#include "stitky/TdmPlgVorkan_VyrCS.h"

namespace {

// One action's statements in the host's command table, as the registration writes them: caption, the
// system name with the plug-in's class name, the submenu and the action's place in its set; public,
// without shortcut, help or parameters.
std::string Registrace(const std::string& guid, const std::string& popis, const std::string& nazevSys,
                       const std::string& podmenu, int poradi) {
  const std::string p = std::to_string(poradi);
  return "\rSET @GUID = CAST(CAST(N'" + guid +
         "' AS uniqueidentifier) AS BINARY(16))\r"
         "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom "
         "SET\rTyp=3,\rIdBrowse=@Cislo,\r"
         "Popis=N'" +
         popis + "',\rUP=N'" + nazevSys +
         ".GO',\rParamOb=0,\rHotKey=ISNULL(NULL,HotKey),\r"
         "Skupina=N'Univerzální plugin pro Kaproli',\rNazevPodmenu=N'" +
         podmenu + "',\rPoradiVPodmenu=" + p +
         ",\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'',\rVerejnaAkce=1\rWHERE GUID = @GUID\rELSE\r"
         "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
         "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID,N'" +
         popis + "',N'" + nazevSys + ".GO',0,ISNULL(NULL,0),N'Univerzální plugin pro Kaproli',N'" + podmenu +
         "'," + p + ",@DatPorizeni,@Autor,N'',1,N'')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
}

struct Sada {
  const char* trida;
  int prehled;  // the host browse, or 0 for the plug-in's browse of inactive pallets
  std::function<bool(const TplgAkcePrehledu*)> jeTrida;
  std::string registrace;
};

template <class T>
bool Je(const TplgAkcePrehledu* a) {
  return dynamic_cast<const T*>(a) != nullptr;
}

TEST(RegistraceStitkuAExpedice, EachBrowseGetsItsSetAndEachSetRegistersItsActionsAsListed) {
  ZapojPlugin();
  host_test::TKatalogVorkan kv;
  const TplgKatalog& k = kv.kat;
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  const Sada sady[] = {
      {"TdmPlgVorkan_StavSkladu", 8, Je<TdmPlgVorkan_StavSkladu>,
       Registrace("{2073150F-760A-405A-8B53-E97A24C0A3B3}", "Generování nové manipulační jednotky",
                  "ActionGenNovouManJed", "", 1)},
      {"TdmPlgVorkan_VyrCS", 75, Je<TdmPlgVorkan_VyrCS>,
       Registrace("{E2552A77-EDB4-45AA-B1AF-B4E25EA61473}", "Generování nového štítku", "ActionGenerujStitek",
                  "", 1) +
           Registrace("{59FB6BD3-C68C-4B22-945F-5CFD98648E74}", "Blokování výrobních čísel", "ActionAktivuj",
                      "", 2) +
           Registrace("{6879DA1E-B194-45E1-AA16-46C8DC6A06E0}", "Odblokování výrobních čísel",
                      "ActionDeaktivuj", "", 3)},
      {"TdmPlgVorkan_NeaktivniStitky", 0, Je<TdmPlgVorkan_NeaktivniStitky>,
       Registrace("{EDED82FB-0837-426F-85CE-EF77C645EF66}", "Generování paletových štítků",
                  "ActionGenPaletStitku", "", 1)},
      {"TdmPlgVorkan_DokZboVydej", 18, Je<TdmPlgVorkan_DokZboVydej>,
       Registrace("{4DBED83F-6F8D-4133-8441-0E6F57331BED}", "Uvolnit k vychystání",
                  "ActionUvolnitKVychystani", "Expedice", 1)},
      {"TdmPlgVorkan_Umisteni", 542, Je<TdmPlgVorkan_Umisteni>,
       Registrace("{BF8F2B15-968E-4FF3-BD6B-E19B6C16F399}", "Hromadné nastavení kódu uličky retraku",
                  "ActionHromNastKoduUlicky", "WMS", 1)},
      {"TdmPlgVorkan_KmenZbozi", 2, Je<TdmPlgVorkan_KmenZbozi>,
       Registrace("{535AB1D7-2ADA-4675-88F2-BB39AF2C9C2B}", "Hromadná změna \"Nové WMS\"",
                  "ActionHromadnaZmena", "", 1)},
  };
  std::string vse;
  for (const Sada& s : sady) {
    SCOPED_TRACE(s.trida);
    TplgVytvoreniAkci v;
    if (s.prehled == 0) {
      v = Create(spojeni.H(), k, k.BrowseZeJmenaView("hvw_Vorkan_ManJed_NeaktivniPalety"), "");
    } else {
      const TplgExtAkceDef* def = nullptr;
      for (int i = 1; const TplgExtAkceDef* d = k.DefiniceExtAkce(i); ++i)
        if (d->BrowseID == s.prehled) def = d;
      ASSERT_NE(def, nullptr);
      v = CreateTab(spojeni.H(), k, *def);
    }
    EXPECT_EQ(v.JmenoTridy, s.trida);
    std::unique_ptr<TplgAkcePrehledu> akce =
        RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(v.JmenoTridy, v);
    ASSERT_TRUE(akce);
    EXPECT_TRUE(s.jeTrida(akce.get()));
    const std::string text = akce->SpustAkci("{224BFCE4-62A1-4990-B723-FCF5BD14F45D}");
    EXPECT_EQ(text, s.registrace);
    vse += text;
  }
  // Wrapped as the registration of external actions wraps it, the text is one batch of T-SQL.
  host_test::KeKontroleGramatiky(
      {"DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Cislo = 18\r"
       "SET @DatPorizeni = GETDATE()\rSET @Autor = N'x'\rBEGIN TRANSACTION\r" +
       vse + "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK"});
}

}  // namespace
