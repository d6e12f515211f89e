#pragma once

#include "data/db/Errors.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The container of named state holders. A holder keeps one value and emits
// changed() when it is replaced; it is made the first time it is read, by its
// provider's factory or by the override the container was made with.
namespace penmark::state {

class Container;

class HolderBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

// A holder of a plain value. Watchers hear of a replacement only when the
// new value differs, so a screen redraws only for real changes.
template <class T> class StateHolder : public HolderBase {
public:
    explicit StateHolder(T initial = T{}) : m_value(std::move(initial)) {}
    const T& value() const { return m_value; }
    void set(T value) {
        if (value == m_value) return;
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};

// The value of a holder whose first value is loaded: loading, the value, or
// the failure's message.
template <class T> class AsyncValue {
public:
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Failure {
        QString message;
        bool operator==(const Failure&) const = default;
    };

    AsyncValue() = default;
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T v) { return AsyncValue(Storage(std::in_place_index<1>, std::move(v))); }
    static AsyncValue failure(QString message) {
        return AsyncValue(Storage(std::in_place_index<2>, Failure{std::move(message)}));
    }

    bool isLoading() const { return m_v.index() == 0; }
    bool hasData() const { return m_v.index() == 1; }
    bool hasError() const { return m_v.index() == 2; }
    const T& data() const { return std::get<1>(m_v); }
    std::optional<T> dataOr() const { return hasData() ? std::optional<T>(data()) : std::nullopt; }
    QString error() const { return hasError() ? std::get<2>(m_v).message : QString(); }
    bool operator==(const AsyncValue&) const = default;

private:
    using Storage = std::variant<Loading, T, Failure>;
    explicit AsyncValue(Storage v) : m_v(std::move(v)) {}
    Storage m_v;
};

template <class T> using AsyncHolder = StateHolder<AsyncValue<T>>;

// A named holder of type H. Without a factory the holder must be bound when
// the container is made; reading it unbound fails.
template <class H> class Provider {
public:
    using Factory = std::function<std::unique_ptr<H>(Container&)>;
    explicit Provider(QString name, Factory factory = {})
        : m_name(std::move(name)), m_factory(std::move(factory)) {}
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    const QString& name() const { return m_name; }
    const Factory& factory() const { return m_factory; }

private:
    QString m_name;
    Factory m_factory;
};

// A named family of holders, one per argument (a section id, say).
template <class H> class ProviderFamily {
public:
    using Factory = std::function<std::unique_ptr<H>(Container&, const QString&)>;
    ProviderFamily(QString name, Factory factory)
        : m_name(std::move(name)), m_factory(std::move(factory)) {}
    ProviderFamily(const ProviderFamily&) = delete;
    ProviderFamily& operator=(const ProviderFamily&) = delete;
    const QString& name() const { return m_name; }
    const Factory& factory() const { return m_factory; }

private:
    QString m_name;
    Factory m_factory;
};

// What a container is made with in place of a provider's own factory.
class Override {
public:
    using Make = std::function<std::unique_ptr<HolderBase>(Container&)>;
    Override(const void* key, Make make) : m_key(key), m_make(std::move(make)) {}
    const void* key() const { return m_key; }
    const Make& make() const { return m_make; }

private:
    const void* m_key;
    Make m_make;
};

template <class H>
Override overrideWith(const Provider<H>& p, std::function<std::unique_ptr<H>(Container&)> make) {
    return Override(&p, [make = std::move(make)](Container& c) -> std::unique_ptr<HolderBase> {
        return make(c);
    });
}
template <class T> Override overrideWithValue(const Provider<StateHolder<T>>& p, T value) {
    return overrideWith<StateHolder<T>>(
        p, [value = std::move(value)](Container&) { return std::make_unique<StateHolder<T>>(value); });
}

class Container {
public:
    explicit Container(const QList<Override>& overrides = {});
    // A scope over another container, as a page binds its own holders: the
    // holders it overrides are made and kept here, every other read is the
    // parent's. The parent must outlive the scope.
    Container(Container& parent, const QList<Override>& overrides);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The holder, made on first read. Throws StateError "Provide an override
    // for <name>" for a holder that must be bound and is not, and when a
    // holder's factory reads the holder it is making.
    template <class H> H& read(const Provider<H>& p) {
        if (HolderBase* h = find(&p, {})) return static_cast<H&>(*h);
        if (m_parent && !overrideFor(&p)) return m_parent->read(p);
        return static_cast<H&>(make(&p, {}, p.name(), [&]() -> std::unique_ptr<HolderBase> {
            if (const Override* o = overrideFor(&p)) return o->make()(*this);
            if (!p.factory()) throw StateError("Provide an override for " + p.name());
            return p.factory()(*this);
        }));
    }
    template <class H> H& read(const ProviderFamily<H>& f, const QString& argument) {
        if (HolderBase* h = find(&f, argument)) return static_cast<H&>(*h);
        if (m_parent) return m_parent->read(f, argument);
        return static_cast<H&>(make(&f, argument, f.name(), [&]() -> std::unique_ptr<HolderBase> {
            return f.factory()(*this, argument);
        }));
    }
    // The current value of a plain holder.
    template <class H> const auto& value(const Provider<H>& p) { return read(p).value(); }

    // The container a scope reads through; none for a root.
    Container* parent() const { return m_parent; }

    // Whether the holder has been made here (it is not made by asking).
    bool contains(const void* provider, const QString& argument = {}) const;

private:
    struct Key {
        const void* provider;
        QString argument;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) {
        return qHashMulti(seed, quintptr(k.provider), k.argument);
    }

    HolderBase* find(const void* provider, const QString& argument) const;
    const Override* overrideFor(const void* provider) const;
    HolderBase& make(const void* provider, const QString& argument, const QString& name,
                     const std::function<std::unique_ptr<HolderBase>()>& create);

    Container* m_parent = nullptr;
    QList<Override> m_overrides;
    QHash<Key, HolderBase*> m_index;
    // In creation order; destroyed newest first, so a derived holder goes
    // before the holders it listens to.
    std::vector<std::unique_ptr<HolderBase>> m_holders;
    QList<Key> m_making;
};

} // namespace penmark::state
