/*
 * Stores holders by provider address and argument, and makes each on demand. The vector owns them
 * and the index only points into it; m_making lists the keys whose factories are still running.
 */
#include "app/state/Container.h"

namespace penmark::state {

Container::Container(const QList<Override>& overrides) : m_overrides(overrides) {}

Container::Container(Container& parent, const QList<Override>& overrides)
    : m_parent(&parent), m_overrides(overrides) {}

// Popped one by one because std::vector promises no order for destroying its elements.
Container::~Container() {
    while (!m_holders.empty()) m_holders.pop_back();
}

bool Container::contains(const void* provider, const QString& argument) const {
    return find(provider, argument) != nullptr;
}

HolderBase* Container::find(const void* provider, const QString& argument) const {
    return m_index.value(Key{provider, argument}, nullptr);
}

const Override* Container::overrideFor(const void* provider) const {
    for (const Override& o : m_overrides)
        if (o.key() == provider) return &o;
    return nullptr;
}

HolderBase& Container::make(const void* provider, const QString& argument, const QString& name,
                            const std::function<std::unique_ptr<HolderBase>()>& create) {
    const Key key{provider, argument};
    // If A's factory reads B and B's reads A, the key of A is still listed here, and the throw
    // ends the endless recursion.
    if (m_making.contains(key))
        throw StateError("Holder " + name + " reads itself while it is being made");
    m_making.append(key);
    std::unique_ptr<HolderBase> holder;
    try {
        holder = create();
    } catch (...) {
        // Without this, a later read after a failed factory would be mistaken for a cycle.
        m_making.removeOne(key);
        throw;
    }
    m_making.removeOne(key);
    HolderBase* raw = holder.get();
    raw->setObjectName(argument.isEmpty() ? name : name + '(' + argument + ')');
    m_holders.push_back(std::move(holder));
    m_index.insert(key, raw);
    return *raw;
}

} // namespace penmark::state
