#pragma once

#include "ui/widgets/ClickableSurface.h"

class QHBoxLayout;
class QLabel;

namespace penmark::ui {

// A compact entry of a list in a dialog or a sheet: an optional leading
// widget (an icon, a colour dot, a radio mark), a gap of 16 and the title.
// A ClickableSurface, so the keyboard reaches it and clicked() tells of a
// choice; the title is its accessible name.
class ListEntry : public ClickableSurface {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    explicit ListEntry(const QString& title, QWidget* leading = nullptr, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return m_title; }
    QWidget* leading() const { return m_leading; }
    // The title in a colour role of the theme ("destructive" for a delete).
    void setTextRole(const QString& role);
    // The space before the leading widget and after the title (12 in a
    // dialog's list; a sheet's entries take kSheetEntryIndent).
    void setIndent(int indent);

private:
    QHBoxLayout* m_row;
    QWidget* m_leading;
    QLabel* m_title;
};

// A filled circle in a fixed colour (a status' colour), painted.
class ColourDot : public QWidget {
    Q_OBJECT
public:
    explicit ColourDot(const QColor& colour, int diameter = 12, QWidget* parent = nullptr);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace penmark::ui
