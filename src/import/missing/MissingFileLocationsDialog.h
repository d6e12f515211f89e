#pragma once

#include "data/records/LibraryRecords.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

// "Update Missing File Locations": the books whose document is no longer at
// its path, each with "Skip" and "Update". The dialog stores nothing; the
// update function it is given finds and stores the file, and answers whether
// it did, so a cancelled or failed update leaves the book missing.
namespace penmark {
class ContentHubNotifier;
class FilePicker;
namespace state {
class Container;
}
} // namespace penmark

namespace penmark::import {

// "1 item has missing document files. ...", "3 items have ...".
QString missingFilesText(int count);

// Asks for one item's file and stores it; calls done(true) only when the
// item was relinked.
using UpdateLocation = std::function<void(const QString& id, std::function<void(bool relinked)> done)>;

class MissingFileLocationsDialog : public QWidget {
    Q_OBJECT
public:
    enum class ItemState { missing, updated, skipped };
    static constexpr int kContentWidth = 600;

    MissingFileLocationsDialog(const QList<ContentItem>& items, UpdateLocation update, QWidget* parent = nullptr);

    ItemState state(const QString& id) const;
    bool isFinished() const { return m_updated.size() + m_skipped.size() == m_items.size(); }
    QLabel* headingText() const { return m_text; }
    QAbstractButton* skipButton(const QString& id) const;
    QAbstractButton* updateButton(const QString& id) const;
    char32_t iconOf(const QString& id) const;

    void skip(const QString& id);
    void update(const QString& id);

signals:
    void finishedChanged(bool finished);

private:
    void refreshCard(const QString& id);

    QList<ContentItem> m_items;
    UpdateLocation m_update;
    QSet<QString> m_updated;
    QSet<QString> m_skipped;
    QSet<QString> m_pending;
    QLabel* m_text;
    QHash<QString, QWidget*> m_cards;
};

// Opens the dialog over the context's window; a click beside it does not
// close it. Its closing button reads "Cancel" until every item is handled,
// then "Done".
MissingFileLocationsDialog* showMissingFileLocationsDialog(QWidget* context, const QList<ContentItem>& items,
                                                         UpdateLocation update);

// The books of the hub whose document is missing (the loaded ones; ids
// without an item are left out), each relinked through relinkItem. Nothing
// opens when there is none. Gives the dialog, or nullptr.
MissingFileLocationsDialog* showMissingFileLocations(QWidget* context, ContentHubNotifier& hub, FilePicker& picker);
// The same with the container's hub and the program's import picker.
MissingFileLocationsDialog* showMissingFileLocations(QWidget* context, state::Container& container);

} // namespace penmark::import
