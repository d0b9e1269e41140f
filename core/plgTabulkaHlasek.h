// The plug-in's message table: each message's texts in the built-in languages and its number.
#pragma once
#include <cstdint>
#include <span>

//! Index of a message in the table; 0 is the empty placeholder (catalog fields: "use the text as written").
using TplgTxt = std::uint16_t;

//! One entry of the message table.
struct TplgHlaska {
  //! The entry's own index; equals its position in the table.
  std::uint8_t SelfIdent;
  //! Czech text (the default).
  const char* H;
  //! Slovak text; empty when the Czech text serves.
  const char* SK;
  //! The message number, 5000000 + index.
  std::uint32_t W;
  //! A braced GUID for messages the host also knows; empty otherwise.
  const char* GUID;
  //! A note for translators.
  const char* I;
  //! English text where one exists.
  const char* E;
  //! German text where one exists.
  const char* D;
};

//! The number of the placeholder entry 0; entry i has the number plgCisloHlasky0 + i.
inline constexpr std::uint32_t plgCisloHlasky0 = 5000000;
//! The last core message; a plug-in's own messages would follow from the next index on.
inline constexpr TplgTxt plgPosledniHlaskaJadra = 170;

//! The last of the plug-in's own messages (the closing lines of an installation that did not complete, the
//! review's hint on leaving lines out).
inline constexpr TplgTxt plgPosledniHlaska = 183;

//! The whole table, entries 0 to plgPosledniHlaska, indexed by TplgTxt.
std::span<const TplgHlaska> TabulkaHlasek();
