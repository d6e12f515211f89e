#pragma once

#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

// What adds things to the library: the Actions button and its sheet
// (create a section, import documents, import a folder, check for changes),
// the shorter import choice sheet of the other import entries, and the
// creation of a section. The Book Hub places the button; its empty-library
// cards and the home page run runImportChoiceSheet.
namespace penmark {
struct ContentHubState;
namespace state {
class Container;
}
} // namespace penmark

namespace penmark::import {

// The values a sheet closes with.
inline const QString kCreateSectionAction = QStringLiteral("create_section");
inline const QString kImportDocumentsAction = QStringLiteral("docs");
inline const QString kImportFolderAction = QStringLiteral("folder");
inline const QString kCheckForChangesAction = QStringLiteral("check");

using IsMounted = std::function<bool()>;

// Whether some section of the hub holds a book: "Check for changes" is
// offered only then.
bool libraryHasBooks(const ContentHubState& state);

// Opens the sheet at the bottom of the context's window; done hears the
// chosen action, or none when it was closed without one.
void openLibraryActionsSheet(QWidget* context, bool hasBooks, bool withCreateSection,
                             std::function<void(const std::optional<QString>& action)> done);

// Runs an action chosen in a sheet, while the screen is still shown.
void runLibraryAction(const QString& action, QWidget* context, state::Container& container, IsMounted isMounted);

// The Actions button's sheet and what follows the choice.
void showLibraryActions(QWidget* context, state::Container& container, IsMounted isMounted);
// The import choice sheet (no "Create a Section") and what follows the
// choice: the value of importFlowProvider.
void runImportChoiceSheet(QWidget* context, state::Container& container, IsMounted isMounted);
// "Create New Section", then the section on the current page, and
// `Section "<name>" created` when one was added.
void createSectionFlow(QWidget* context, state::Container& container, IsMounted isMounted);

// The floating "Actions" button: the accent colour, corners of 12. A press
// opens the actions sheet while the still-shown test holds.
class ActionsButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kSize = 56;
    ActionsButton(state::Container& container, IsMounted isMounted, QWidget* parent = nullptr);

private:
    state::Container& m_container;
    IsMounted m_isMounted;
};

} // namespace penmark::import
