/*
 * Runs one animation per sliding card and reports its offset changes through moved. slide()
 * creates or restarts the animation, whose value goes from 0 to 1 and shrinks the starting offset.
 * An entry leaves m_moving through finish() at the natural end or through stop() when cut short,
 * and a card without an entry has offset zero.
 */
#include "library/grid/CardMotions.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace penmark::grid {

CardMotions::CardMotions(QObject* parent) : QObject(parent) {}

CardMotions::~CardMotions() {
    // The animations are children of this object, but they go here while m_moving still exists;
    // QObject would delete them only after the hash is gone.
    for (const Motion& m : std::as_const(m_moving)) delete m.animation;
}

QPointF CardMotions::offset(const QString& id) const {
    const auto it = m_moving.constFind(id);
    return it == m_moving.constEnd() ? QPointF() : it->now;
}

void CardMotions::slide(const QString& id, const QPointF& from) {
    auto it = m_moving.find(id);
    const QPointF before = it == m_moving.end() ? QPointF() : it->now;
    // Less than half a pixel away is at its place.
    if (qAbs(from.x()) < 0.5 && qAbs(from.y()) < 0.5) {
        stop(id);
        return;
    }
    if (it == m_moving.end()) {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(kCardMoveMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& value) {
            const auto m = m_moving.find(id);
            if (m == m_moving.end()) return;
            const QPointF was = m->now;
            // From (100, 0), an eased value of 0.75 gives (25, 0).
            m->now = m->from * (1.0 - value.toDouble());
            if (m->now != was) emit moved(id, was, m->now);
        });
        connect(animation, &QVariantAnimation::finished, this, [this, id] { finish(id); });
        it = m_moving.insert(id, Motion{from, from, animation});
    } else {
        it->animation->stop();
        it->from = from;
        it->now = from;
    }
    // now already equals from, so a first value of 0 emits nothing in the lambda and the jump is
    // announced once, below.
    it->animation->start();
    emit moved(id, before, from);
}

void CardMotions::finish(const QString& id) {
    const auto it = m_moving.find(id);
    if (it == m_moving.end()) return;
    const QPointF was = it->now;
    // Called from the animation's own signal: it goes once that is over.
    it->animation->deleteLater();
    m_moving.erase(it);
    // A run that reached value 1 has already announced offset zero, so nothing is sent twice.
    if (!was.isNull()) emit moved(id, was, QPointF());
}

void CardMotions::stop(const QString& id) {
    const auto it = m_moving.find(id);
    if (it == m_moving.end()) return;
    const QPointF was = it->now;
    QVariantAnimation* animation = it->animation;
    // Entry and connections go before the animation stops, so neither lambda acts on this card
    // again.
    m_moving.erase(it);
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    if (!was.isNull()) emit moved(id, was, QPointF());
}

} // namespace penmark::grid
