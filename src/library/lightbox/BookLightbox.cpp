/*
 * Shows one book over the window for reading or editing and steps through a list of them.
 * m_current is the book as last loaded or saved; edits wait beside it in the text fields, in
 * members such as m_tags and m_chosenDocument, and in m_cover, until save writes them. loadFields
 * resets the waiting values from m_current and redraw pushes the present state into the child
 * widgets, so a change of book or mode runs both, in that order. Closing goes through
 * requestClose, which may ask first, to finish, which fades out and gives the widget up.
 */
#include "library/lightbox/BookLightbox.h"

#include "app/covers/CoverActions.h"
#include "app/hub/HubPagesOps.h"
#include "app/hub/HubProviders.h"
#include "app/import/FilePicker.h"
#include "app/items/ItemActions.h"
#include "app/lightbox/LightboxService.h"
#include "app/shell/OverlayHost.h"
#include "app/state/Providers.h"
#include "data/library/LibraryUtils.h"
#include "data/log/Log.h"
#include "editing/bookeditor/BookDetailsPanel.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "library/grid/BookMenus.h"
#include "library/grid/CoverTile.h"
#include "library/lightbox/LightboxCoverColumn.h"
#include "library/lightbox/LightboxPrompts.h"
#include "platform/Desktop.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"

#include <algorithm>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::lightbox {

namespace {

constexpr char32_t kPrevGlyph = 0xE5CB; // chevron left
constexpr char32_t kNextGlyph = 0xE5CC; // chevron right
constexpr int kWindowMargin = 24;
constexpr int kArrowEdge = 8; // the least room between an arrow and the window's edge

// The two points are the control points of a cubic curve from (0, 0) to (1, 1), the same four
// numbers a CSS cubic-bezier takes. An easing spline has to end at (1, 1), so the end point is
// fixed here.
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QToolButton* arrow(char32_t glyph, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setProperty("variant", QStringLiteral("lightboxArrow"));
    b->setFixedSize(BookLightbox::kArrowSize, BookLightbox::kArrowSize);
    b->setIconSize(QSize(32, 32));
    // A click on an arrow leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    ui::icons::setIcon(b, glyph, 32, ui::ColorRole::onPrimary);
    return b;
}

} // namespace

BookLightbox::BookLightbox(state::Container& c, const ContentItem& item, QList<ContentItem> list,
                           bool startEditing, QWidget* parent)
    : QWidget(parent), m_c(c), m_current(item), m_list(std::move(list)),
      m_cover(std::make_unique<LightboxCoverEdit>(item)) {
    setObjectName(QStringLiteral("book_lightbox"));
    setAccessibleName(QStringLiteral("Lightbox"));
    setFocusPolicy(Qt::StrongFocus);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("lightbox_card"));
    m_card->setProperty("surface", QStringLiteral("dialog"));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // The callbacks below hold this guarded pointer rather than a bare this: it turns null when
    // the lightbox is destroyed, and a late call then does nothing.
    QPointer<BookLightbox> self(this);
    m_header = new grid::BookDetailsHeader({[self] {
                                                if (self) self->enterEditMode();
                                            },
                                            [self] {
                                                if (self) self->cancelEdits();
                                            },
                                            [self] {
                                                if (self) self->save();
                                            },
                                            [self] {
                                                if (self) self->requestClose();
                                            }},
                                           m_card);
    connect(m_header->titleField(), &QLineEdit::textEdited, this, [] {});
    column->addWidget(m_header);

    m_body = new QWidget(m_card);
    m_body->setObjectName(QStringLiteral("lightbox_body"));
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_coverColumn = new LightboxCoverColumn(m_body);
    row->addWidget(m_coverColumn, 5);
    m_details = new editing::BookDetailsPanel(m_body);
    row->addWidget(m_details, 7);
    column->addWidget(m_body, 1);

    // The cover column's actions.
    connect(m_coverColumn, &LightboxCoverColumn::chooseCover, this, [this] {
        // Covers and documents change only in edit mode. pick and drop report whether there is
        // something new to show, so a false result costs no redraw.
        if (m_editing && m_cover->pick(filePicker())) redraw();
    });
    connect(m_coverColumn, &LightboxCoverColumn::coverDropped, this,
            [this](const QStringList& paths) {
                if (m_editing && m_cover->drop(paths)) redraw();
            });
    connect(m_coverColumn, &LightboxCoverColumn::chooseDocument, this, [this] {
        if (!m_editing) return;
        if (auto path = pickSingleFile(filePicker(), QStringLiteral("Select Document"))) {
            m_chosenDocument = *path;
            redraw();
        }
    });
    // The document buttons work on the file chosen but not yet saved, if there is one. m_current
    // itself keeps the stored path until save.
    const auto documentItem = [this] {
        return m_chosenDocument ? m_current.copyWith({.docPath = *m_chosenDocument}) : m_current;
    };
    connect(m_coverColumn, &LightboxCoverColumn::openDocument, this, &BookLightbox::openDocument);
    connect(m_coverColumn, &LightboxCoverColumn::showLocation, this,
            [this, documentItem] { showFileLocation(this, documentItem()); });

    // The details form's actions.
    m_details->onStatusChanged = [this](ContentStatus s) {
        m_status = s;
        redraw();
    };
    m_details->onTagAdded = [this](const QString& tag) {
        m_tags = addTag(m_tags, tag);
        redraw();
    };
    m_details->onTagRemoved = [this](const QString& tag) {
        m_tags = removeTag(m_tags, tag);
        redraw();
    };
    m_details->onSummaryLink = [](const QUrl& link) {
        if (opensSummaryLink(link.toString())) platform::desktopOpener().openUrl(link);
    };
    // The answer arrives through a callback, by which time the lightbox may be gone or out of edit
    // mode, so both are checked again along with a cancelled choice. The choice is only noted
    // here; moveToChosenGroup carries it out during save.
    m_details->onGroupClicked = [this, self](QWidget* chip) {
        const ContentHubState& s = m_c.read(state::contentHubProvider).state();
        const auto pages = m_c.value(state::hubPagesProvider).dataOr();
        import::askMoveToSection(
            chip,
            {s.orderedSections, shownGroupKey(), pages ? state::pageTitlesById(*pages) : TextMap(),
             s.sectionPageMapping, s.sectionTitles},
            [self](const std::optional<QString>& chosen) {
                if (!self || !chosen || !self->m_editing) return;
                self->m_chosenGroup = *chosen;
                // m_series follows the choice at once: the ungrouped section becomes no series,
                // any other section id becomes the series itself.
                self->m_series = isUngroupedSectionId(*chosen) ? std::nullopt : std::optional<QString>(*chosen);
                self->redraw();
            });
    };

    m_prev = arrow(kPrevGlyph, QStringLiteral("lightbox_previous"), this);
    m_prev->setToolTip(QStringLiteral("Previous"));
    m_next = arrow(kNextGlyph, QStringLiteral("lightbox_next"), this);
    m_next->setToolTip(QStringLiteral("Next"));
    connect(m_prev, &QToolButton::clicked, this, [this] {
        if (auto p = previous()) navigate(*p);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (auto n = next()) navigate(*n);
    });

    // The keys work only while the lightbox holds the focus; a question
    // over it takes the focus and with it the keys.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr,
                              Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &BookLightbox::requestClose);
    m_save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, nullptr, nullptr,
                           Qt::WidgetWithChildrenShortcut);
    connect(m_save, &QShortcut::activated, this, [this] {
        if (m_editing) save();
    });
    m_left = new QShortcut(QKeySequence(Qt::Key_Left), this, nullptr, nullptr,
                           Qt::WidgetWithChildrenShortcut);
    // The key handlers ask for the neighbour themselves, because redraw switches these shortcuts
    // by edit mode alone; at either end of the list the key does nothing.
    connect(m_left, &QShortcut::activated, this, [this] {
        if (auto p = previous(); p && !m_editing) navigate(*p);
    });
    m_right = new QShortcut(QKeySequence(Qt::Key_Right), this, nullptr, nullptr,
                            Qt::WidgetWithChildrenShortcut);
    connect(m_right, &QShortcut::activated, this, [this] {
        if (auto n = next(); n && !m_editing) navigate(*n);
    });

    m_revealAnimation = new QPropertyAnimation(this, "reveal", this);
    m_revealAnimation->setDuration(kRevealMs);
    m_revealAnimation->setEasingCurve(bezier(0, 0, 0.58, 1.0));
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this,
            qOverload<>(&QWidget::update));

    // The mode must be set before the first redraw, which reads it. loadFields comes between them
    // so that redraw shows the item's own status, tags and series.
    m_editing = startEditing;
    loadFields();
    redraw();
    // The filter reaches only the widgets that exist now, so this waits until both columns are
    // built.
    watchDoubleClicks(m_body);
    // Puts the card at its hidden start before the animation runs. It needs the card and both
    // arrows, since placeCard moves all three.
    setReveal(0);
    m_revealAnimation->setStartValue(0.0);
    m_revealAnimation->setEndValue(1.0);
    m_revealAnimation->start();
}

// Destroying m_cover needs the complete type of LightboxCoverEdit, which is known here.
BookLightbox::~BookLightbox() = default;

// The neighbour is looked up by id each time, so there is no index to keep in step with m_current.
std::optional<ContentItem> BookLightbox::previous() const {
    return m_list.previous(m_current.id);
}
std::optional<ContentItem> BookLightbox::next() const {
    return m_list.next(m_current.id);
}

// Drops the waiting edits, the chosen section and document included, and takes the values of
// m_current. The cover edit is not touched: a caller that leaves a book or ends an edit must also
// call discard or reset on m_cover.
void BookLightbox::loadFields() {
    const LightboxEdits e = editsFrom(m_current);
    m_header->titleField()->setText(e.title);
    m_details->loadTextFields(e.summary, e.words);
    m_series = e.series;
    m_status = e.status;
    m_tags = e.tags;
    m_chosenGroup.reset();
    m_chosenDocument.reset();
}

// The section to show: the one picked in this edit if there is one, else where the hub's state
// places the book now.
QString BookLightbox::shownGroupKey() const {
    if (m_editing && m_chosenGroup) return *m_chosenGroup;
    return grid::currentSectionOf(m_current, m_c.read(state::contentHubProvider).state());
}

// Moves the book in the hub if another section was picked; picking the section it is already in
// moves nothing. m_series needs no update here, as the chooser sets it together with
// m_chosenGroup. An exception from the move passes on to save, which reports it.
void BookLightbox::moveToChosenGroup() {
    if (!m_chosenGroup) return;
    ContentHubNotifier& hub = m_c.read(state::contentHubProvider);
    if (*m_chosenGroup == grid::currentSectionOf(m_current, hub.state())) return;
    hub.moveContent(m_current.id, *m_chosenGroup);
    // Moved: a second try after a refused save does not move again.
    m_current = m_current.copyWith({.series = std::make_optional(m_series)});
    m_chosenGroup.reset();
}

LightboxEdits BookLightbox::edits() const {
    LightboxEdits e;
    e.title = m_header->titleField()->text();
    e.summary = m_details->summaryText();
    e.words = m_details->wordsText();
    e.series = m_series;
    e.status = m_status;
    e.tags = m_tags;
    // The cover m_current has, not one picked or dropped in this edit: that one is held by m_cover
    // and joins in at m_cover->save.
    e.shownCover = m_current.coverPath;
    e.chosenDocument = m_chosenDocument;
    return e;
}

// Handlers that change a waiting value end here, so the children show one consistent state. It
// reads the members and does not reload them, so it can run in the middle of an edit without
// dropping the status, tags or section chosen so far.
void BookLightbox::redraw() {
    m_header->setEditing(m_editing);
    m_header->setTitle(m_current.title);
    const ContentHubState& s = m_c.read(state::contentHubProvider).state();
    editing::BookDetailsValues v;
    v.editing = m_editing;
    v.item = m_current;
    v.series = m_series;
    v.status = m_status;
    v.tags = m_tags;
    v.groupKey = shownGroupKey();
    v.sectionTitles = s.sectionTitles;
    m_details->setValues(v);
    const ContentItem docItem =
        m_chosenDocument ? m_current.copyWith({.docPath = *m_chosenDocument}) : m_current;
    m_coverColumn->setInputs(m_editing, docItem, m_cover->shownCover());
    // Stepping is off while editing, since navigate would replace the fields under the user.
    m_prev->setEnabled(!m_editing && previous().has_value());
    m_next->setEnabled(!m_editing && next().has_value());
    m_prev->setCursor(m_prev->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_next->setCursor(m_next->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Off in edit mode, which leaves Left and Right to the text cursor; Ctrl+S is the reverse and
    // works only there.
    m_left->setEnabled(!m_editing);
    m_right->setEnabled(!m_editing);
    m_save->setEnabled(m_editing);
}

void BookLightbox::enterEditMode() {
    // A repeated call must stop here: loadFields below would overwrite what has been typed.
    if (m_editing) return;
    m_editing = true;
    loadFields();
    redraw();
    m_header->titleField()->setFocus();
}

// Goes back to reading m_current. The cover is discarded first because redraw asks m_cover which
// one to show, and the focus returns to the lightbox so that its keys work again.
void BookLightbox::cancelEdits() {
    m_cover->discard();
    m_editing = false;
    loadFields();
    redraw();
    setFocus();
}

// Stores the edits and returns true only if that worked; the close question relies on the result
// to decide whether to close. On success the lightbox stays open in reading mode with the item as
// saved.
bool BookLightbox::save() {
    if (!m_editing) return false;
    // Built before moveToChosenGroup runs. It already carries the new series, because edits takes
    // m_series rather than the series of m_current.
    const ContentItem edited = editedItem(m_current, edits());
    logInfo("_performSave: current.coverPath = " +
            m_current.coverPath.value_or(QStringLiteral("null")));
    const QString finalCover = m_cover->shownCover().value_or(QStringLiteral("null"));
    logInfo("_performSave: editedCover?.path = " + finalCover);
    // Nothing in the lightbox clears a cover (that is the card's "Remove
    // Cover"), so the line always reads false.
    logInfo(QStringLiteral("_performSave: coverCleared = false"));
    logInfo("_performSave: final coverPath will be = " + finalCover);
    ContentItem saved;
    try {
        moveToChosenGroup();
        saved = m_cover->save(m_c.read(state::contentHubProvider), edited);
    } catch (const std::exception& e) {
        // The row stays as it was; the edits stay here for another try.
        ui::showMessageDialog(this, QStringLiteral("Save failed"), QString::fromUtf8(e.what()),
                              MessageType::error);
        // m_editing is still true and loadFields has not run, so the typed text and the chosen
        // values are all there for the next try.
        return false;
    }
    // m_current has to be replaced before loadFields, which would otherwise fill the fields with
    // the values from before the save.
    m_current = saved;
    m_cover->reset(saved);
    m_editing = false;
    loadFields();
    redraw();
    setFocus();
    return true;
}

void BookLightbox::openDocument() {
    // Until the running open has reported its outcome, further requests are ignored. The flag is
    // set before the open starts, so a second click cannot slip in between.
    if (m_coverColumn->isOpening()) return;
    const ContentItem item =
        m_chosenDocument ? m_current.copyWith({.docPath = *m_chosenDocument}) : m_current;
    m_coverColumn->setOpening(true);
    QPointer<BookLightbox> self(this);
    // With the lightbox as context the continuation runs in its thread, where widgets may be
    // touched.
    openLightboxDocument(this, item).then(this, [self](OpenOutcome outcome) {
        if (!self) return;
        self->m_coverColumn->setOpening(false);
        emit self->documentOpened(outcome);
    });
}

// The one way out for Escape, the header's close action and a press on the backdrop. It closes at
// once, or puts a question whose answer comes back later through a callback.
void BookLightbox::requestClose() {
    // While a question is open m_asking blocks another, so a second press on the backdrop does not
    // stack a second dialog. Each callback clears it first, whatever the answer was.
    if (m_closing || m_asking) return;
    // If the preference cannot be read, the lightbox asks rather than closes.
    bool confirm = true;
    try {
        confirm = shouldConfirmLightboxClose();
    } catch (const std::exception&) {
        confirm = true;
    }
    QPointer<BookLightbox> self(this);
    switch (closeQuestion(m_editing, confirm)) {
    case CloseQuestion::none:
        finish();
        return;
    case CloseQuestion::confirmClose:
        m_asking = true;
        askCloseLightbox(this, [self](std::optional<bool> answer) {
            if (!self) return;
            self->m_asking = false;
            if (afterConfirmClose(answer) == CloseStep::close)
                self->finish();
            else
                self->setFocus();
        });
        return;
    case CloseQuestion::unsavedChanges:
        m_asking = true;
        askUnsavedChanges(this, [self](const std::optional<QString>& answer) {
            if (!self) return;
            self->m_asking = false;
            const CloseStep step = afterUnsavedChanges(answer);
            if (step == CloseStep::discardAndClose) {
                self->m_cover->discard();
                self->finish();
            } else if (step == CloseStep::saveAndClose) {
                logDebugEvent(saveTagsDebugLine(self->m_tags));
                logDebugEvent(saveStatusDebugLine(self->m_status, self->m_current.status));
                // A failed save keeps the lightbox open with its edits, since closing would lose
                // them.
                if (self->save()) self->finish();
            } else {
                self->setFocus();
            }
        });
        return;
    }
}

// Fades the lightbox out and then gives it up. m_closing is set first and never cleared, so during
// the fade requestClose, navigate and a second finish return at once.
void BookLightbox::finish() {
    if (m_closing) return;
    m_closing = true;
    m_cover->discard();
    disconnect(m_revealAnimation, nullptr, this, nullptr);
    m_revealAnimation->stop();
    // The fade starts from the present value, so closing during the opening does not jump: at a
    // reveal of 0.4 it runs from 0.4 to 0, not from 1.
    m_revealAnimation->setStartValue(m_reveal);
    m_revealAnimation->setEndValue(0.0);
    QPointer<BookLightbox> self(this);
    // closed goes out before the widget is handed over, so its receivers still find the lightbox
    // alive. The host takes it away if it is the host's current overlay; otherwise it deletes
    // itself, by deleteLater because this runs inside a signal of its own child.
    connect(m_revealAnimation, &QPropertyAnimation::finished, this, [self] {
        if (!self) return;
        emit self->closed();
        if (auto* host = shell::OverlayHost::of(self); host && host->current() == self)
            host->hide(self);
        else
            self->deleteLater();
    });
    m_revealAnimation->start();
}

// Shows another book of the list in place. From here on the item the hub returns is used, not the
// one passed in; if the hub returns none, the present book stays as it is.
void BookLightbox::navigate(const ContentItem& to) {
    if (m_editing || m_closing) return;
    const std::optional<LightboxView> view =
        m_c.read(state::contentHubProvider).stepLightbox(true, m_list.items(), to);
    if (!view) return;
    m_current = view->item;
    m_cover->reset(m_current);
    loadFields();
    redraw();
    crossFade();
}

// Fades in the new content only: redraw has already replaced the old, so there is nothing left to
// fade out. At the end m_crossFade is 1 again and applyFade removes the effect.
void BookLightbox::crossFade() {
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kCrossFadeMs);
    fade->setEasingCurve(bezier(0.42, 0, 0.58, 1.0));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_crossFade = v.toDouble();
        applyFade();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// One step of opening or closing. The value drives the card's opacity, the card's size and the
// strength of the backdrop, hence the three calls.
void BookLightbox::setReveal(double reveal) {
    m_reveal = reveal;
    applyFade();
    placeCard();
    update();
}

// The card fades through an opacity effect, put on only while it moves. Qt
// draws nothing of a widget whose effect sits inside another effect's
// source: the cover's shadow inside the fade left an empty cover area. So
// while the card fades the effects inside it are off (the cover shows,
// without its shadow), and they come back once it stands still.
void BookLightbox::applyFade() {
    // The two fades multiply, so stepping to another book during the opening works: half revealed
    // and half faded in gives 0.25.
    const double opacity = m_reveal * m_crossFade;
    const bool fading = opacity < 1.0;
    for (QWidget* w : m_card->findChildren<QWidget*>())
        if (QGraphicsEffect* inner = w->graphicsEffect()) inner->setEnabled(!fading);
    if (!fading) {
        // Setting no effect also deletes the old one, as the widget owns it.
        if (m_card->graphicsEffect()) m_card->setGraphicsEffect(nullptr);
        return;
    }
    // The same effect is kept from frame to frame; a new one is made only for the first frame of a
    // fade.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_card->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_card);
        m_card->setGraphicsEffect(fade);
    }
    fade->setOpacity(opacity);
}

// The card's place when fully revealed: centred, capped at the maximum size, with kWindowMargin
// free on each side. A window 800 wide gives 800 - 48 = 752, starting at 24. One narrower than 48
// would give a negative width, which becomes 0.
QRect BookLightbox::cardRect() const {
    const int w = std::min(kMaxCardWidth, width() - 2 * kWindowMargin);
    const int h = std::min(kMaxCardHeight, height() - 2 * kWindowMargin);
    return {(width() - w) / 2, (height() - h) / 2, std::max(0, w), std::max(0, h)};
}

void BookLightbox::placeCard() {
    const QRect full = cardRect();
    // Grows from 95 % to its size as it is revealed.
    const double grow = QEasingCurve(bezier(0.215, 0.61, 0.355, 1.0)).valueForProgress(m_reveal);
    // A card 1000 wide starts at 950 and reaches 1000 at full reveal.
    const double scale = 0.95 + 0.05 * grow;
    const QSize size(qRound(full.width() * scale), qRound(full.height() * scale));
    // Placed around the centre of the full rectangle, so the card grows evenly to all sides
    // instead of from its top left corner.
    m_card->setGeometry(
        QRect(QPoint(0, 0), size)
            .translated(full.center() - QPoint(size.width() / 2, size.height() / 2)));
    // The arrows: 70 outside a card as wide as the window less 48, at most 1000.
    const int cardW = std::min(kMaxCardWidth, width() - 48);
    const int left = (width() - cardW) / 2;
    // Taken from the full rectangle, not the scaled card, so the arrows stand still while the card
    // grows.
    const int y = full.center().y() - kArrowSize / 2;
    // A window too narrow for them there keeps them at its edges, over the
    // card's border, rather than outside the screen.
    const int lowest = kArrowEdge;
    // std::clamp needs its upper bound no smaller than its lower one; the max keeps that true in a
    // window narrower than an arrow and its two edges.
    const int highest = std::max(lowest, width() - kArrowEdge - kArrowSize);
    // In a window 1400 wide the card starts at 200 and this arrow at 130. At 800 the card starts
    // at 24, which would put the arrow at -46, so it is held at 8.
    m_prev->move(std::clamp(left - kArrowOutside, lowest, highest), y);
    m_next->move(std::clamp(left + cardW + kArrowOutside - kArrowSize, lowest, highest), y);
    m_prev->raise();
    m_next->raise();
}

// Asks for the parent's whole area, so that the backdrop covers it and not just the card.
QSize BookLightbox::sizeHint() const {
    return parentWidget() ? parentWidget()->size() : QSize(kMaxCardWidth, kMaxCardHeight);
}

int BookLightbox::heightForWidth(int) const {
    return sizeHint().height();
}

void BookLightbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The backdrop darkens with the reveal: 0.35 at half way, 0.7 when open.
    p.fillRect(rect(), ui::withOpacity(QColor::fromRgba(ui::FixedColors::scrim), 0.7 * m_reveal));
}

void BookLightbox::mousePressEvent(QMouseEvent* event) {
    // A press on the backdrop (the card and the arrows take their own).
    if (event->button() == Qt::LeftButton &&
        !m_card->geometry().contains(event->position().toPoint()))
        requestClose();
    // Accepted whatever the button, so that a press does not travel on to the parent widget
    // beneath.
    event->accept();
}

void BookLightbox::resizeEvent(QResizeEvent*) {
    placeCard();
}

// An event filter sees only the events of the object it is installed on, so each descendant needs
// its own. The header lies outside m_body and is not watched.
void BookLightbox::watchDoubleClicks(QWidget* root) {
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool BookLightbox::eventFilter(QObject* watched, QEvent* event) {
    // The document's buttons act once per press: a double click there is
    // neither a second open nor the way into edit mode.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w &&
            (w == m_coverColumn->buttonStrip() || m_coverColumn->buttonStrip()->isAncestorOf(w)))
            return true;
    }
    // In edit mode a double click passes through, so it can still select a word in a text field.
    if (event->type() == QEvent::MouseButtonDblClick && !m_editing) {
        enterEditMode();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the lightbox over the window that holds context. The result is null if there is no overlay
// host, and nothing is created then. The pointer stays valid only until the lightbox closes and is
// deleted.
BookLightbox* openBookLightbox(QWidget* context, state::Container& c, const ContentItem& item,
                               const QList<ContentItem>& list, bool startEditing) {
    shell::OverlayHost* host = shell::OverlayHost::of(context);
    if (!host) return nullptr;
    auto* box = new BookLightbox(c, item, list, startEditing);
    host->show(box, {Qt::AlignCenter, QMargins(0, 0, 0, 0)});
    // The shortcuts work only with the focus inside the lightbox, so it must get it on opening.
    box->setFocus();
    return box;
}

// Opens a single item for editing and gives a future that finishes when the lightbox is gone,
// whether or not anything was saved. It finishes at once if the screen is no longer mounted, the
// item cannot be loaded or there is no overlay host. The list holds just this item, so there is
// nothing to step to.
QFuture<void> editContentInLightbox(QWidget* screen, state::Container& c,
                                    const ContentMetadata& row,
                                    const std::function<bool()>& isMounted) {
    // QPromise cannot be copied, so it is shared with the lambda below, which keeps it alive until
    // the lightbox is destroyed.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    std::optional<ContentItem> item;
    // An empty isMounted counts as mounted.
    if (!isMounted || isMounted())
        item = loadContentForLightbox(c.read(state::contentHubProvider), row.id);
    BookLightbox* box = item ? openBookLightbox(screen, c, *item, {*item}, true) : nullptr;
    if (!box) {
        promise->finish();
        return done;
    }
    // Tied to destroyed rather than closed, so the future also finishes when the window takes the
    // lightbox down with it.
    QObject::connect(box, &QObject::destroyed, [promise] { promise->finish(); });
    return done;
}

} // namespace penmark::lightbox
