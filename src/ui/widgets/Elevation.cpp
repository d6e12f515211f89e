#include "ui/widgets/Elevation.h"

#include "ui/ThemeManager.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace penmark::ui {

namespace {

constexpr const char* kElevationProperty = "penmarkElevation";

// A shadow that grows softer and falls further as the surface rises.
//
// The shadow reaches past the surface, but a surface that is hidden or
// deleted only has its own rectangle repainted: what lies under the rest of
// the shadow would stay on screen until something else paints there. So the
// shadow has its whole area repainted as the surface goes, or as it goes
// itself while the surface is on show.
class ElevationShadow : public QGraphicsDropShadowEffect {
public:
    explicit ElevationShadow(QWidget* surface) : QGraphicsDropShadowEffect(surface), m_surface(surface) {
        connect(&ThemeManager::instance(), &ThemeManager::changed, this,
                [this] { setColor(currentTheme().shadowColor); });
        surface->installEventFilter(this);
    }
    // Runs while the surface is still whole: the shadow is its child.
    ~ElevationShadow() override {
        if (m_surface->isVisible()) repaintShadowArea();
    }
    void setElevation(int elevation) {
        setBlurRadius(2.0 * elevation + 2.0);
        setOffset(0, elevation <= 2 ? 1.0 : elevation / 2.0);
        setColor(currentTheme().shadowColor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_surface && event->type() == QEvent::Hide) repaintShadowArea();
        return QGraphicsDropShadowEffect::eventFilter(watched, event);
    }

private:
    // Through the window, never the surface's parent: the parent may be the
    // one being deleted, and the window is hidden before its deletion.
    void repaintShadowArea() {
        QWidget* window = m_surface->window();
        if (window == m_surface || !window->isVisible()) return;
        const QRect area = boundingRectFor(QRectF(m_surface->rect())).toAlignedRect();
        window->update(area.translated(m_surface->mapTo(window, QPoint(0, 0))));
    }

    QWidget* m_surface;
};

} // namespace

void setElevation(QWidget* surface, int elevation) {
    if (!surface) return;
    surface->setProperty(kElevationProperty, elevation);
    auto* shadow = dynamic_cast<ElevationShadow*>(surface->graphicsEffect());
    if (elevation <= 0) {
        if (shadow) surface->setGraphicsEffect(nullptr);
        return;
    }
    if (!shadow) {
        shadow = new ElevationShadow(surface);
        surface->setGraphicsEffect(shadow);
    }
    shadow->setElevation(elevation);
}

int elevationOf(const QWidget* surface) {
    return surface ? surface->property(kElevationProperty).toInt() : 0;
}

} // namespace penmark::ui
