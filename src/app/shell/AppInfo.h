#pragma once

// Fixed facts about the program that several screens quote.
namespace penmark::shell {

inline constexpr auto kProductName = "Penmark";
// The support contact named in the maintenance and diagnostics texts.
inline constexpr auto kSupportEmail = "support@quirewood.com";

} // namespace penmark::shell
