#pragma once

#include "ui/Theme.h"

#include <QFrame>

class QLabel;

namespace penmark::hub {

// One figure of the library statistics: its icon in an accent colour, the
// value in bold and the label below, centred, in a framed box. Its side
// padding gives way in a narrow row, so the value and each word of the label
// stay whole.
class StatTile : public QFrame {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kMinSidePadding = 4;

    // accent: the scheme colour of the icon, read again when the theme changes.
    StatTile(char32_t icon, const QString& label, QColor ui::ColorScheme::* accent, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const;
    QString label() const;
    // The narrowest width that shows the value and the label's longest word
    // whole, at the smallest side padding.
    int tightWidth() const;
    // Narrows the side padding to what the width leaves, 16 at most.
    void fitPadding();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentWidth() const;

    QLabel* m_value;
    QLabel* m_label;
};

} // namespace penmark::hub
