#pragma once

#include "app/hub/ContentHubNotifier.h"
#include "app/state/Container.h"
#include "data/hub/ContentHubLoader.h"
#include "data/hub/ContentMetadataStore.h"
#include "data/hub/CrudManager.h"
#include "data/hub/SectionStore.h"

#include <QFuture>
#include <functional>

class QWidget;

// The holders through which screens and services reach the content hub and
// its stores. All are made on first read over the database of
// appDatabaseProvider and live as long as the container.
namespace penmark::state {

// A holder of one service object that never changes.
template <class T> class ServiceHolder : public HolderBase {
public:
    explicit ServiceHolder(T service) : m_service(std::move(service)) {}
    const T& service() const { return m_service; }
    T& service() { return m_service; }

private:
    T m_service;
};

// The hub's state and operations. Its first read queues the first load.
extern const Provider<ContentHubNotifier> contentHubProvider;

extern const Provider<ServiceHolder<ContentMetadataStore>> contentMetadataRepositoryProvider;
extern const Provider<ServiceHolder<SectionStore>> sectionRepositoryProvider;
// The same store as sectionRepositoryProvider, under the name services use.
SectionStore& sectionStoreHolder(Container& c);
extern const Provider<ServiceHolder<ContentHubLoader>> contentHubLoaderProvider;
extern const Provider<ServiceHolder<CrudManager>> crudManagerProvider;
extern const Provider<ServiceHolder<SectionOperations>> sectionOperationsProvider;

// Opens the editor for a row and completes when the edit is done; the
// library page binds it.
using EditContent = std::function<QFuture<void>(QWidget* screen, Container& c, const ContentMetadata& row,
                                                const std::function<bool()>& isMounted)>;
extern const Provider<ServiceHolder<EditContent>> editContentProvider;
Override overrideEditContent(EditContent edit);

} // namespace penmark::state
