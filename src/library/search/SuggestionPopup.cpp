/*
 * Shows a list of texts in a window of its own and reports a clicked row through chosen. showFor
 * fills, sizes and places the window, or hides it; the highlight methods let whoever holds the
 * keyboard move through the rows. The highlight is the list's own current row, so no separate
 * index has to be kept in step with the model.
 */
#include "library/search/SuggestionPopup.h"

#include <QListView>
#include <QScreen>
#include <QStringListModel>
#include <QVBoxLayout>

namespace penmark::library {

SuggestionPopup::SuggestionPopup(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("search_suggestions"));
    setProperty("surface", QStringLiteral("popup"));
    // Together with the window flags and the list's missing focus policy, this leaves the keyboard
    // where it was when the popup appears or is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("search_suggestion_list"));
    m_list->setProperty("surface", QStringLiteral("popupList"));
    m_list->setModel(m_model);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // showFor relies on equal rows too: it multiplies the height of row 0.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    box->addWidget(m_list);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit chosen(index.data().toString()); });
}

void SuggestionPopup::showFor(QWidget* anchor, const QStringList& texts) {
    if (texts.isEmpty() || !anchor) {
        hide();
        // Emptied as well as hidden, so that no highlighted text is left to be picked up.
        m_model->setStringList({});
        return;
    }
    // Setting the list resets the model and loses the highlight, so an unchanged list is left
    // alone.
    if (texts != m_model->stringList()) m_model->setStringList(texts);
    const int rowHeight = std::max(m_list->sizeHintForRow(0), 1);
    // The last 2 are the layout's margins. Five rows of 24 without a frame give 122; ten would
    // give 242, are held to 200 and scroll.
    const int h = std::min(rowHeight * int(texts.size()) + 2 * frameWidth() + 2, 200);
    const int w = std::clamp(anchor->width(), 300, 500);
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* shown = anchor->screen()) {
        const QRect room = shown->availableGeometry();
        // QRect::right() is one short of the edge, hence the + 1. On a screen from 0 to 1919 a
        // popup 300 wide starts at 1620 at most. The left edge wins if the popup is wider than the
        // screen.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - w)));
    }
    setGeometry(QRect(at, QSize(w, h)));
    show();
    raise();
}

QStringList SuggestionPopup::texts() const { return isVisible() ? m_model->stringList() : QStringList(); }

// A current row counts only while it is also selected, as a view can have one without the other.
int SuggestionPopup::highlighted() const {
    const QModelIndex i = m_list->currentIndex();
    return i.isValid() && m_list->selectionModel()->isSelected(i) ? i.row() : -1;
}

void SuggestionPopup::moveHighlight(int step) {
    const int n = m_model->rowCount();
    if (n == 0) return;
    const int now = highlighted();
    // Adding n keeps the remainder from going negative: of five rows, a step of -1 from row 0
    // gives 4, and +1 from row 4 gives 0. With no highlight, a step down starts at the first row
    // and a step up at the last.
    const int next = now < 0 ? (step > 0 ? 0 : n - 1) : (now + step + n) % n;
    m_list->setCurrentIndex(m_model->index(next));
}

QString SuggestionPopup::highlightedText() const {
    const int row = highlighted();
    return row < 0 ? QString() : m_model->index(row).data().toString();
}

} // namespace penmark::library
