#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>

class QVariantAnimation;

// How the cards of the grid move while one is dragged: the others make room
// where the dragged one would land, and every card that changes place slides
// there instead of jumping.
namespace penmark::grid {

inline constexpr int kCardMoveMs = 200;

// The order the cards take while a drag hovers: the dragged row lifted out
// and put back at the index it would have after a drop there. Rows are the
// model's; slots are the places of the layout, in the same numbering.
struct DragReflow {
    int from = -1; // the dragged row; -1: the model's own order
    int to = -1;   // where it would land

    bool active() const { return from >= 0 && to >= 0 && from != to; }
    int slotOf(int row) const {
        if (!active()) return row;
        if (row == from) return to;
        if (from < to && row > from && row <= to) return row - 1;
        if (to < from && row >= to && row < from) return row + 1;
        return row;
    }
    int rowAt(int slot) const {
        if (!active()) return slot;
        if (slot == to) return from;
        if (from < to && slot >= from && slot < to) return slot + 1;
        if (to < from && slot > to && slot <= from) return slot - 1;
        return slot;
    }
    bool operator==(const DragReflow& o) const {
        return active() == o.active() && (!active() || (from == o.from && to == o.to));
    }
};

// The cards that are on their way, by book id: each is drawn at an offset
// from where it belongs that shrinks to nothing over 200 ms, easing out. One
// animated value per moving card; a card at rest has no entry.
class CardMotions : public QObject {
    Q_OBJECT
public:
    explicit CardMotions(QObject* parent = nullptr);
    ~CardMotions() override;

    // How far from its place the card is drawn now.
    QPointF offset(const QString& id) const;
    // The card is drawn `from` away from its place and slides home from
    // there; a card already moving starts again from where it is drawn.
    void slide(const QString& id, const QPointF& from);
    // The card is drawn at its place at once.
    void stop(const QString& id);

    bool isEmpty() const { return m_moving.isEmpty(); }
    QList<QString> ids() const { return m_moving.keys(); }

signals:
    // The card was drawn at `before` and is now drawn at `after`.
    void moved(const QString& id, const QPointF& before, const QPointF& after);

private:
    struct Motion {
        QPointF from;
        QPointF now;
        QVariantAnimation* animation = nullptr;
    };
    void finish(const QString& id);

    QHash<QString, Motion> m_moving;
};

} // namespace penmark::grid
