#pragma once

#include "app/state/Container.h"

namespace penmark::import {

// Registers this area's pages with the shell's page registry and binds the
// program's import holders; main() calls it once before the window is built.
void registerPages();

// The program's import context: the Qt screens of the import, the file
// picker, tied to the container's content hub.
state::Override overrideImportContext();

} // namespace penmark::import
