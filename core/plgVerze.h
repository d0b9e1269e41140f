// The library's version, its text forms, and the check of the SQL Server and host versions on every run.
#pragma once
#include <string>

#include "plgKonfig.h"
#include "plgOrbeno.h"

//! This build of the library: 2.0, built 2017-09-14.
inline constexpr TplgVerze VerzeKnihovny = plgVerze(2, 0, 0x20170914);
//! The least host version the core runs with; a lower configured minimum is raised to it.
inline constexpr TplgVerze MinimalniVerzeOrbenouJadra = plgVerze(2, 0, 0x20150300);

//! Form 0 "2.0", 1 major, 2 minor, 3 the 8 date digits, 4 "2.0.2017.0914", 5 form 4 with " - UNICODE" and
//! the build label, 6 the storage form (at least 12 lower-case hexadecimal digits); any other form is empty.
std::string TextVerze(TplgVerze verze, int forma);
//! `TextVerze` of this build.
inline std::string TextVerze(int forma) {
  return TextVerze(VerzeKnihovny, forma);
}
//! True when a is lower than b: the high part (major, minor) first, then the date part.
bool JeVerzeNizsi(TplgVerze a, TplgVerze b);

//! The SQL Server version must reach the configured minimum (message 105) and the host version the
//! required one, the configured minimum but at least the core's (message 8); throws EPlgChyba.
void KontrolaVerzi(const TOrbeno& H, const TPluginKonfigBase& konfigurace);
//! The same with the plug-in's configuration.
void KontrolaVerzi(const TOrbeno& H);
