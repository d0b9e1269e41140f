// The registration text of an action set class, as the installer asks for it when it registers a browse.
#pragma once
#include <optional>
#include <string>

#include "plgKatalog.h"
#include "plgOrbeno.h"

//! The registration text of the action set class `trida` (TabExtKom statements of its actions), for the
//! plug-in browse `browse` or, with `extAkce`, for a host browse; every action GUID goes through `guidy`.
//! None when the class registry has no class of that name. A host browse refuses the framework's class for
//! host-side overviews (a build error).
std::optional<std::string> RegistracniTextTridy(const TOrbeno& H, const TplgKatalog& kat,
                                                const std::string& trida, TplgBrowse browse,
                                                const TplgExtAkceDef* extAkce, TplgGUIDyAkciInstalace& guidy);
