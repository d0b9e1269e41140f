// The look-up of a message of the plug-in's table in the selected language.
#pragma once
#include <string>

#include "plgTabulkaHlasek.h"

//! The message in the selected language (Czech unless a language was selected); empty outside the table.
std::string Hlaska(TplgTxt index);
//! A text that is the number of one of the entries 1 to 170 becomes that message; any other text stays.
std::string HlaskaZCisla(const std::string& text);
