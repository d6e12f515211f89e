#pragma once

#include "app/items/ItemActions.h"
#include "library/lightbox/LightboxRules.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QShortcut;
class QToolButton;

namespace penmark {
class LightboxCoverEdit;
}
namespace penmark::state {
class Container;
}
namespace penmark::grid {
class BookDetailsHeader;
}
namespace penmark::editing {
class BookDetailsPanel;
}

// One book shown large over the window: a 70 % black backdrop, the card
// (header, cover column, details) at most 1000 by 700, and round arrows
// 70 px outside it to the neighbours in the list it was opened from. A
// double click or "Edit details" edits the same card; Save waits for the
// write and stays in edit mode, with the edits, when it is refused. Every
// way out (backdrop, Esc, Close) runs the close flow, which may ask first.
namespace penmark::lightbox {

class LightboxCoverColumn;

class BookLightbox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal)
public:
    static constexpr int kMaxCardWidth = 1000;
    static constexpr int kMaxCardHeight = 700;
    static constexpr int kArrowOutside = 70;
    static constexpr int kArrowSize = 56;
    static constexpr int kRevealMs = 250;
    static constexpr int kCrossFadeMs = 200;

    BookLightbox(state::Container& c, const ContentItem& item, QList<ContentItem> list, bool startEditing,
                 QWidget* parent = nullptr);
    ~BookLightbox() override;

    const ContentItem& current() const { return m_current; }
    bool isEditing() const { return m_editing; }
    std::optional<ContentItem> previous() const;
    std::optional<ContentItem> next() const;

    void enterEditMode();
    // Cancel: the fields as the book has them, edit mode left.
    void cancelEdits();
    // Writes the edits; false (error shown, still editing) when refused.
    bool save();
    // The close flow: asks when it must, then closes.
    void requestClose();
    // Shows the neighbour; nothing when editing or the hub no longer has it.
    void navigate(const ContentItem& to);

    QWidget* card() const { return m_card; }
    QWidget* body() const { return m_body; }
    QToolButton* previousButton() const { return m_prev; }
    QToolButton* nextButton() const { return m_next; }
    grid::BookDetailsHeader* header() const { return m_header; }
    LightboxCoverColumn* coverColumn() const { return m_coverColumn; }
    editing::BookDetailsPanel* details() const { return m_details; }
    QRect cardRect() const;

    double reveal() const { return m_reveal; }
    void setReveal(double reveal);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override;

    // "Open": the book's document (the one chosen while editing, else its
    // own) handed to the desktop; a second press while that runs is ignored.
    void openDocument();

signals:
    void closed();
    // What "Open" came to, once it has finished.
    void documentOpened(penmark::OpenOutcome outcome);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadFields();
    void redraw();
    void placeCard();
    LightboxEdits edits() const;
    // The group the chip shows and the move question marks: the one chosen
    // while editing, else where the book is filed (its link, when its row
    // names no section).
    QString shownGroupKey() const;
    // Files the book under the chosen group when that is not where it is:
    // links and series in one write, as every move. Throws when refused.
    void moveToChosenGroup();
    void finish();
    void crossFade();
    void applyFade();
    void watchDoubleClicks(QWidget* root);

    state::Container& m_c;
    ContentItem m_current;
    NeighbourList m_list;
    bool m_editing = false;
    bool m_closing = false;
    bool m_asking = false;
    std::optional<QString> m_series;
    std::optional<QString> m_chosenGroup; // a key of the move question
    ContentStatus m_status = ContentStatus::empty;
    QStringList m_tags;
    std::optional<QString> m_chosenDocument;
    std::unique_ptr<LightboxCoverEdit> m_cover;

    QWidget* m_card;
    QWidget* m_body;
    grid::BookDetailsHeader* m_header;
    LightboxCoverColumn* m_coverColumn;
    editing::BookDetailsPanel* m_details;
    QToolButton* m_prev;
    QToolButton* m_next;
    QShortcut* m_left;
    QShortcut* m_right;
    QShortcut* m_save;
    QPropertyAnimation* m_revealAnimation;
    double m_reveal = 1.0;
    double m_crossFade = 1.0;
};

// Shows the lightbox for the item over the context's window (its overlay
// host), with the neighbours of the list. Gives the lightbox, or nullptr
// when the window has no overlay host.
BookLightbox* openBookLightbox(QWidget* context, state::Container& c, const ContentItem& item,
                               const QList<ContentItem>& list, bool startEditing = false);

// The library's book editor (editContentProvider): the loaded book in the
// lightbox, in edit mode; completes when the lightbox is gone.
QFuture<void> editContentInLightbox(QWidget* screen, state::Container& c, const ContentMetadata& row,
                                    const std::function<bool()>& isMounted);

} // namespace penmark::lightbox
