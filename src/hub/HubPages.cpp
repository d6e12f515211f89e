/*
 * Defines registerPages with an empty body, so calling it registers nothing.
 */
#include "hub/HubPages.h"

#include "app/shell/PageRegistry.h"

namespace penmark::hub {

void registerPages() {}

} // namespace penmark::hub
