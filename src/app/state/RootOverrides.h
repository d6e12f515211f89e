#pragma once

#include "app/state/Container.h"

#include <QList>

// The holders the screen areas bind for the whole program: each area adds
// its overrides once, before start-up makes the root container with them.
namespace penmark::state {

void addRootOverride(Override override);
const QList<Override>& rootOverrides();

} // namespace penmark::state
