#pragma once

#include <QFrame>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace penmark::ui {

namespace icons {
class IconLabel;
}

// A search box: a pill 40 high with a magnifier, a borderless one-line
// field taking the free width and, where the caller wants one, a clear
// button shown only while there is text. Callers put their own controls
// before the magnifier or after the field.
class SearchField : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr char32_t kSearchIcon = 0xE567;
    static constexpr char32_t kClearIcon = 0xE168;

    explicit SearchField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    // The hint shows only where the field can show it whole: a stub of it
    // ("Add ano…") tells nothing and reads as a fault.
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return m_hint; }
    bool hintShown() const;
    // Off by default.
    void setClearButtonEnabled(bool enabled);
    QToolButton* clearButton() const { return m_clear; }

    void addLeadingWidget(QWidget* widget);
    void addTrailingWidget(QWidget* widget);

signals:
    void textChanged(const QString& text);
    // Enter in the field, with the text as typed.
    void submitted(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshClear();
    void refreshHint();
    QHBoxLayout* m_row;
    icons::IconLabel* m_icon;
    QLineEdit* m_edit;
    QToolButton* m_clear;
    bool m_clearEnabled = false;
    QString m_hint;
};

} // namespace penmark::ui
