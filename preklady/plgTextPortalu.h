// Texts that come from the translation portal (language names, fault texts) before they are shown.
#pragma once
#include <string>
#include <string_view>

//! The text with every character that could steer a terminal or break a line replaced by U+FFFD: the
//! control characters (C0, DEL, C1), the line and paragraph separators, the marks that reorder text
//! (bidirectional embeddings, overrides and isolates) and bytes that are not UTF-8. A portal's text shown
//! this way stays on its own line and cannot write to the terminal that prints it.
std::string BezRidicichZnaku(std::string_view text);
