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
    explicit ElevationShadow(QWidget* surface) : QGraphicsDropShadowEffect(surface) {
        connect(&ThemeManager::instance(), &ThemeManager::changed, this,
                [this] { setColor(currentTheme().shadowColor); });
    }
    void setElevation(int elevation) {
        setBlurRadius(2.0 * elevation + 2.0);
        setOffset(0, elevation <= 2 ? 1.0 : elevation / 2.0);
        setColor(currentTheme().shadowColor);
    }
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
