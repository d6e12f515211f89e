/*
 * Keeps a column of link buttons in step with the shortcuts manager and with the bar's height. A
 * change in the manager goes through rebuild, which throws the old buttons away, while a resize
 * goes straight to placeSlots, which reuses them. As long as the manager is loading, the spinner
 * stands in for the buttons. The first show asks for the load, and edits go back through the
 * manager. The manager is held by reference and must outlive the bar.
 */
#include "library/shortcuts/ShortcutsBar.h"

#include "app/shortcuts/Shortcuts.h"
#include "library/shortcuts/ShortcutsEditorDialog.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/widgets/Elevation.h"
#include "ui/widgets/Spinner.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace penmark::library {

using namespace shortcuts;

namespace {
constexpr char32_t kEditGlyph = 0xE3C9; // edit
constexpr int kGlyphSize = 24;
} // namespace

ShortcutsBar::ShortcutsBar(state::Container& c, QWidget* parent)
    : QFrame(parent), m_manager(c.read(shortcutsManagerProvider)) {
    setObjectName(QStringLiteral("shortcuts_bar"));
    setProperty("surface", QStringLiteral("shortcutsBar"));
    setFixedWidth(kBarWidth);
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("shortcuts_edit"));
    m_edit->setProperty("surface", QStringLiteral("shortcutsBarEdit"));
    m_edit->setToolTip(QStringLiteral("Edit Shortcuts"));
    m_edit->setAccessibleName(QStringLiteral("Edit Shortcuts"));
    m_edit->setAutoRaise(true);
    m_edit->setIconSize({kGlyphSize, kGlyphSize});
    ui::icons::setIcon(m_edit, kEditGlyph, kGlyphSize, ui::ColorRole::onSurface);
    m_edit->setGeometry(0, 0, kBarWidth, kEditButtonHeight);
    connect(m_edit, &QToolButton::clicked, this, &ShortcutsBar::editShortcuts);
    m_spinner = new ui::Spinner(24, this);
    connect(&m_manager, &state::HolderBase::changed, this, &ShortcutsBar::rebuild);
    // Comes last because placeSlots uses the spinner made above.
    rebuild();
}

QList<QToolButton*> ShortcutsBar::slotButtons() const { return m_slots; }
bool ShortcutsBar::isLoading() const { return m_manager.isLoading(); }

void ShortcutsBar::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (m_loadAsked) return;
    // Stays set, so hiding and showing the bar again does not ask for another load.
    m_loadAsked = true;
    // After the first frame.
    QPointer<ShortcutsBar> self(this);
    QTimer::singleShot(0, this, [self] {
        // Asked again here, since the list may have been loaded between the show and this call.
        if (self && self->m_manager.isLoading()) self->m_manager.load();
    });
}

void ShortcutsBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeSlots();
}

// Deleting leaves dangling pointers in the list, so it must be cleared before placeSlots, which
// reuses whatever buttons it finds there.
void ShortcutsBar::rebuild() {
    qDeleteAll(m_slots);
    m_slots.clear();
    placeSlots();
}

void ShortcutsBar::placeSlots() {
    const int below = height() - kEditButtonHeight;
    m_spinner->setVisible(m_manager.isLoading());
    // Runs on resize too, which keeps the spinner centred below the edit button.
    if (m_manager.isLoading()) {
        m_spinner->move((width() - m_spinner->width()) / 2, kEditButtonHeight + (below - m_spinner->height()) / 2);
        return;
    }
    // Only the shortcuts that fit get a button. Surplus buttons go from the end: with five buttons
    // and room for three, the last two are deleted, so button i still stands for item i.
    const QList<ShortcutItem> shown = visibleShortcuts(m_manager.shortcuts(), below);
    while (m_slots.size() > shown.size()) delete m_slots.takeLast();
    for (int i = 0; i < shown.size(); ++i) {
        const ShortcutItem& item = shown[i];
        QToolButton* b = i < m_slots.size() ? m_slots[i] : nullptr;
        if (!b) {
            b = new QToolButton(this);
            b->setAutoRaise(true);
            b->setIconSize({kGlyphSize, kGlyphSize});
            m_slots << b;
        }
        b->setObjectName(QStringLiteral("shortcut_slot_") + item.id);
        b->setToolTip(item.label);
        b->setAccessibleName(item.label);
        ui::icons::setIcon(b, char32_t(item.icon.codePoint), kGlyphSize, ui::ColorRole::onSurface);
        // A reused button is still connected from the pass before; without this, one click after a
        // resize would open the link twice.
        b->disconnect(this);
        // The item is captured by value, as the list it comes from ends with this method.
        connect(b, &QToolButton::clicked, this, [this, item] { open(item); });
        b->setGeometry(0, kEditButtonHeight + kSlotsPadding + i * kSlotHeight, kBarWidth, kSlotHeight);
        // A child made after its parent is on screen stays hidden until it is shown.
        b->show();
    }
}

// A link that was not opened is reported with the message from the result; success shows nothing.
void ShortcutsBar::open(const ShortcutItem& item) {
    const OpenLinkResult r = openShortcutLink(item.url);
    if (!r.opened) ui::showMessageDialog(this, QStringLiteral("Error"), r.message, MessageType::error);
}

void ShortcutsBar::editShortcuts() {
    auto& manager = m_manager;
    // The callback holds the manager and not the bar, so saving does not depend on the bar still
    // being there. If save throws a std::exception, askEditShortcuts shows it and keeps the editor
    // open.
    askEditShortcuts(this, manager.shortcuts(), [&manager](const QList<ShortcutItem>& list) { manager.save(list); });
}

} // namespace penmark::library
