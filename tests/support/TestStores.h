#pragma once

#include "platform/SecureStore.h"

// Puts a fresh in-memory secure store in place of the keyring (and empties
// the secure path cache that sits on it); the store stays owned by the
// platform layer.
penmark::platform::MemorySecureStore* installMemoryStore();
