/*
 * Creates the registry on first use, so even registrations during static initialisation find it
 * ready.
 */
#include "plgTridy.h"

TplgRegistrTrid& RegistrTrid() {
  static TplgRegistrTrid r;
  return r;
}
