#pragma once

#include "data/records/ResultRecords.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

// The small panels of the Book Hub: the figure of a card, the overlay shown
// while content is organised, the empty-hub notice, a tip line and the sort
// and filter button.
namespace penmark::ui {
class EmptyState;
class Spinner;
}

namespace penmark::hub {

// ------------------------------------------------------------ figure cell

// A small label (the figureLabel style at 70 % opacity) above a value (the
// figureValue style; compact: figureValueSmall in the primary colour), at
// most two lines; the sizes follow the font scale.
struct FigureText {
    QString label;
    QString value;
    bool compact = false;
};
void paintFigureCell(QPainter& p, const QRectF& area, const FigureText& figure, const QFont& base);

class FigureCell : public QWidget {
    Q_OBJECT
public:
    explicit FigureCell(const FigureText& figure = {}, QWidget* parent = nullptr);
    void setFigure(const FigureText& figure);
    const FigureText& figure() const { return m_figure; }
    QSize sizeHint() const override { return {96, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FigureText m_figure;
};

// ---------------------------------------------------------- loading rows

// A large spinner over the surface colour at 85 %: the message ("Organizing
// content..." when it is empty) and "Please wait". It covers its parent.
class OrganizingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit OrganizingOverlay(QWidget* covered);
    void setMessage(const QString& message);
    QString shownMessage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double blockTop() const;
    // Centred above the message, at the block's top.
    void placeSpinner();
    QPointer<QWidget> m_covered;
    QString m_message;
    ui::Spinner* m_spinner;
};

// "No content yet" in a narrow bordered box.
class ContentHubEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kIcon = 0xE2C7;
    explicit ContentHubEmptyState(QWidget* parent = nullptr);
    ui::EmptyState* state() const { return m_state; }

private:
    ui::EmptyState* m_state;
};

// An icon in the primary colour beside a text that wraps.
class TipLine : public QWidget {
    Q_OBJECT
public:
    TipLine(char32_t icon, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* m_text;
};

// ------------------------------------------------------- sort and filter

// Whether any filter is set: tags, statuses or a word-count bound. The sort
// and its direction do not count.
bool filtersActive(const SortFilterState& s);

// The button that opens the sort and filter panel below itself. With
// filters offered (in a section): "Sort and Filter", its icon telling
// whether a filter is active; otherwise "Sort". The panel is made by the
// factory on each opening and lives in a pop-up at least 400 wide (200
// without filters), as wide as the panel asks up to the window's width, and
// at most 500 high; a panel wider than the window scrolls sideways.
class SortFilterButton : public QToolButton {
    Q_OBJECT
public:
    using PanelFactory = std::function<QWidget*(QWidget* parent, const SortFilterState& state,
                                                const std::function<void(const SortFilterState&)>& onChange,
                                                const QSet<QString>& tags, bool filtersOffered)>;

    explicit SortFilterButton(QWidget* parent = nullptr);
    void setState(const SortFilterState& state, bool filtersOffered);
    void setTags(const QSet<QString>& tags) { m_tags = tags; }
    void setPanelFactory(PanelFactory factory) { m_factory = std::move(factory); }
    bool hasPanel() const { return bool(m_factory); }
    char32_t iconCodePoint() const { return m_icon; }
    bool filtersOffered() const { return m_filters; }
    // The pop-up while it is open.
    QWidget* popup() const { return m_popup; }

    static constexpr char32_t kFilterIcon = 0xF068;
    static constexpr char32_t kFilterActiveIcon = 0xE27A;
    static constexpr char32_t kSortIcon = 0xE5D2;

signals:
    void stateChanged(const penmark::SortFilterState& state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void openPanel();
    void fitPopup();

    SortFilterState m_state;
    bool m_filters = false;
    QSet<QString> m_tags;
    PanelFactory m_factory;
    QPointer<QWidget> m_popup;
    QPointer<QWidget> m_panel;
    char32_t m_icon = kSortIcon;
};

} // namespace penmark::hub
