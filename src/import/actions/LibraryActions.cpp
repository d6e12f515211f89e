/*
 * Offers the library's actions in a sheet and runs the one chosen. Both sheets go through
 * openSheetThenRun(), which reads whether the library has books, opens the sheet and, after a
 * choice, checks that the screen is still there before it calls runLibraryAction(). From there an
 * import action goes to the import context, and the section action to createSectionFlow(). The
 * container is captured by reference in the callbacks, so it has to outlive every open sheet and
 * dialog.
 */
#include "import/actions/LibraryActions.h"

#include "app/hub/HubProviders.h"
#include "app/import/CheckForChanges.h"
#include "app/import/ImportEntryPoints.h"
#include "app/import/ImportProviders.h"
#include "app/state/Providers.h"
#include "data/log/Log.h"
#include "import/ImportIcons.h"
#include "import/actions/CreateSectionDialog.h"
#include "import/common/Presenting.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/SnackBarSink.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ClickableSurface.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::import {


// Stops at the first section with a count above zero. Counts of 0 and 3 give true; an empty map,
// or one holding only zeros, gives false.
bool libraryHasBooks(const ContentHubState& state) {
    for (auto it = state.sectionBookCounts.cbegin(); it != state.sectionBookCounts.cend(); ++it)
        if (it.value() > 0) return true;
    return false;
}

namespace {

// One entry of a sheet: an icon, a title and, for some, a subtitle. A click,
// or Space or Enter, on an enabled entry closes the sheet with its value.
class SheetEntry : public ui::ClickableSurface {
public:
    SheetEntry(char32_t icon, const QString& title, const QString& subtitle, const QString& value, bool enabled,
               QWidget* parent)
        : ui::ClickableSurface(parent) {
        // The value also names the entry: "docs" becomes library_action_docs. A changed value
        // therefore changes the object name that style rules or lookups may use.
        setObjectName(QStringLiteral("library_action_") + value);
        setProperty("action", value);
        setProperty("entryEnabled", enabled);
        setAccessibleName(title);
        setAccessibleDescription(subtitle);
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A disabled entry stays readable (its texts carry their own
        // colours) but neither the pointer nor the keyboard can take it.
        setEnabled(enabled);
        // A disabled entry takes no hover tint; its texts are muted.
        setProperty("surface", QStringLiteral("sheetEntry"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::kSheetEntryIndent, 10, ui::kSheetEntryIndent, 10);
        row->setSpacing(16);
        auto* iconLabel = new ui::icons::IconLabel(icon, 24, ui::ColorRole::onSurfaceVariant, this);
        if (!enabled) iconLabel->setGlyph(icon, 24, ui::ColorRole::onSurface, 0.38);
        row->addWidget(iconLabel);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("library_action_title"));
        titleLabel->setProperty("textStyle", QStringLiteral("bodyLarge"));
        if (!enabled) titleLabel->setProperty("textRole", ui::colorRoleName(ui::ColorRole::muted));
        texts->addWidget(titleLabel);
        // An entry without a subtitle gets no second label, so no empty line or spacing is left
        // under its title.
        if (!subtitle.isEmpty()) {
            auto* sub = new QLabel(subtitle, this);
            sub->setObjectName(QStringLiteral("library_action_subtitle"));
            sub->setProperty("textStyle", QStringLiteral("bodyMedium"));
            sub->setProperty("textRole", ui::colorRoleName(enabled ? ui::ColorRole::onSurfaceVariant
                                                                   : ui::ColorRole::muted));
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
        // The click only closes the sheet with this value. The action itself starts later, from
        // the callback given to present().
        connect(this, &QAbstractButton::clicked, this, [this, value] { closePresented(this, value); });
    }
};

} // namespace

// Reports the choice and runs nothing itself. hasBooks affects only the last entry, which is shown
// in either case: without books it is disabled and its subtitle says how to enable it.
void openLibraryActionsSheet(QWidget* context, bool hasBooks, bool withCreateSection,
                             std::function<void(const std::optional<QString>& action)> done) {
    auto* content = new QWidget();
    // The two forms of the sheet have different object names, so that each can be found or styled
    // apart from the other.
    content->setObjectName(withCreateSection ? QStringLiteral("library_actions_sheet")
                                             : QStringLiteral("import_choice_sheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (withCreateSection) {
        column->addWidget(new SheetEntry(icons::kCreateSection, QStringLiteral("Create a Section"), QString(),
                                         kCreateSectionAction, true, content));
        auto* divider = new QFrame(content);
        divider->setObjectName(QStringLiteral("library_actions_divider"));
        divider->setFixedHeight(1);
        divider->setProperty("surface", QStringLiteral("outlineDivider"));
        column->addSpacing(4);
        column->addWidget(divider);
        column->addSpacing(4);
    }
    column->addWidget(new SheetEntry(icons::kImportDocuments, QStringLiteral("Import Documents"), QString(),
                                     kImportDocumentsAction, true, content));
    column->addWidget(new SheetEntry(icons::kImportFolder, QStringLiteral("Import Folder"), QString(),
                                     kImportFolderAction, true, content));
    auto* check = new SheetEntry(icons::kCheckForChanges, QStringLiteral("Check for changes"),
                                 hasBooks ? QStringLiteral("Scan a folder and only import new files")
                                          : QStringLiteral("Add books to your library to enable this"),
                                 kCheckForChangesAction, hasBooks, content);
    if (!hasBooks) check->setToolTip(QStringLiteral("Add books to your library to enable this option"));
    column->addWidget(check);
    column->addSpacing(8);
    present(context, {QString(), content, {}, true, true, true},
            [done = std::move(done)](const std::optional<QVariant>& v) {
                if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
            });
}

void runLibraryAction(const QString& action, QWidget* context, state::Container& container, IsMounted isMounted) {
    // Creating a section needs no import context, so it leaves before startFrom() is called.
    if (action == kCreateSectionAction) return createSectionFlow(context, container, std::move(isMounted));
    // An unknown action has to stop here: the chain below treats whatever is neither documents nor
    // folder as a check for changes, and startFrom() would already have been called for it.
    if (action != kImportDocumentsAction && action != kImportFolderAction && action != kCheckForChangesAction) return;
    // The test is copied, not moved, into the context, and the flow is tied to this screen before
    // any of the three imports begins.
    ImportContext& ctx = container.read(state::importContextProvider).startFrom(context, isMounted);
    if (action == kImportDocumentsAction) importDocuments(ctx);
    else if (action == kImportFolderAction) importFolder(ctx);
    else checkForChanges(ctx);
}

namespace {

void openSheetThenRun(QWidget* context, state::Container& container, IsMounted isMounted, bool withCreateSection) {
    if (!context) return;
    // Read once, as the sheet opens; books added while it is showing do not enable the last entry.
    const bool hasBooks = libraryHasBooks(container.read(state::contentHubProvider).state());
    // The screen may be deleted while the sheet is open. The guarded pointer is then null, where a
    // plain one would dangle.
    QPointer<QWidget> screen(context);
    openLibraryActionsSheet(context, hasBooks, withCreateSection,
                            [screen, &container, isMounted](const std::optional<QString>& action) {
                                // Nothing runs when the sheet was closed without a choice, or when
                                // the screen has been deleted or hidden in the meantime.
                                if (!action || !screen || !screen->isVisible()) return;
                                // The caller's test is optional, and calling an empty
                                // std::function would throw, so it is checked for before it is
                                // asked.
                                if (isMounted && !isMounted()) return;
                                runLibraryAction(*action, screen, container, isMounted);
                            });
}

} // namespace

void showLibraryActions(QWidget* context, state::Container& container, IsMounted isMounted) {
    openSheetThenRun(context, container, std::move(isMounted), true);
}

// ImportPages.cpp passes this function to overrideImportFlow(), so its signature has to keep
// fitting that call.
void runImportChoiceSheet(QWidget* context, state::Container& container, IsMounted isMounted) {
    openSheetThenRun(context, container, std::move(isMounted), false);
}

// Asks for the name and creates the section from the answer. The function does not wait for the
// dialog: what follows the answer is in the callback, which may run after the screen has gone.
void createSectionFlow(QWidget* context, state::Container& container, IsMounted isMounted) {
    QPointer<QWidget> screen(context);
    askSectionName(context, [screen, &container, isMounted](const std::optional<QString>& name) {
        if (!name || name->isEmpty()) return;
        if (isMounted && !isMounted()) return;
        // Qt does not support exceptions that escape from its event handling, so a failed creation
        // ends here, as a log entry and, if the screen is visible, a message.
        try {
            // The page is looked up after the answer, so the section goes to the page that is
            // current then, not the one from when the dialog opened.
            const QString page = container.value(state::currentPageIdProvider);
            const std::optional<QString> added =
                container.read(state::contentHubProvider).createSection(*name, page);
            // Visibility decides only about the message; a section that was added stays added when
            // the screen is hidden. Without a returned id there is no message at all.
            if (added && screen && screen->isVisible())
                ui::showSnackBar("Section \"" + name->trimmed() + "\" created");
        } catch (const std::exception& e) {
            logError("create_section_failed",
                     {{"error", errorText(e)}, {"stack", QString()}, {"section_name", *name}});
            if (screen && screen->isVisible()) ui::showSnackBar("Failed to create section: " + errorText(e));
        }
    });
}

// Keeps a reference to the container, which must therefore outlive the button, and its own copy of
// the still-shown test, which may be empty.
ActionsButton::ActionsButton(state::Container& container, IsMounted isMounted, QWidget* parent)
    : QPushButton(parent), m_container(container), m_isMounted(std::move(isMounted)) {
    setObjectName(QStringLiteral("actions_button"));
    setToolTip(QStringLiteral("Actions"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    // The look comes from the style sheet and the glyph's role: both follow
    // a theme change by themselves.
    setProperty("variant", QStringLiteral("fab"));
    ui::icons::setIcon(this, icons::kActions, 24, ui::ColorRole::onPrimary);
    setIconSize(QSize(24, 24));
    connect(this, &QPushButton::clicked, this, [this] {
        // Asked again at each press, since the answer can change during the button's life.
        if (m_isMounted && !m_isMounted()) return;
        // The button itself is the context. If it is hidden or deleted while the sheet is open,
        // the choice is dropped by the checks in openSheetThenRun().
        showLibraryActions(this, m_container, m_isMounted);
    });
}

} // namespace penmark::import
