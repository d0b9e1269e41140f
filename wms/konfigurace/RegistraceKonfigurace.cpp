#include "RegistraceKonfigurace.h"

#include "TedKonfigurace.h"
#include "plgEditOtevreni.h"

void RegistrujEditorKonfigurace() {
  RegistrujEditor<TedKonfigurace>("TedKonfigurace");
}
