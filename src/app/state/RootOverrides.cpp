/*
 * Keeps one program-wide list of overrides, created on first use; callers append to it and read it
 * by reference.
 */
#include "app/state/RootOverrides.h"

namespace penmark::state {

namespace {
QList<Override>& overrides() {
    static QList<Override> list;
    return list;
}
} // namespace

void addRootOverride(Override override) { overrides().append(std::move(override)); }
const QList<Override>& rootOverrides() { return overrides(); }

} // namespace penmark::state
