#include "library/lightbox/LightboxCoverColumn.h"

#include "library/lightbox/CoverDropArea.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::lightbox {

namespace {
constexpr char32_t kOpenGlyph = 0xE89E;   // open in new
constexpr char32_t kFileGlyph = 0xE226;   // attach file
constexpr char32_t kFolderGlyph = 0xE2C8; // folder open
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
    ui::icons::setIcon(m_open, kOpenGlyph, 18, ui::ColorRole::onPrimary);
    connect(m_open, &QPushButton::clicked, this, &LightboxCoverColumn::openDocument);
    column->addWidget(m_open);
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
    const bool hasDocument = !item.docPath.trimmed().isEmpty();
    m_cover->setEditing(editing);
    m_cover->setCover(cover, item.id);
    m_open->setVisible(hasDocument);
    m_document->setVisible(editing);
    m_document->setText(hasDocument ? QStringLiteral("Change Document File") : QStringLiteral("Link Document File"));
    m_location->setVisible(hasDocument);
    placeCover();
}

void LightboxCoverColumn::resizeEvent(QResizeEvent*) { placeCover(); }

void LightboxCoverColumn::placeCover() {
    const int buttonsH = m_buttons->sizeHint().height();
    m_buttons->setGeometry(0, height() - buttonsH, width(), buttonsH);
    // 2:3, as large as the width and the height left above the buttons allow.
    const int free = std::max(0, height() - buttonsH);
    int w = width();
    int h = w * 3 / 2;
    if (h > free) {
        h = free;
        w = h * 2 / 3;
    }
    m_cover->setGeometry((width() - w) / 2, 0, w, h);
    m_buttons->move(0, h);
}

} // namespace penmark::lightbox
