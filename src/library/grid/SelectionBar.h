#pragma once

#include "library/grid/SelectionHolder.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;

// The floating bar of selection mode: how many books (or sections) are
// selected and what can be done with them. A view owns one bar, bound to its
// SelectionHolder; the window shows at most one bar at a time.
namespace penmark::grid {

// What the panel shows at a redraw.
struct SelectionBarContent {
    QString label;
    QString toggleAllLabel;
    std::function<void()> onToggleAll;
    std::function<void()> onMove;
    std::function<void()> onChangeStatus; // none: no "Change Status"
    std::function<void()> onDelete;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};

// The look: a raised panel (radius 12, the surface colour) near the bottom
// of the window, nearly as wide as it, with the label in weight 600, then
// the toggle-all button, "Move", "Change Status" (only with that action),
// "Delete" in the theme's destructive red, "Confirm" and "Cancel" in the
// secondary text colour.
class SelectionBarPanel : public QFrame {
    Q_OBJECT
public:
    explicit SelectionBarPanel(QWidget* parent = nullptr);
    // As wide as the window lets it be.
    QSize sizeHint() const override;
    void setContent(const SelectionBarContent& content);
    const SelectionBarContent& content() const { return m_content; }

    QString label() const;
    // The buttons in their order, by their texts.
    QStringList buttonTexts() const;
    QPushButton* button(const QString& text) const;

private:
    SelectionBarContent m_content;
    QLabel* m_label;
    QPushButton* m_toggleAll;
    QPushButton* m_move;
    QPushButton* m_status;
    QPushButton* m_delete;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

class SelectionBar : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onMove;
        std::function<void()> onDelete;
        std::function<void()> onChangeStatus; // none for sections
    };

    // contextOf gives the view whose window hosts the bar (none once the
    // view is gone); selectableCount the items select all would take; noun
    // "book" or "section".
    SelectionBar(SelectionHolder* holder, std::function<QWidget*()> contextOf, std::function<int()> selectableCount,
                 Actions actions, QString noun = QStringLiteral("book"), QObject* parent = nullptr);
    // Takes the bar away.
    ~SelectionBar() override;

    void show();
    void hide();
    void refresh();
    bool isShown() const { return m_panel != nullptr; }
    SelectionBarPanel* panel() const { return m_panel; }

    // The content a redraw gives the panel.
    SelectionBarContent buildContent() const;

    // The bar shown now in any view.
    static SelectionBar* active();

private:
    QPointer<SelectionHolder> m_holder;
    std::function<QWidget*()> m_contextOf;
    std::function<int()> m_selectableCount;
    Actions m_actions;
    QString m_noun;
    QPointer<SelectionBarPanel> m_panel;
};

} // namespace penmark::grid
