#pragma once

#include <QList>
#include <QWidget>

namespace penmark::ui {

class FlowLayout;

// A row of chips (tags, file types) that wraps onto further lines when the
// width runs out. The chips are the screen's own buttons; the row only
// places them.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    explicit ChipRow(QWidget* parent = nullptr, int hSpacing = 8, int vSpacing = 8);

    // The chip becomes a child of the row and takes the next place.
    void addChip(QWidget* chip);
    QList<QWidget*> chips() const;
    int count() const;
    // Removes and deletes every chip.
    void clear();
    FlowLayout* flow() const { return m_flow; }

private:
    FlowLayout* m_flow;
};

} // namespace penmark::ui
