#pragma once

// Glyphs of the settings and help pages, by the installed icon font's own
// code points.
namespace penmark::editing::glyphs {

inline constexpr char32_t kSettingsHeader =
    0xF0164;                                    // the page's header, as the navigation shows it
inline constexpr char32_t kSystemMode = 0xE1AB; // brightness_auto
inline constexpr char32_t kLightMode = 0xE518;  // light_mode
inline constexpr char32_t kDarkMode = 0xE51C;   // dark_mode
inline constexpr char32_t kTextSize = 0xE262;   // text_fields
inline constexpr char32_t kKeyboard = 0xE312;   // keyboard
inline constexpr char32_t kInfo = 0xE88E;       // info
inline constexpr char32_t kCopy = 0xE14D;       // content_copy
inline constexpr char32_t kLogs = 0xE873;       // description
inline constexpr char32_t kUpdate = 0xE923;     // update
inline constexpr char32_t kWebsite = 0xE894;    // language
inline constexpr char32_t kPrivacy = 0xE0DA;    // admin_panel_settings
inline constexpr char32_t kLicence = 0xE90E;    // gavel
inline constexpr char32_t kChevron = 0xE5CC;    // chevron_right
inline constexpr char32_t kBack = 0xE5C4;       // arrow_back
inline constexpr char32_t kClose = 0xE5CD;      // close
inline constexpr char32_t kWarning = 0xE002;    // warning
inline constexpr char32_t kOpenSource = 0xE86F; // code

} // namespace penmark::editing::glyphs
