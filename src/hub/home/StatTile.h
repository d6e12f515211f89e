#pragma once

#include "ui/Theme.h"

#include <QFrame>

class QLabel;

namespace penmark::hub {

// One figure of the library statistics: its icon in an accent colour, the
// value in bold and the label below, centred, in a framed box.
class StatTile : public QFrame {
    Q_OBJECT
public:
    // accent: the scheme colour of the icon, read again when the theme changes.
    StatTile(char32_t icon, const QString& label, QColor ui::ColorScheme::* accent, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const;
    QString label() const;

private:
    QLabel* m_value;
    QLabel* m_label;
};

} // namespace penmark::hub
