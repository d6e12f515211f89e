/*
 * Shows the theme mode, the font scale and the shortcuts bar preference, and lets the user change
 * them. A choice goes to a settings action together with the container; the holders' changed
 * signals lead back to showValues(), which reads all three values into the controls. A change made
 * elsewhere therefore shows up here as well. The container is held by reference and must outlive
 * the card.
 */
#include "editing/settings/AppearanceCard.h"

#include "app/settings/SettingsActions.h"
#include "app/state/Providers.h"
#include "editing/settings/SettingsCards.h"
#include "editing/settings/SettingsIcons.h"
#include "editing/settings/SettingsRules.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

// Creates and connects the controls, subscribes to the holders and calls showValues() last,
// because that method uses the three control pointers, which have no value before they are
// assigned here.
AppearanceCard::AppearanceCard(state::Container& c, QWidget* parent) : QWidget(parent), m_c(c) {
    setObjectName(QStringLiteral("appearance_card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* v = nullptr;
    // An empty title makes makeSettingsCard() leave out its heading, so the title can share a row
    // with the "Shortcuts" button below.
    QWidget* card = makeSettingsCard({}, &v, this);
    outer->addWidget(card);

    auto* head = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Appearance"), card);
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setProperty("textWeight", QStringLiteral("semibold"));
    head->addWidget(title, 1);
    QPushButton* shortcuts =
        makeIconTextButton(QStringLiteral("Shortcuts"), glyphs::kKeyboard, card);
    shortcuts->setObjectName(QStringLiteral("open_shortcuts"));
    connect(shortcuts, &QPushButton::clicked, this, &AppearanceCard::shortcutsRequested);
    head->addWidget(shortcuts);
    v->addLayout(head);

    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* segments = new QWidget(card);
    auto* segRow = new QHBoxLayout(segments);
    segRow->setContentsMargins(0, 0, 0, 0);
    segRow->setSpacing(4);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    const char32_t glyphs[] = {glyphs::kSystemMode, glyphs::kLightMode, glyphs::kDarkMode};
    // The index is the icon's position, the button's id and the argument of themeForSegment() all
    // at once, so the icons must keep that function's order: id 1 shows kLightMode and sets
    // themeForSegment(1).
    for (int i = 0; i < 3; ++i) {
        const ThemeMode mode = themeForSegment(i);
        auto* b = new QPushButton(settings::themeModeLabel(mode), segments);
        b->setObjectName(QStringLiteral("theme_") + settings::themeModeLabel(mode).toLower());
        b->setCheckable(true);
        b->setProperty("variant", QStringLiteral("chip"));
        icons::setIcon(b, glyphs[i], 18, ColorRole::onSurfaceVariant);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_modes->addButton(b, i);
        segRow->addWidget(b);
    }
    // idClicked follows clicks and not setChecked(), so showValues() can check a segment without
    // writing the theme back.
    connect(m_modes, &QButtonGroup::idClicked, this,
            [this](int id) { settings::setThemeMode(m_c, themeForSegment(id)); });
    // The segments get two parts of the width to the font column's one, and sit at the bottom to
    // line up with the combo box under its label.
    row->addWidget(segments, 2, Qt::AlignBottom);

    auto* sizeBox = new QVBoxLayout();
    sizeBox->setSpacing(4);
    auto* sizeHead = new QHBoxLayout();
    sizeHead->setSpacing(6);
    sizeHead->addWidget(
        new icons::IconLabel(glyphs::kTextSize, 18, ColorRole::onSurfaceVariant, card));
    auto* sizeLabel = new QLabel(QStringLiteral("Font Size"), card);
    sizeLabel->setProperty("textStyle", QStringLiteral("labelLarge"));
    sizeHead->addWidget(sizeLabel, 1);
    sizeBox->addLayout(sizeHead);
    m_fontSize = new QComboBox(card);
    m_fontSize->setObjectName(QStringLiteral("font_size"));
    // The value is kept as item data: the handler and showValues() work with it and never with the
    // label.
    for (const settings::FontSizeEntry& e : settings::fontSizeEntries())
        m_fontSize->addItem(e.label, e.value);
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        settings::setFontScale(m_c, settings::fontScaleFor(m_fontSize->itemData(index).toString()));
    });
    sizeBox->addWidget(m_fontSize);
    row->addLayout(sizeBox, 1);
    v->addLayout(row);

    auto* barRow = new QHBoxLayout();
    auto* barTexts = new QVBoxLayout();
    barTexts->setSpacing(2);
    auto* barTitle = new QLabel(QStringLiteral("Show Shortcuts Bar"), card);
    barTitle->setProperty("textStyle", QStringLiteral("bodyLarge"));
    barTexts->addWidget(barTitle);
    auto* barSub =
        new QLabel(QStringLiteral("Display quick access shortcuts on the right side"), card);
    barSub->setProperty("textStyle", QStringLiteral("bodySmall"));
    barSub->setProperty("textRole", colorRoleName(ColorRole::muted));
    barTexts->addWidget(barSub);
    barRow->addLayout(barTexts, 1);
    m_shortcutsBar = new QCheckBox(card);
    m_shortcutsBar->setObjectName(QStringLiteral("show_shortcuts_bar"));
    m_shortcutsBar->setAccessibleName(QStringLiteral("Show Shortcuts Bar"));
    // Unlike the two signals used above, toggled is also sent by setChecked(), so showValues() has
    // to block it.
    connect(m_shortcutsBar, &QCheckBox::toggled, this,
            [this](bool on) { settings::setShortcutsBarVisible(m_c, on); });
    barRow->addWidget(m_shortcutsBar);
    v->addLayout(barRow);

    // One slot serves the three holders, since showValues() refreshes every control whichever
    // value changed.
    connect(&c.read(state::themeModeProvider), &state::HolderBase::changed, this,
            &AppearanceCard::showValues);
    connect(&c.read(state::fontScaleProvider), &state::HolderBase::changed, this,
            &AppearanceCard::showValues);
    connect(&c.read(state::shortcutsBarVisibilityProvider), &state::HolderBase::changed, this,
            &AppearanceCard::showValues);
    showValues();
}

// Copies the preferences into the controls without setting off their handlers. Runs once at
// construction and again after each holder change.
void AppearanceCard::showValues() {
    const int segment = themeSegment(shownThemeMode(m_c.read(state::themeModeProvider).value()));
    // button() returns null for an id outside the group; the checked segment then stays as it was.
    if (QAbstractButton* b = m_modes->button(segment)) b->setChecked(true);
    const QSignalBlocker block(m_fontSize);
    // Goes the handler's way backwards, from scale to value to index. findData() gives -1 for a
    // value that is not in the list, which leaves the box with no selection.
    m_fontSize->setCurrentIndex(m_fontSize->findData(
        settings::fontSizeValueFor(m_c.read(state::fontScaleProvider).value())));
    // Without this, setChecked() would send the value just read straight back through
    // setShortcutsBarVisible().
    const QSignalBlocker blockBar(m_shortcutsBar);
    m_shortcutsBar->setChecked(m_c.read(state::shortcutsBarVisibilityProvider).value());
}

} // namespace penmark::editing
