// Where the plug-in's module lies.
#pragma once
#include <string>

//! The full path of the module that holds the plug-in.
std::string CestaPluginu();
