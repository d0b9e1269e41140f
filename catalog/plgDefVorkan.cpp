// Fills the catalog object with this plug-in's definitions.
#include "plgDefVorkan.h"

#include "plgKatalog.h"

void NaplnKatalogVorkan(TplgKatalog& k) {
  NaplnTabulkyVorkan(k);
  NaplnBrowseVorkan(k);
  NaplnRegistraceVorkan(k);
  // No change script and no user function in this build: only the placeholders.
  k.Zmeny = {{}};
  k.Funkce = {{}};
}
