// What the about box lists about the plug-in: names, versions, the installed state, the maker, the COM
// identity, the library's location and the core, as rows of a caption, a value and a mark.
#pragma once
#include <string>
#include <vector>

#include "plgKonfig.h"
#include "plgOrbeno.h"

//! How a row of the list is drawn.
enum TZnackaRadku : int { zrBezna = 0, zrNadpis = -1, zrVarovani = -2, zrCesta = -3 };

//! One row of the about list.
struct TRadekInfo {
  std::string Nazev;
  std::string Hodnota;
  int Znacka = zrBezna;
  friend bool operator==(const TRadekInfo&, const TRadekInfo&) = default;
};

//! The plug-in core: version 2.0 of 2015-05-04, and the host version it needs.
inline constexpr TplgVerze VerzeJadraOPluginu = plgVerze(2, 0, 0x20150504);

//! The core's version number that the plug-in object's VerzeJadra reports and the about box lists.
inline constexpr float VerzeJadraPluginu = 28.0f;

//! The installed version as four numbers joined by "." ("021520170914" gives "2.15.2017.0914"; a first or
//! second pair that is not a number gives 1 or 0); message 100 for "000000000000".
std::string TextInstalovaneVerze(const std::string& instalovana);

//! The rows in the order of the about box, for the host's versions and the installed version read from the
//! plug-in information record.
std::vector<TRadekInfo> RadkyOPluginu(const TOrbeno& H, const TPluginKonfigBase& konfigurace,
                                      const std::string& instalovana, bool zmenyOK,
                                      const std::string& cestaPluginu);

//! The list as the copy command puts it on the clipboard: caption, tab and value per row, rows joined by
//! "\r\n"; empty for no rows.
std::string TextKopieRadku(const std::vector<TRadekInfo>& radky);
