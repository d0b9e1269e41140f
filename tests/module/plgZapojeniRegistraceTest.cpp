// The installer reaches the action sets that the composition root registered through the class registry: a
// browse's set answers with the registration text of its actions, a class this build lacks with none, and a
// host browse refuses the framework class for host-side overviews.
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "plgChyba.h"
#include "plgKontext.h"
#include "plgZapojeni.h"

namespace {

struct ZapojeniRegistrace : ::testing::Test {
  host::ScriptedDatabase db;
  host_test::TKatalogVorkan katalog;
  host_test::TSpojeni spojeni{db};
  TplgGUIDyAkciInstalace guidy;

  ZapojeniRegistrace() { ZapojPlugin(); }

  std::optional<std::string> text(const std::string& trida, TplgBrowse browse, const TplgExtAkceDef* ext) {
    // An installation step's context asks the class registry unless a test gives it another way.
    TKontextInstalace k(spojeni.H(), katalog.kat);
    return k.RegistracniTextAkci(spojeni.H(), katalog.kat, trida, browse, ext, guidy);
  }
};

TEST_F(ZapojeniRegistrace, TheConfigurationBrowseRegistersItsEditCommand) {
  const TplgBrowse b = katalog.kat.BrowseZeJmenaView("hvw_GTabKonfiguraceUniKaprolint");
  // The group is the name Univerzální plugin pro Kaprolint cut to its first 30 characters, so the
  // last two letters are missing.
  const std::string skupina = "N'Univerzální plugin pro Kaproli'";
  EXPECT_EQ(
      text("TplgAkcePrehledu_Vorkan", b, nullptr),
      "\rSET @GUID = CAST(CAST(N'{201E0B44-7901-475E-80DA-962304CBDBC9}' AS uniqueidentifier) AS "
      "BINARY(16))\r"
      "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
      "Popis=N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',\rUP=N'ActionEdit.GO',\rParamOb=0,\r"
      "HotKey=ISNULL(13,HotKey),\rSkupina=" +
          skupina +
          ",\rNazevPodmenu=N'Editace',\rPoradiVPodmenu=1,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\r"
          "Napoveda=N'',\rVerejnaAkce=1\rWHERE GUID = @GUID\rELSE\r"
          "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\r"
          "Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
          "VALUES(3,@Cislo,@GUID,N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',N'ActionEdit.GO',0,ISNULL(13,0)," +
          skupina + ",N'Editace',1,@DatPorizeni,@Autor,N'',1,N'')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK");

  // The same command a second time in one installation run is a build error.
  host_test::TChybyBuilduVyjimkou chyby;
  // guidy still holds the GUID from the call above, so repeating the same class and browse must
  // now fail instead of returning the text again.
  try {
    text("TplgAkcePrehledu_Vorkan", b, nullptr);
    FAIL() << "the GUID was written twice";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Duplicitni GUID externi akce ActionEdit - trida TplgAkcePrehledu_Vorkan !");
  }
}

TEST_F(ZapojeniRegistrace, AClassThisBuildLacksGivesNoTextAndTheHostSideFrameworkClassIsRefused) {
  // No value at all means that the class is unknown to this build.
  EXPECT_EQ(text("TdmTridaKteraNeni", katalog.kat.BrowseZeJmenaView("hvw_GTabOpozdenaRealizace"), nullptr),
            std::nullopt);
  const TplgExtAkceDef ext{.BrowseID = 45, .DMAkceClass = "TplgAkceOrbenoPrehledu"};
  // The class is known here but has nothing to register for this host browse, so the answer is an
  // empty text. Callers can tell that apart from the missing value above.
  EXPECT_EQ(text("TplgAkcePrehledu_Vorkan", bZadny, &ext), std::string());
  host_test::TChybyBuilduVyjimkou chyby;
  try {
    // The same ext as above; only the class differs, so the refusal comes from the class and not
    // from the browse.
    text("TplgAkceOrbenoPrehledu", bZadny, &ext);
    FAIL() << "a host browse took the framework class for host-side overviews";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Třída nemůže být potomkem TplgAkceOrbenoPrehledu!");
  }
}

}  // namespace
