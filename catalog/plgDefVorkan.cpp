// Fills the catalog object with this plug-in's definitions.
#include "plgDefVorkan.h"

#include "plgKatalog.h"
#include "plgUProcVorkan.h"

void NaplnKatalogVorkan(TplgKatalog& k) {
  NaplnTabulkyVorkan(k);
  NaplnBrowseVorkan(k);
  NaplnRegistraceVorkan(k);
  // No change script and no user function in this build: only their placeholders at index 0.
  k.Zmeny = {{}};
  k.UProc = {{}};
  for (const TVorkanUProc& p : VorkanUlozeneProcedury())
    k.UProc.push_back(TplgUlozenaProcedura{{}, {}, p.Text});
  k.Funkce = {{}};
}
