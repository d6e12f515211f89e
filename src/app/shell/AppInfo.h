#pragma once

#include "BuildInfo.h"

// Fixed facts about the program that several screens quote.
namespace penmark::shell {

inline constexpr auto kProductName = "Penmark";
// The support contact named in the maintenance and diagnostics texts.
inline constexpr auto kSupportEmail = "support@quirewood.com";
// The version and build number this build was made with (see CMakeLists.txt).
inline constexpr auto kVersion = build::kVersion;
inline constexpr auto kBuildNumber = build::kBuildNumber;

} // namespace penmark::shell
