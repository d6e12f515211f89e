#pragma once

#include "app/import/ImportUi.h"
#include "app/state/Container.h"

#include <functional>
#include <memory>

class QWidget;

// The import of the running program: one context for every flow, made once
// over the root container, and the flow every screen's import action runs.
// The import screens bind both (see rootOverrides).
namespace penmark::state {

class ImportContextHolder : public HolderBase {
public:
    // Takes the screens' ImportUi; the context's picker is the given one,
    // and the context is tied to the content hub of the container.
    ImportContextHolder(Container& container, std::unique_ptr<ImportUi> ui, FilePicker& picker);
    ~ImportContextHolder() override;

    ImportContext& context() { return *m_context; }
    ImportUi& ui() { return *m_ui; }
    // Tells the ImportUi which screen starts the next flow, and returns the
    // context to run it with.
    ImportContext& startFrom(QWidget* screen, std::function<bool()> isMounted);

private:
    std::unique_ptr<ImportUi> m_ui;
    std::unique_ptr<ImportContext> m_context;
};

// Bound by the import screens; reading it unbound fails with "Provide an
// override for importContextProvider".
extern const Provider<ImportContextHolder> importContextProvider;

// The import action of the screens: given the screen, the container and
// whether the screen is still shown, it asks what to import and runs it.
using ImportFlowAction =
    std::function<void(QWidget* screen, Container& container, std::function<bool()> isMounted)>;
class ImportFlowHolder : public HolderBase {
public:
    explicit ImportFlowHolder(ImportFlowAction action) : m_action(std::move(action)) {}
    const ImportFlowAction& action() const { return m_action; }

private:
    ImportFlowAction m_action;
};
// No default: reading it unbound fails with "Provide an override for
// importFlowProvider".
extern const Provider<ImportFlowHolder> importFlowProvider;
Override overrideImportFlow(ImportFlowAction action);

} // namespace penmark::state
