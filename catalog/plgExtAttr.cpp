#include "plgExtAttr.h"

#include <set>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckExtAtributu(const std::vector<TplgExterniAtribut>& atributy) {
  if (atributy.empty() || !atributy[0].JmenoTabulky.empty())
    ChybaKatalogu("První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !", {});
  std::set<std::string> dvojice;
  for (int i = 1; i < int(atributy.size()); ++i) {
    const TplgExterniAtribut& a = atributy[i];
    if (Prazdny(a.JmenoTabulky))
      ChybaKatalogu("Neni zadano JmenoTabulky - unita plgExtAttr (index: %d) !", {i});
    if (Prazdny(a.JmenoSys)) ChybaKatalogu("Neni zadano JmenoSys - unita plgExtAttr (index: %d) !", {i});
    if (a.JmenoSys[0] != '_' || (a.JmenoSys.size() > 1 && a.JmenoSys[1] == '_'))
      ChybaKatalogu("Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: %d) !", {i});
    if (PocetZnaku(a.JmenoSys) > 127)
      ChybaKatalogu("%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !",
                    {a.JmenoTabulky, a.JmenoSys, 127});
    if (!JeIdentifikator(a.JmenoSys))
      ChybaKatalogu("%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!",
                    {a.JmenoTabulky, a.JmenoSys});
    if (!dvojice.insert(Velka(Orizni(a.JmenoTabulky)) + "." + Velka(a.JmenoSys)).second)
      ChybaKatalogu("Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: %d) !", {i});
    if (Prazdny(a.JmenoVerejne) && a.JmenoVerejneTxt == 0)
      ChybaKatalogu("Neni zadano JmenoVerejne - unita plgExtAttr (index: %d) !", {i});
    switch (a.Typ) {
      case taInt:
      case taSmallInt:
      case taBoolean:
      case taVarChar:
      case taText:
      case taNVarChar:
      case taNText:
      case taDateTime:
      case taNumeric_19_6:
      case taFloat:
        break;
      default:
        ChybaKatalogu("Chybne typ atributu - unita plgExtAttr (index: %d) !", {i});
    }
    if (TypMaDelku(a.Typ) && a.Delka == 0)
      ChybaKatalogu("Neni zadana Delka atributu - unita plgExtAttr (index: %d) !", {i});
    const bool maAtr = !Prazdny(a.ExtEd_Atr);
    switch (a.TypExtAtr) {
      case eaChyba:
        ChybaKatalogu("Neni zadan TypExtAtr - unita plgExtAttr (index: %d) !", {i});
      case eaUserDef:
        if (!maAtr)
          ChybaKatalogu(
              "Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr "
              "(index: %d) !",
              {i});
        break;
      case eaComboBox:
        if (!maAtr)
          ChybaKatalogu(
              "Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: %d) "
              "!",
              {i});
        break;
      case eaBrowse:
        if (a.ExtEd_Atr.find('.') == std::string::npos)
          ChybaKatalogu(
              "Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: %d) !", {i});
        break;
      case eaDateTime:
      case eaTime:
        if (a.Typ != taDateTime)
          ChybaKatalogu(
              "TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr "
              "(index: %d) !",
              {i});
        break;
      case eaFile:
      case eaDirectory:
        if (a.Typ != taNVarChar)
          ChybaKatalogu(
              "TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr "
              "(index: %d) !",
              {i});
        break;
      case eaCalcEdit:
        if (TridaTypu(a.Typ) != 2)
          ChybaKatalogu(
              "TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: "
              "%d) !",
              {i});
        break;
      case eaNormal:
      case eaMemo:
        if (maAtr)
          ChybaKatalogu("Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: %d) !",
                        {i});
        break;
    }
  }
}
