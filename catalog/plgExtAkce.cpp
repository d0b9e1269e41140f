#include "plgExtAkce.h"

#include "com/Guid.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void KontrolaGUIDAkce(const std::string& guid) {
  if (StejneBezVelikosti(Orizni(guid), plgGUIDRegistraceAkci))
    ChybaBuildu("GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!");
}

void TplgGUIDyAkciInstalace::Pridej(const std::string& guid, const std::string& akce, const std::string& trida) {
  const std::string g = Orizni(guid);
  if (!FGuidy.insert(Velka(g)).second) ChybaBuildu(Format("Duplicitni GUID externi akce %s - trida %s !", {akce, trida}));
  if (g.size() != 38 || g.front() != '{' || g.back() != '}' || !com::Guid::parse(g))
    ChybaBuildu(Format("Chybne GUID externi akce %s - trida %s !", {akce, trida}));
}
