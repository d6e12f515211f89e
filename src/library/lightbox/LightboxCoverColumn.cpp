/*
 * Lays out a 2:3 cover with a strip of document buttons right beneath it and passes their clicks
 * on as signals, without opening or choosing anything itself. setInputs decides which buttons are
 * shown and then places the cover again, since the height of the strip limits the size of the
 * cover. setOpening is a separate switch, to be turned on and off by the caller around the opening
 * of a document; it swaps the icon of the open button for a spinner.
 */
#include "library/lightbox/LightboxCoverColumn.h"

#include "library/lightbox/CoverDropArea.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/Spinner.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::lightbox {

namespace {
constexpr char32_t kOpenGlyph = 0xE89E;   // open in new
constexpr char32_t kFileGlyph = 0xE226;   // attach file
constexpr char32_t kFolderGlyph = 0xE2C8; // folder open
constexpr int kOpenIconSize = 18;
} // namespace

LightboxCoverColumn::LightboxCoverColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lightbox_cover_column"));
    m_cover = new CoverDropArea(this);
    connect(m_cover, &CoverDropArea::chooseCover, this, &LightboxCoverColumn::chooseCover);
    connect(m_cover, &CoverDropArea::coverDropped, this, &LightboxCoverColumn::coverDropped);

    m_buttons = new QWidget(this);
    auto* column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    m_open = new ui::FilledButton(QStringLiteral("Open"), m_buttons);
    m_open->setObjectName(QStringLiteral("open_document"));
    ui::icons::setIcon(m_open, kOpenGlyph, kOpenIconSize, ui::ColorRole::onPrimary);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (!m_opening) emit openDocument();
    });
    column->addWidget(m_open);
    // As a child of the button the spinner moves along with it, and being transparent to the mouse
    // it leaves hover and clicks to the button.
    m_spinner = new ui::Spinner(kOpenIconSize, m_open);
    m_spinner->setObjectName(QStringLiteral("open_document_spinner"));
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
    m_document = new QPushButton(m_buttons);
    m_document->setObjectName(QStringLiteral("choose_document"));
    m_document->setProperty("variant", QStringLiteral("outlined"));
    ui::icons::setIcon(m_document, kFileGlyph, 18, ui::ColorRole::primary);
    connect(m_document, &QPushButton::clicked, this, &LightboxCoverColumn::chooseDocument);
    column->addWidget(m_document);
    m_location = new ui::TextButton(QStringLiteral("Show file location"), m_buttons);
    m_location->setObjectName(QStringLiteral("show_file_location"));
    QFont underlined = m_location->font();
    underlined.setUnderline(true);
    m_location->setFont(underlined);
    ui::icons::setIcon(m_location, kFolderGlyph, 16, ui::ColorRole::primary);
    connect(m_location, &QPushButton::clicked, this, &LightboxCoverColumn::showLocation);
    column->addWidget(m_location, 0, Qt::AlignHCenter);
}

void LightboxCoverColumn::setInputs(bool editing, const ContentItem& item, const std::optional<QString>& cover) {
    // A path of nothing but spaces counts as no document: the open and location buttons go, and in
    // edit mode the text offers to link a file instead of changing it.
    const bool hasDocument = !item.docPath.trimmed().isEmpty();
    m_cover->setEditing(editing);
    m_cover->setCover(cover, item.id);
    m_open->setVisible(hasDocument);
    m_document->setVisible(editing);
    m_document->setText(hasDocument ? QStringLiteral("Change Document File") : QStringLiteral("Link Document File"));
    m_location->setVisible(hasDocument);
    // Must come after the visibility changes: hidden buttons do not count in the strip's size
    // hint, so the room for the cover may have changed without any resize.
    placeCover();
}

void LightboxCoverColumn::setOpening(bool opening) {
    if (m_opening == opening) return;
    m_opening = opening;
    // Disabling stops further clicks; the handler's own test of the flag covers the same case a
    // second time.
    m_open->setEnabled(!opening);
    // The icon stays, unseen, so the label does not move.
    ui::icons::setIcon(m_open, kOpenGlyph, kOpenIconSize, ui::ColorRole::onPrimary,
                       opening ? 0.0 : 1.0);
    placeSpinner();
    m_spinner->setVisible(opening);
}

// Where the button draws its icon: before its label, the two centred.
void LightboxCoverColumn::placeSpinner() {
    // The sum mirrors icon, 4 px gap and label. With a label 40 wide, the content is 18 + 4 + 40 =
    // 62, so in a button 200 wide the spinner starts at x = 69. A button narrower than its content
    // gives 0 rather than a negative x.
    const int label = m_open->fontMetrics().horizontalAdvance(m_open->text());
    const int content = kOpenIconSize + 4 + label;
    m_spinner->move(std::max(0, (m_open->width() - content) / 2),
                    (m_open->height() - kOpenIconSize) / 2);
}

void LightboxCoverColumn::resizeEvent(QResizeEvent*) {
    placeCover();
    // After placeCover, because that sets the size of the strip the button lies in, and the
    // spinner's place is worked out from the button's size.
    placeSpinner();
}

void LightboxCoverColumn::placeCover() {
    const int buttonsH = m_buttons->sizeHint().height();
    m_buttons->setGeometry(0, height() - buttonsH, width(), buttonsH);
    // 2:3, as large as the width and the height left above the buttons allow.
    const int free = std::max(0, height() - buttonsH);
    // Starts from the full width and falls back to the height when that is too tall. At 300 by 600
    // with a strip of 120, 480 is free and the cover is 300 by 450. At 300 by 500 only 380 is
    // free, so it becomes 253 by 380, centred at x = 23.
    int w = width();
    int h = w * 3 / 2;
    if (h > free) {
        h = free;
        w = h * 2 / 3;
    }
    m_cover->setGeometry((width() - w) / 2, 0, w, h);
    // The strip follows the cover's lower edge instead of staying at the bottom, so spare height
    // ends up below the buttons.
    m_buttons->move(0, h);
}

} // namespace penmark::lightbox
