#pragma once

#include <QColor>
#include <QWidget>

namespace penmark::import {

// The round dot beside the details panel's status, in the status's colour.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(QWidget* parent = nullptr);
    void setColor(const QColor& c);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

} // namespace penmark::import
