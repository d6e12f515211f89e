#include "editing/EditingPages.h"

#include "app/shell/PageRegistry.h"

namespace penmark::editing {

void registerPages() {}

} // namespace penmark::editing
