#include "import/ImportPages.h"

#include "app/shell/PageRegistry.h"

namespace penmark::import {

void registerPages() {}

} // namespace penmark::import
