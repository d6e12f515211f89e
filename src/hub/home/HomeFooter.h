#pragma once

#include <QWidget>

namespace penmark::hub {

// The dashboard's closing line: "Made with" a heart "for writers.".
class HomeFooter : public QWidget {
    Q_OBJECT
public:
    explicit HomeFooter(QWidget* parent = nullptr);
    // The line as read, with the heart as "love".
    QString text() const;
};

} // namespace penmark::hub
