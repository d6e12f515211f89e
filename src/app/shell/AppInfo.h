#pragma once

#include "BuildInfo.h"

// Fixed facts about the program that several screens quote.
namespace penmark::shell {

inline constexpr auto kProductName = "Penmark";
// The support contact named in the maintenance and diagnostics texts (a
// build setting, PENMARK_SUPPORT_EMAIL).
inline constexpr auto kSupportEmail = build::kSupportEmail;
// The version and build number this build was made with (see CMakeLists.txt).
inline constexpr auto kVersion = build::kVersion;
inline constexpr auto kBuildNumber = build::kBuildNumber;

} // namespace penmark::shell
