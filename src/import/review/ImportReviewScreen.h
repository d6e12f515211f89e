#pragma once

#include "data/records/ResultRecords.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// "Review Import": the last step of every document import. The writer
// checks the files to import, narrows them by type, sets each one's
// metadata (or several at once) and starts the import; the screen shows its
// progress in the bottom bar and closes after it is done. The screen writes
// nothing: its host runs the import with the plan it builds.
namespace penmark::import {

class ImportReviewState;
class ImportFileListPanel;
class BookDetailsPanel;

class ImportReviewScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 400;

    explicit ImportReviewScreen(const QStringList& files, QWidget* parent = nullptr);

    ImportReviewState* state() const { return m_state; }
    ImportFileListPanel* fileList() const { return m_list; }
    BookDetailsPanel* details() const { return m_details; }

    // The host's part. The import button hands the plan to onStart; the
    // cover button asks pickCover for an image. The tag button asks askTag,
    // the "Add Tag" prompt unless replaced, which answers later.
    std::function<void(const ImportSummaryResult& plan)> onStart;
    std::function<std::optional<QString>()> pickCover;
    std::function<void(std::function<void(const std::optional<QString>&)> answer)> askTag;

    // Presses the import button: the plan of the checked files goes to
    // onStart.
    void startImport();
    // Closes the screen ("Cancel", or the end of an import); closed() tells
    // the host once.
    void closeScreen();
    bool isOpen() const { return m_open; }

    // What tests read.
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QList<QPushButton*> typeChips() const;
    QPushButton* typeChip(const QString& type) const { return m_chips.value(type); }
    bool showsEmptyNotice() const;
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QLabel* emptyHint() const { return m_emptyHint; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* progressMessage() const { return m_progressMessage; }
    QLabel* progressPercent() const { return m_progressPercent; }
    bool showsProgress() const;
    // How often the bottom bar and the rest were redrawn from the state.
    int bottomBarBuilds() const { return m_bottomBuilds; }
    int bodyBuilds() const { return m_bodyBuilds; }

signals:
    void closed();

private:
    QWidget* buildTopBar();
    QWidget* buildBottomBar();
    void refreshBody();
    void refreshDetails();
    void refreshBottomBar();
    void refreshProgress();

    ImportReviewState* m_state;
    bool m_open = true;
    ImportFileListPanel* m_list = nullptr;
    BookDetailsPanel* m_details = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    QHash<QString, QPushButton*> m_chips;
    QStackedWidget* m_bottom = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressMessage = nullptr;
    QLabel* m_progressPercent = nullptr;
    int m_bottomBuilds = 0;
    int m_bodyBuilds = 0;
};

} // namespace penmark::import
