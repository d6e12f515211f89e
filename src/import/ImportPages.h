#pragma once

namespace penmark::import {

// Registers this area's pages with the shell's page registry; main() calls
// it once before the window is built.
void registerPages();

} // namespace penmark::import
