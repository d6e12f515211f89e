#pragma once

#include <QLabel>

namespace penmark::ui {

// One line of text cut with "…" where it does not fit its width. Only a cut
// text carries a tooltip, and that tooltip is the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The whole text; text() gives it back whole as well.
    void setText(const QString& text);
    // The text as drawn now.
    QString shownText() const { return m_shown; }
    bool isElided() const { return m_shown != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    QString m_shown;
};

} // namespace penmark::ui
