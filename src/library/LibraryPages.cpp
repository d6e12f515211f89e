#include "library/LibraryPages.h"

#include "app/shell/PageRegistry.h"

namespace penmark::library {

void registerPages() {}

} // namespace penmark::library
