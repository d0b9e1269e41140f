// The setting of an object's published properties from lists of names and values.
#pragma once
#include <string>
#include <vector>

#include "plgOrbeno.h"

class QObject;

//! Sets the named Qt properties of the object to the values (whole numbers, enumeration names,
//! booleans, texts); throws EPlgChyba for a property or value of a kind it does not handle.
void plgSetPropertiesOfObjectRTTI(QObject* objekt, const std::vector<std::string>& jmena,
                                  const std::vector<Variant>& hodnoty);
