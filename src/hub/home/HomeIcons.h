#pragma once

// Glyphs of the installed icon font the home page draws (none is a key of
// the icon map).
namespace penmark::hub::homeicons {
inline constexpr char32_t welcome = 0xE766;    // waving_hand
inline constexpr char32_t tutorial = 0xE80C;   // school
inline constexpr char32_t totalBooks = 0xE666; // auto_stories
inline constexpr char32_t sections = 0xEBBD;   // folder_copy
inline constexpr char32_t totalWords = 0xF1C6; // text_snippet
inline constexpr char32_t heart = 0xE87D;      // favorite
} // namespace penmark::hub::homeicons
