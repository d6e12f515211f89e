#pragma once

#include <QWidget>

namespace penmark::hub {

// "Library Stats" over a box with a turning ring, until the hub has loaded.
class LibraryStatsPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 200;
    explicit LibraryStatsPlaceholder(QWidget* parent = nullptr);
};

} // namespace penmark::hub
