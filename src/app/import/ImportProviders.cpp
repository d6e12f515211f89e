/*
 * Builds the one import context over the container, ties it to the content hub, and defines the
 * providers through which it and the import action are reached.
 */
#include "app/import/ImportProviders.h"

#include "app/hub/HubProviders.h"
#include "app/import/ImportHubBinding.h"

namespace penmark::state {

ImportContextHolder::ImportContextHolder(Container& container, std::unique_ptr<ImportUi> ui, FilePicker& picker)
    : m_ui(std::move(ui)) {
    // The context refers to the object m_ui owns, so m_ui is filled first; being declared first,
    // it is also destroyed after the context.
    m_context.reset(new ImportContext{container, *m_ui, picker, {}, {}, {}});
    bindContentHub(*m_context, container.read(contentHubProvider));
}

ImportContextHolder::~ImportContextHolder() = default;

ImportContext& ImportContextHolder::startFrom(QWidget* screen, std::function<bool()> isMounted) {
    m_ui->beginFlow(screen, std::move(isMounted));
    return *m_context;
}

const Provider<ImportContextHolder> importContextProvider("importContextProvider");

const Provider<ImportFlowHolder> importFlowProvider("importFlowProvider");

Override overrideImportFlow(ImportFlowAction action) {
    // Copies the action into the holder rather than moving it, so the override can make another
    // one.
    return overrideWith<ImportFlowHolder>(importFlowProvider, [action = std::move(action)](Container&) {
        return std::make_unique<ImportFlowHolder>(action);
    });
}

} // namespace penmark::state
