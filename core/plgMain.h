// Run-time services shared by the entry, the action framework, the editor and the installer: browse
// numbers, coded values, SQL literals for dates, numbers and binary data, server version names, fonts,
// the module's path and the setting of published properties.
#pragma once
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/Variant.h"
#include "plgOrbeno.h"

class QComboBox;
class QObject;

//! The host numbers a registered plug-in browse as its TabObecnyPrehled.Cislo plus this.
inline constexpr int plgPosunCislaPrehledu = 100000;

//! The host number of a plug-in browse (view name "hvw_..."), 0 for any other view; throws message 86
//! when the browse is not registered.
int CisloPrehleduPluginu(const TOrbeno& H, const std::string& jmenoView, const std::string& jmenoPrehledu);
//! The view name of a plug-in browse by its host number (empty below 100000); throws message 87.
std::string NazevPrehleduZCisla(const TOrbeno& H, int cislo);
//! True when the name begins with "hvw_", in any case.
bool JePohledPluginu(std::string_view text);

//! The display of a stored value by a coded list ("value=display" lines); Null shows the "NULL" entry
//! or message 7, an unlisted value shows itself.
std::string KonverzeZobraz(const std::string& konverze, const Variant& hodnota);
//! The coded list turned round: "display=value" lines, for reading typed display texts back.
std::string KonverzeObrat(const std::string& konverze);
//! Fills a pick list with the display texts (in list order or sorted); the item data are the values,
//! as numbers when asked; selects the item showing `aktualniText` when one is given.
void NaplnSeznamZKonverze(QComboBox* seznam, const std::string& konverze, bool setridit,
                          bool hodnotyJakoCisla,
                          const std::optional<std::string>& aktualniText = std::nullopt);

//! "NULL" for the zero date, else 'yyyymmdd'.
std::string SqlDatum(com::DateTime d);
//! "NULL" for the zero date, else yyyymmdd hh:nn:ss.zzz, in single quotes when asked.
std::string SqlDatumCas(com::DateTime d, bool uvozovky);
//! The number by the format (such as "%.6f") with a full stop and no thousands separator.
std::string SqlFloat(double hodnota, std::string_view format);
//! "0x" and two hexadecimal digits per byte.
std::string SqlBinary(const com::Binary& data);

//! "MS SQL Server ..." named after the highest release the packed version reaches.
std::string NazevVerzeServeru(long long verze);

//! "MS Sans Serif" replaced by an installed "Microsoft Sans Serif" or "Tahoma"; other names stay.
std::string NahradPismo(const std::string& pismo);
//! The same against a given list of installed font families.
std::string NahradPismo(const std::string& pismo, const QStringList& nainstalovana);

//! The full path of the module that holds the plug-in.
std::string CestaPluginu();

//! Sets the named Qt properties of the object to the values (whole numbers, enumeration names,
//! booleans, texts); throws EPlgChyba for a property or value of a kind it does not handle.
void plgSetPropertiesOfObjectRTTI(QObject* objekt, const std::vector<std::string>& jmena,
                                  const std::vector<Variant>& hodnoty);
