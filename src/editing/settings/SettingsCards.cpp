/*
 * Builds the settings page's simpler cards and the parts that other cards share. Each function
 * creates its widgets under the given parent and returns the outermost one; the titled cards start
 * from makeSettingsCard() and fill the column it hands out. What a click does is passed in as a
 * function, which may be empty. The look is asked for through dynamic properties such as textStyle
 * and surface, plain strings that the compiler does not check.
 */
#include "editing/settings/SettingsCards.h"

#include "app/settings/SettingsActions.h"
#include "editing/settings/SettingsIcons.h"
#include "editing/settings/SettingsRules.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/CardFrame.h"
#include "ui/widgets/ClickableSurface.h"
#include "ui/widgets/FlowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace penmark::editing {

using namespace ui;

// Hands the card's layout out through column, so that callers append below the heading; column may
// be null. With an empty title there is no heading and the accessible name is empty too.
QWidget* makeSettingsCard(const QString& title, QVBoxLayout** column, QWidget* parent) {
    auto* card = new CardFrame(parent);
    card->setAccessibleName(title);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(12);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, card);
        heading->setObjectName(QStringLiteral("card_title"));
        heading->setProperty("textStyle", QStringLiteral("titleMedium"));
        heading->setProperty("textWeight", QStringLiteral("semibold"));
        v->addWidget(heading);
    }
    if (column) *column = v;
    return card;
}

// Passes the title through settingsSectionTitle() first, so callers give it in its ordinary
// spelling.
QLabel* makeSettingsSectionHeader(const QString& title, QWidget* parent) {
    auto* l = new QLabel(settingsSectionTitle(title), parent);
    l->setObjectName(QStringLiteral("settings_section_header"));
    l->setProperty("textStyle", QStringLiteral("labelLarge"));
    l->setProperty("textWeight", QStringLiteral("bold"));
    l->setProperty("textRole", colorRoleName(ColorRole::primary));
    QFont f = l->font();
    // Absolute spacing adds 1.5 pixels between letters whatever the font size; percentage spacing
    // would grow with it.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    l->setFont(f);
    // The margins belong to the label, so the 12 pixels above it come along in whatever layout it
    // is put.
    l->setContentsMargins(4, 12, 0, 0);
    return l;
}

// Leaves the object name and the click to the caller, as AppearanceCard and makeFooterCard() show.
QPushButton* makeIconTextButton(const QString& text, char32_t icon, QWidget* parent) {
    auto* b = new TextButton(text, parent);
    icons::setIcon(b, icon, 18, ColorRole::primary);
    return b;
}

namespace {

// Wrapping is on, so the label's height depends on the width it is given. The style is the name of
// a textStyle value.
QLabel* mutedText(const QString& text, QWidget* parent, const char* style = "bodyMedium") {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setProperty("textStyle", QString::fromLatin1(style));
    l->setProperty("textRole", colorRoleName(ColorRole::muted));
    return l;
}

// An entry of the legal card: icon, title over subtitle, chevron.
QWidget* legalEntry(const QString& title, const QString& subtitle, char32_t icon,
                    std::function<void()> open, QWidget* parent) {
    // The entire row is one button. Plain text labels ignore mouse presses and Qt passes these on
    // to the parent, so a click on the title or subtitle counts as a click on the entry.
    auto* entry = new ClickableSurface(parent);
    entry->setAccessibleName(title);
    entry->setText(title);
    entry->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(16);
    row->addWidget(new icons::IconLabel(icon, 24, ColorRole::onSurfaceVariant, entry));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* t = new QLabel(title, entry);
    t->setProperty("textStyle", QStringLiteral("bodyLarge"));
    texts->addWidget(t);
    texts->addWidget(mutedText(subtitle, entry, "bodySmall"));
    // The texts take all the spare width, which pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(new icons::IconLabel(glyphs::kChevron, 24, ColorRole::onSurfaceVariant, entry));
    // The connection keeps its own copy of the function. Calling an empty std::function throws, so
    // it is tested first and the click then does nothing.
    QObject::connect(entry, &QAbstractButton::clicked, entry, [open] {
        if (open) open();
    });
    return entry;
}

} // namespace

QWidget* makeAboutCard(QWidget* parent) {
    QVBoxLayout* v = nullptr;
    QWidget* card = makeSettingsCard(QStringLiteral("About Penmark"), &v, parent);
    // makeSettingsCard() sets no object name of its own, so each titled card sets one after the
    // call.
    card->setObjectName(QStringLiteral("about_card"));
    v->addWidget(mutedText(
        QStringLiteral("Penmark is a streamlined writing companion designed to help organize, "
                       "manage, and refine your creative projects."),
        card));
    auto* box = new QFrame(card);
    box->setProperty("surface", QStringLiteral("tinted"));
    box->setProperty("tone", QStringLiteral("info"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new icons::IconLabel(glyphs::kInfo, 18, ColorRole::info, box));
    auto* version = new QLabel(settings::aboutVersionText(), box);
    version->setObjectName(QStringLiteral("about_version"));
    version->setProperty("textWeight", QStringLiteral("medium"));
    version->setProperty("textRole", colorRoleName(ColorRole::muted));
    // Lets the user select the version with the mouse and copy it.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(version, 1);
    v->addWidget(box);
    return card;
}

// Both callbacks run directly on the click. The card asks for no confirmation before a reset, so
// the callback has to bring its own, as runResetFlow() does.
QWidget* makeStorageCard(std::function<void()> openFolder, std::function<void()> reset,
                         QWidget* parent) {
    QVBoxLayout* v = nullptr;
    QWidget* card = makeSettingsCard(QStringLiteral("Storage & Files"), &v, parent);
    card->setObjectName(QStringLiteral("storage_card"));
    auto* buttons = new QWidget(card);
    auto* flow = new FlowLayout(buttons, 8, 8);
    auto* open = new QPushButton(QStringLiteral("Open settings folder"), buttons);
    open->setObjectName(QStringLiteral("open_settings_folder"));
    open->setProperty("variant", QStringLiteral("outlined"));
    auto* resetButton = new QPushButton(QStringLiteral("Reset settings"), buttons);
    resetButton->setObjectName(QStringLiteral("reset_settings"));
    resetButton->setProperty("variant", QStringLiteral("tonal"));
    flow->addWidget(open);
    flow->addWidget(resetButton);
    // The card is the context object of both connections: they end with it, and with them the
    // copies of the callbacks.
    QObject::connect(open, &QPushButton::clicked, card, [openFolder] {
        if (openFolder) openFolder();
    });
    QObject::connect(resetButton, &QPushButton::clicked, card, [reset] {
        if (reset) reset();
    });
    v->addWidget(buttons);
    return card;
}

// Takes both functions by value and moves each into its entry, so neither can be used again
// further down.
QWidget* makeLegalCard(std::function<void()> openPrivacy, std::function<void()> openLicensing,
                       QWidget* parent) {
    QVBoxLayout* v = nullptr;
    QWidget* card = makeSettingsCard(QStringLiteral("Legal"), &v, parent);
    card->setObjectName(QStringLiteral("legal_card"));
    // Replaces the 12 set by makeSettingsCard(), because the entries have margins of 8 above and
    // below. An entry's content thus ends 8 + 4 = 12 pixels before the divider.
    v->setSpacing(4);
    QWidget* privacy = legalEntry(QStringLiteral("Privacy Policy"),
                                  QStringLiteral("GDPR & CCPA compliance information"),
                                  glyphs::kPrivacy, std::move(openPrivacy), card);
    privacy->setObjectName(QStringLiteral("legal_privacy"));
    v->addWidget(privacy);
    auto* divider = new QFrame(card);
    divider->setProperty("surface", QStringLiteral("divider"));
    // A fixed height keeps the layout from giving the line any spare room.
    divider->setFixedHeight(1);
    v->addWidget(divider);
    QWidget* licensing = legalEntry(QStringLiteral("Licensing & Terms"),
                                    QStringLiteral("View software license and legal information"),
                                    glyphs::kLicence, std::move(openLicensing), card);
    licensing->setObjectName(QStringLiteral("legal_licensing"));
    v->addWidget(licensing);
    return card;
}

// Starts from a plain frame, not from makeSettingsCard(), as it is a single tinted row without a
// heading. websiteText is just the button's caption; where the click leads is up to openWebsite.
QWidget* makeFooterCard(const QString& copyright, const QString& websiteText,
                        std::function<void()> openWebsite, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("footer_card"));
    card->setProperty("surface", QStringLiteral("tinted"));
    card->setProperty("tone", colorRoleName(ColorRole::gold));
    card->setProperty("corners", QStringLiteral("large"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 12, 12, 12);
    row->setSpacing(12);
    auto* line = new QLabel(copyright, card);
    line->setObjectName(QStringLiteral("footer_copyright"));
    line->setWordWrap(true);
    line->setProperty("textStyle", QStringLiteral("bodySmall"));
    line->setProperty("textRole", colorRoleName(ColorRole::muted));
    row->addWidget(line, 1);
    QPushButton* site = makeIconTextButton(websiteText, glyphs::kWebsite, card);
    site->setObjectName(QStringLiteral("footer_website"));
    QObject::connect(site, &QPushButton::clicked, card, [openWebsite] {
        if (openWebsite) openWebsite();
    });
    row->addWidget(site, 0, Qt::AlignVCenter);
    return card;
}

} // namespace penmark::editing
