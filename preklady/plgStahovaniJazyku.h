// The download of the packed language libraries of this plug-in from the translation portal into a folder.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class TwsSoap12;

//! The largest language file accepted from the portal.
inline constexpr std::size_t plgMaxVelikostSouboruJazyka = 64u << 20;

//! Logs in with the system name and the password, and writes the packed library of every language the
//! portal lists to `slozka` + system name + "Lng" + ID + ".zip" (each file completed under a temporary name
//! and then renamed, so that a failure leaves no partial library). `radek` receives the lines of the result
//! as they happen. A file that is empty or not a ZIP archive is refused and replaces nothing. Logs off
//! whenever the login succeeded, also after a failure, and after a refused login when the portal opened a
//! session for it; the failure's text never carries the password.
void StahniJazykoveKnihovny(TwsSoap12& ws, const std::string& slozka, const std::string& heslo,
                            const std::function<void(const std::string&)>& radek,
                            std::size_t maxVelikost = plgMaxVelikostSouboruJazyka);
