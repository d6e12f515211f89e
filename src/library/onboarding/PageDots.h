#pragma once

#include <QWidget>

namespace penmark::library {

// One dot per step, 8 high with round ends and 4 of space on each side; the
// current one 32 wide in the accent colour, the others 8 wide in the text
// colour at 30 %.
class PageDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDot = 8;
    static constexpr int kWide = 32;
    static constexpr int kSpace = 4;

    explicit PageDots(int count, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const { return m_current; }
    // The dot of an index, in this widget.
    QRectF dotRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_current = 0;
};

} // namespace penmark::library
