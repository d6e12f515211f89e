/*
 * Shows and edits the card size for one kind of card, without keeping a copy of the size. Moving
 * the slider or clicking the reset button calls a state function, and the holder's changed signal
 * then runs refresh(), which rewrites the label and the slider. The constructor makes these
 * connections first and then calls refresh() once for the starting value.
 */
#include "hub/viewoptions/CardSizeControl.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::hub {

namespace {
constexpr char32_t kResetIcon = 0xE5D5;   // refresh
constexpr char32_t kSmallIcon = 0xE8F0;   // view_comfy
constexpr char32_t kLargeIcon = 0xE8F3;   // view_module
} // namespace

CardSizeControl::CardSizeControl(state::Container& c, state::CardKind kind, QWidget* parent)
    : QWidget(parent), m_c(c), m_kind(kind) {
    setObjectName(kind == state::CardKind::book ? QStringLiteral("book_card_size")
                                                : QStringLiteral("section_card_size"));
    setMinimumWidth(400);
    setMaximumWidth(500);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);

    auto* top = new QHBoxLayout();
    auto* title = new QLabel(state::cardSizeTitle(kind), this);
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    top->addWidget(title, 1);
    m_reset = new QToolButton(this);
    m_reset->setObjectName(QStringLiteral("card_size_reset"));
    m_reset->setAutoRaise(true);
    m_reset->setToolTip(state::kResetToDefault);
    m_reset->setAccessibleName(state::kResetToDefault);
    ui::icons::setIcon(m_reset, kResetIcon, 18, ui::ColorRole::onSurfaceVariant);
    top->addWidget(m_reset);
    column->addLayout(top);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(8);
    middle->addWidget(new ui::icons::IconLabel(kSmallIcon, 18, ui::ColorRole::onSurfaceVariant, this));
    m_slider = new QSlider(Qt::Horizontal, this);
    // Slider positions are indices into the allowed sizes, so five sizes would give the range 0 to
    // 4.
    m_slider->setRange(0, int(state::allowedCardSizes(kind).size()) - 1);
    // Qt's default page step is 10, which would jump over sizes in a short list.
    m_slider->setPageStep(1);
    m_slider->setAccessibleName(state::cardSizeTitle(kind));
    middle->addWidget(m_slider, 1);
    middle->addWidget(new ui::icons::IconLabel(kLargeIcon, 18, ui::ColorRole::onSurfaceVariant, this));
    column->addLayout(middle);

    m_size = new QLabel(this);
    m_size->setAlignment(Qt::AlignHCenter);
    m_size->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(m_size);

    connect(m_slider, &QSlider::valueChanged, this,
            [this](int index) { state::setCardSizeFromSlider(m_c, m_kind, index); });
    connect(m_reset, &QToolButton::clicked, this, [this] { state::resetCardSize(m_c, m_kind); });
    // Changes made elsewhere arrive here too, so two controls for the same kind stay in step.
    connect(&state::cardSizeHolder(c, kind), &state::HolderBase::changed, this, &CardSizeControl::refresh);
    refresh();
}

void CardSizeControl::refresh() {
    const double size = state::cardSizeHolder(m_c, m_kind).value();
    m_size->setText(state::cardSizeLabel(size));
    // Without the blocker, setValue() could emit valueChanged, and the slider's handler would
    // write the allowed size at that index over a stored size that is not in the list.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(state::cardSizeSliderIndex(m_kind, size));
}

} // namespace penmark::hub
