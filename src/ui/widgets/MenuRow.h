#pragma once

#include "ui/Theme.h"
#include "ui/widgets/ClickableSurface.h"
#include "ui/widgets/Repolish.h"

class QLabel;

namespace penmark::ui {

namespace icons {
class IconLabel;
}

// One clickable row of a pop-up that stays open while the writer works in
// it (the view options, the sort and filter panel): an icon, a text and,
// where wanted, a mark at the far end. Its text names what a click does or
// what it chooses; an emphasised row is drawn in the primary colour and in
// weight 600.
class MenuRow : public ClickableSurface {
    Q_OBJECT
public:
    explicit MenuRow(char32_t icon, const QString& text, QWidget* parent = nullptr);

    void setGlyph(char32_t icon);
    void setText(const QString& text);
    QString text() const;
    // The mark after the text (0: none).
    void setTrailing(char32_t icon);
    char32_t trailing() const { return m_trailingGlyph; }
    void setEmphasis(bool on);
    bool emphasis() const { return m_emphasis; }
    // Icon and text in the error colour, as a destructive entry is.
    void setDestructive(bool on);

    icons::IconLabel* icon() const { return m_icon; }
    QLabel* label() const { return m_label; }

private:
    void restyle();
    icons::IconLabel* m_icon;
    QLabel* m_label;
    icons::IconLabel* m_trailing;
    char32_t m_glyph;
    char32_t m_trailingGlyph = 0;
    bool m_emphasis = false;
    bool m_destructive = false;
};

} // namespace penmark::ui
