#include "ui/widgets/Elevation.h"

#include "ui/ThemeManager.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace penmark::ui {

namespace {

constexpr const char* kElevationProperty = "penmarkElevation";

// A shadow that grows softer and falls further as the surface rises.
class ElevationShadow : public QGraphicsDropShadowEffect {
public:
    explicit ElevationShadow(QWidget* surface) : QGraphicsDropShadowEffect(surface), m_surface(surface) {
        connect(&ThemeManager::instance(), &ThemeManager::changed, this,
                [this] { setColor(currentTheme().shadowColor); });
    }
    // A surface deleted while on show has only its own rectangle repainted;
    // the rest of its shadow would stay on screen until something else
    // painted there. Its shadow, a child, goes first while the surface is
    // still whole, and has all of its area repainted: through the window,
    // since the surface's parent may be the one being deleted, and a window
    // is hidden before it is deleted.
    ~ElevationShadow() override {
        QWidget* window = m_surface->window();
        if (window == m_surface || !m_surface->isVisible()) return;
        const QRect area = boundingRectFor(QRectF(m_surface->rect())).toAlignedRect();
        window->update(area.translated(m_surface->mapTo(window, QPoint(0, 0))));
    }
    void setElevation(int elevation) {
        setBlurRadius(2.0 * elevation + 2.0);
        setOffset(0, elevation <= 2 ? 1.0 : elevation / 2.0);
        setColor(currentTheme().shadowColor);
    }

private:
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
