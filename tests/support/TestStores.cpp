/*
 * Swaps in an empty secure store, then resets the path cache so it holds nothing from the previous
 * one.
 */
#include "TestStores.h"

#include "data/import/SecurePathStore.h"

#include <memory>

penmark::platform::MemorySecureStore* installMemoryStore() {
    auto store = std::make_unique<penmark::platform::MemorySecureStore>();
    auto* raw = store.get();
    penmark::platform::installSecureStore(std::move(store));
    penmark::SecurePathStore::instance().reset();
    return raw;
}
