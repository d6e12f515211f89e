#pragma once

#include "ui/Theme.h"
#include "ui/widgets/ClickableSurface.h"

#include <QString>

class QLabel;

namespace penmark::ui {

// A card that starts one action: an icon, a title and a one-line
// description in a framed box; the whole box is the click area. Given a
// width it keeps it, else it grows with the row it stands in. Read aloud as
// "<title>: <description>".
class QuickActionCard : public ClickableSurface {
    Q_OBJECT
public:
    static constexpr int kIconSize = 36;

    // Sizes and the description's style: a tile of a row of actions, or a
    // roomier card standing alone.
    struct Look {
        int iconSize = kIconSize;
        int padding = 16;
        int iconGap = 12;
        int titleGap = 8;
        const char* descriptionStyle = "bodySmall";
        ColorRole descriptionRole = ColorRole::muted;
    };
    static Look tileLook() { return {}; }
    static Look roomyLook() { return {32, 21, 8, 8, "bodyMedium", ColorRole::onSurfaceVariant}; }

    QuickActionCard(char32_t icon, const QString& title, const QString& description, QWidget* parent = nullptr);
    QuickActionCard(char32_t icon, const QString& title, const QString& description, const Look& look,
                    QWidget* parent = nullptr);

    // A fixed width, or none (<= 0) to follow the layout.
    void setTileWidth(int width);
    QString title() const;
    QString description() const;
    char32_t icon() const { return m_icon; }

private:
    char32_t m_icon;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace penmark::ui
