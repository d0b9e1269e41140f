// The plug-in's 32-pixel symbols, drawn by the plug-in itself.
#pragma once
#include <QPixmap>

//! The database-change symbol (a database with a pencil), 32 x 32.
QPixmap SymbolZmenyDatabaze32();
