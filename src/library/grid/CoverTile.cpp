/*
 * Builds the cover tile and the widgets of the book details around it. The tile asks CoverPictures
 * for a picture at paint time and repaints when one is announced for its id; while it is being
 * resized it stretches the last picture instead of asking for new sizes. The framed thumbnail lays
 * a gradient over such a tile, and the header and the shortcut tile pass their clicks on to
 * callbacks given by the host. Long titles and addresses go through a label that wraps its full
 * text anew whenever its width or font changes.
 */
#include "library/grid/CoverTile.h"

#include "library/grid/ContentCardDelegate.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/Elevation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::grid {

namespace {

constexpr char32_t kEditGlyph = 0xE3C9;
constexpr char32_t kCloseGlyph = 0xE5CD;
constexpr char32_t kDeleteGlyph = 0xE872;

QToolButton* iconButton(char32_t glyph, const QString& tooltip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    ui::icons::setIcon(b, glyph, 24, ui::ColorRole::onSurfaceVariant);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The gradient over a cover: transparent at the top to black at 5 %.
class CoverGradient : public QWidget {
public:
    using QWidget::QWidget;
    double radius = 12;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        const QColor scrim = QColor::fromRgba(ui::FixedColors::scrim);
        g.setColorAt(0, ui::withOpacity(scrim, 0));
        // 13 of 255 is an opacity of about 0.051, the 5 % at the lower edge.
        g.setColorAt(1, ui::withOpacity(scrim, 13 / 255.0));
        QPainterPath path;
        path.addRoundedRect(rect(), radius, radius);
        p.fillPath(path, g);
    }
};

// A label that shows its text in at most two lines, the second cut with an
// ellipsis.
class TwoLineLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The uncut text. The label's own text() already holds line breaks and perhaps an ellipsis, so
    // wrapping that again after the label widens could not bring the lost words back. Whoever sets
    // this must call refit.
    QString full;
    void refit() {
        // A label not laid out yet may have no width; 1 is the least passed on, and the next
        // resize wraps again.
        const QStringList lines = wrappedLines(full, font(), std::max(1, width()), 2);
        setText(lines.join('\n'));
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        refit();
    }
    // The sheet's font arrives with the polish and with every change of
    // font scale.
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) refit();
    }
};

} // namespace

// ------------------------------------------------------------------ cover tile

CoverTile::CoverTile(QWidget* parent, CoverPictures* pictures)
    : QWidget(parent), m_pictures(pictures ? pictures : &CoverPictures::shared()) {
    setObjectName(QStringLiteral("coverTile"));
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, qOverload<>(&QWidget::update));
    // The signal carries only the id, so tiles of other books ignore it.
    connect(m_pictures, &CoverPictures::pictureChanged, this, [this](const QString& id) {
        if (id == m_id) update();
    });
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    // By the time this repaint runs the timer is no longer active, so paintEvent takes the exact
    // size and asks for it.
    connect(&m_settle, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

// Names the cover and its corner radius but deliberately not the size: a picture made for another
// size must still match, so it can be drawn stretched during a resize, while the picture of
// another book must not.
QString CoverTile::pictureKey() const {
    return m_id + QChar('\n') + m_path.value_or(QString()) + QChar('\n') +
           QString::number(m_radius);
}

void CoverTile::resizeEvent(QResizeEvent*) {
    // Starting a running timer begins its time again, so steps of a resize that follow one another
    // within 150 ms keep the size unsettled.
    m_settle.start();
}

void CoverTile::setCover(const std::optional<QString>& coverPath, const QString& contentId) {
    m_path = coverPath;
    m_id = contentId;
    // The last picture is not cleared here. If the id or path differs its key no longer matches
    // and the placeholder is drawn; for the same cover it stays on screen until a new one arrives.
    update();
}

void CoverTile::setPlaceholder(const QColor& color, int iconSize) {
    m_color = color;
    m_iconSize = iconSize;
    update();
}

void CoverTile::setCornerRadius(double radius) {
    m_radius = radius;
    update();
}

bool CoverTile::showsPicture() const {
    if (!hasCover() || !m_pictures) return false;
    const qreal dpr = devicePixelRatioF();
    // More than a query: a picture that is not here is asked for by this call, at the exact
    // current size even while a resize is under way.
    return bool(m_pictures->picture(m_id, *m_path, size() * dpr, m_radius * dpr));
}

void CoverTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = devicePixelRatioF();
    m_paintedPicture = false;
    if (hasCover() && m_pictures) {
        const QString key = pictureKey();
        // Pictures are made in device pixels: a tile of 100 x 150 at a ratio of 2 asks for 200 x
        // 300, and a radius of 12 becomes 24.
        const QSize exact = size() * dpr;
        // While the size moves the size first asked for stands.
        if (!m_settle.isActive() || m_asked.isEmpty() || m_askedKey != key) {
            m_asked = exact;
            m_askedKey = key;
        }
        if (const std::optional<QImage> picture =
                m_pictures->picture(m_id, *m_path, m_asked, m_radius * dpr)) {
            // Replaced only when a picture came, so the previous one remains to be drawn while the
            // new size is being made.
            m_shown = *picture;
            m_shownKey = key;
        }
        if (!m_shown.isNull() && m_shownKey == key) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Drawn into the whole rect whatever size it was made for, so in mid-resize it is
            // stretched. The rounded corners are already in its pixels and no clip is needed.
            p.drawImage(QRectF(rect()), m_shown);
            m_paintedPicture = true;
            return;
        }
    }
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // Unlike a finished picture, the placeholder has no corners of its own, so they are cut here.
    p.setClipPath(clip);
    ContentCardDelegate::paintPlaceholder(&p, QRectF(rect()),
                                          m_color.isValid() ? m_color : ui::currentTheme().colors.primary, m_iconSize);
    p.restore();
}

// ------------------------------------------------------------ cover thumbnail

BookCoverThumbnail::BookCoverThumbnail(QWidget* parent, CoverPictures* pictures) : QWidget(parent) {
    setObjectName(QStringLiteral("bookCoverThumbnail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tile = new CoverTile(this, pictures);
    m_tile->setCornerRadius(12);
    layout->addWidget(m_tile);
    ui::setElevation(this, 3);
    auto* gradient = new CoverGradient(m_tile);
    // Clicks on the cover must reach the tile beneath, not stop at the gradient.
    gradient->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_gradient = gradient;
    m_gradient->hide();
    // The gradient lies in no layout, so this filter gives it the tile's rect at each resize. It
    // is a child of the tile and goes with it, and returns false so that the tile still handles
    // the event itself.
    struct Fit : QObject {
        QWidget* tile;
        QWidget* over;
        Fit(QWidget* t, QWidget* o) : QObject(t), tile(t), over(o) { tile->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) over->setGeometry(tile->rect());
            return false;
        }
    };
    new Fit(m_tile, m_gradient);
}

void BookCoverThumbnail::setCover(const std::optional<QString>& coverPath, const QString& contentId) {
    m_tile->setCover(coverPath, contentId);
    m_gradient->setGeometry(m_tile->rect());
    m_gradient->setVisible(m_tile->hasCover());
}

// isHidden and not isVisible, so the answer also holds while the window around it has not been
// shown.
bool BookCoverThumbnail::showsGradient() const { return !m_gradient->isHidden(); }

// ------------------------------------------------------------ details header

BookDetailsHeader::BookDetailsHeader(Handlers handlers, QWidget* parent)
    : QWidget(parent), m_handlers(std::move(handlers)) {
    setObjectName(QStringLiteral("bookDetailsHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* title = new TwoLineLabel(this);
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setProperty("textWeight", QStringLiteral("bold"));
    // The width comes from the row and not from the text. Otherwise the wrapped text would
    // influence the width it is wrapped to, and a long title could push the buttons out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title = title;
    row->addWidget(m_title, 1, Qt::AlignVCenter);

    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("Title"));
    m_field->setAccessibleName(QStringLiteral("Title"));
    // Title and field have the same stretch; since setEditing shows one of them at a time, they
    // take the same place in the row.
    row->addWidget(m_field, 1, Qt::AlignVCenter);

    m_edit = iconButton(kEditGlyph, QStringLiteral("Edit details"), this);
    m_cancel = new ui::TextButton(QStringLiteral("Cancel"), this);
    m_save = new ui::FilledButton(QStringLiteral("Save"), this);
    m_close = iconButton(kCloseGlyph, QStringLiteral("Close"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_edit, m_cancel, m_save, m_close})
        row->addWidget(w, 0, Qt::AlignVCenter);

    // A handler may be left empty; its button then does nothing.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    connect(m_edit, &QToolButton::clicked, this, [this, call] { call(m_handlers.onEdit); });
    connect(m_cancel, &QPushButton::clicked, this, [this, call] { call(m_handlers.onCancel); });
    connect(m_save, &QPushButton::clicked, this, [this, call] { call(m_handlers.onSave); });
    connect(m_close, &QToolButton::clicked, this, [this, call] { call(m_handlers.onClose); });
    // Has to come last, as it shows and hides widgets made above.
    setEditing(false);
}

// Switches visibility only. The field is not filled with the title here, nor is its text read
// back; the host does that through titleField. "Close" stays in both modes.
void BookDetailsHeader::setEditing(bool editing) {
    m_editing = editing;
    m_title->setVisible(!editing);
    m_edit->setVisible(!editing);
    m_field->setVisible(editing);
    m_cancel->setVisible(editing);
    m_save->setVisible(editing);
}

void BookDetailsHeader::setTitle(const QString& title) {
    // The member is a plain QLabel because TwoLineLabel is known only in this file; the
    // constructor always puts a TwoLineLabel there, which makes the cast valid.
    auto* label = static_cast<TwoLineLabel*>(m_title);
    label->full = title;
    // Gives the whole title when the two lines had to cut it.
    label->setToolTip(title);
    label->refit();
}

// ------------------------------------------------------------ shortcut tile

ShortcutListTile::ShortcutListTile(const ShortcutItem& item, std::function<void()> onEdit,
                                   std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), m_item(item) {
    setObjectName(QStringLiteral("shortcut_") + item.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(16);
    row->addWidget(new ui::icons::IconLabel(char32_t(item.icon.codePoint), 24, ui::ColorRole::onSurfaceVariant, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = new QLabel(item.label, this);
    label->setProperty("textStyle", QStringLiteral("bodyLarge"));
    texts->addWidget(label);
    auto* url = new TwoLineLabel(this);
    url->full = item.url;
    url->setProperty("textStyle", QStringLiteral("bodyMedium"));
    url->setProperty("textRole", QStringLiteral("secondary"));
    url->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A first wrap at the width before layout; the resize that the layout brings corrects it.
    url->refit();
    m_url = url;
    texts->addWidget(m_url);
    row->addLayout(texts, 1);
    m_edit = iconButton(kEditGlyph, QStringLiteral("Edit"), this);
    m_delete = iconButton(kDeleteGlyph, QStringLiteral("Delete"), this);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    connect(m_edit, &QToolButton::clicked, this, [f = std::move(onEdit)] {
        if (f) f();
    });
    connect(m_delete, &QToolButton::clicked, this, [f = std::move(onDelete)] {
        if (f) f();
    });
}

} // namespace penmark::grid
