// The plug-in's one catalog. Kept apart from the catalog object so that code using only fresh
// catalogs (the tests) does not need the plug-in's definitions.
#include "plgKatalog.h"

TplgKatalog& Katalog() {
  static TplgKatalog* k = [] {
    auto* novy = new TplgKatalog();
    NaplnKatalogVorkan(*novy);
    return novy;
  }();
  return *k;
}
