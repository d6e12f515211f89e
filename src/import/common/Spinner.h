#pragma once

#include <QTimer>
#include <QWidget>

// An indeterminate circular progress indicator in the accent colour.
namespace penmark::import {

class Spinner : public QWidget {
public:
    explicit Spinner(int size = 24, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }

private:
    int m_size;
    int m_angle = 0;
    QTimer m_timer;
};

} // namespace penmark::import
