/*
 * Shows the documented keys in a dialog, grouped under headings. The rows come from one fixed list
 * that only describes the keys; nothing here binds them, so a changed shortcut has to be changed
 * in the list as well. The body is built first, with its own title row and a scrolling list, and
 * then handed to the dialog presenter, which reports the closing back to the caller.
 */
#include "editing/help/KeyboardShortcutsDialog.h"

#include "editing/settings/SettingsIcons.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

// Rows of one group must stand next to each other: the dialog compares a row only with the one
// before it, so a split group would get its heading twice.
const QList<ShortcutRow>& keyboardShortcutRows() {
    static const QList<ShortcutRow> rows{
        {QStringLiteral("Content Hub"), QStringLiteral("Search"), QStringLiteral("Ctrl + F")},
        {QStringLiteral("Content Hub"), QStringLiteral("Select All (in selection mode)"),
         QStringLiteral("Ctrl + A")},
        {QStringLiteral("Content Hub"), QStringLiteral("Exit Selection Mode"),
         QStringLiteral("Escape")},
        {QStringLiteral("Lightbox Editor"), QStringLiteral("Save Changes"),
         QStringLiteral("Ctrl + S")},
        {QStringLiteral("Lightbox Editor"), QStringLiteral("Close / Cancel"),
         QStringLiteral("Escape")},
    };
    return rows;
}

void openKeyboardShortcuts(QWidget* context, std::function<void()> done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("keyboard_shortcuts"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* head = new QHBoxLayout();
    head->addWidget(new icons::IconLabel(glyphs::kKeyboard, 24, ColorRole::primary, body));
    auto* title = new QLabel(QStringLiteral("Keyboard Shortcuts"), body);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    head->addWidget(title, 1);
    auto* close = new QToolButton(body);
    close->setObjectName(QStringLiteral("shortcuts_close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    icons::setIcon(close, glyphs::kClose, 20, ColorRole::onSurfaceVariant);
    QObject::connect(close, &QToolButton::clicked, close,
                     [close] { AdaptiveDialogPresenter::closeFrom(close); });
    head->addWidget(close);
    v->addLayout(head);

    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 8, 0);
    lv->setSpacing(6);
    // The heading last written. The five rows give two headings, "Content Hub" before the first
    // row and "Lightbox Editor" before the fourth.
    QString group;
    for (const ShortcutRow& r : keyboardShortcutRows()) {
        if (r.group != group) {
            group = r.group;
            auto* g = new QLabel(group, list);
            g->setProperty("textStyle", QStringLiteral("titleSmall"));
            g->setProperty("textRole", colorRoleName(ColorRole::primary));
            // No gap above the first heading, where the layout is still empty.
            if (lv->count()) lv->addSpacing(8);
            lv->addWidget(g);
        }
        auto* row = new QHBoxLayout();
        auto* action = new QLabel(r.action, list);
        row->addWidget(action, 1);
        auto* cap = new QLabel(r.keys, list);
        cap->setObjectName(QStringLiteral("key_cap"));
        cap->setProperty("surface", QStringLiteral("outlinedBoxSmall"));
        cap->setProperty("textFamily", QStringLiteral("mono"));
        cap->setProperty("textStyle", QStringLiteral("labelMedium"));
        cap->setContentsMargins(8, 2, 8, 2);
        row->addWidget(cap);
        lv->addLayout(row);
    }
    lv->addSpacing(8);
    auto* note = new QLabel(QString::fromUtf8(kShortcutsNote), list);
    note->setWordWrap(true);
    note->setProperty("textRole", colorRoleName(ColorRole::muted));
    QFont f = note->font();
    f.setItalic(true);
    note->setFont(f);
    lv->addWidget(note);
    // Takes the spare height, so the rows stay together at the top of a tall dialog.
    lv->addStretch(1);
    scroll->setWidget(list);
    // The rows sit on the dialog's own colour.
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches the fill on for the widget it is given.
    list->setAutoFillBackground(false);
    scroll->setMinimumHeight(160);
    v->addWidget(scroll, 1);

    // The title and the button list are left empty below, since the body brings its own heading
    // and close button.
    PresentOptions options;
    options.contentWidth = 480;
    AdaptiveDialogPresenter::open(
        {}, context, body, {},
        [done](const std::optional<QVariant>&) {
            // The result is of no interest here, only that the dialog closed. The check is needed
            // because done defaults to empty, and calling an empty std::function throws.
            if (done) done();
        },
        options);
}

} // namespace penmark::editing
