// Fills the catalog object with this plug-in's definitions.
#include "plgDefVorkan.h"

#include "plgKatalog.h"

void NaplnKatalogVorkan(TplgKatalog& k) {
  NaplnTabulkyVorkan(k);
  NaplnBrowseVorkan(k);
  NaplnRegistraceVorkan(k);
  // Only the placeholders here: no change script and no user function in this build; the stored
  // procedures are added by their own catalog part.
  k.Zmeny = {{}};
  k.UProc = {{}};
  k.Funkce = {{}};
}
