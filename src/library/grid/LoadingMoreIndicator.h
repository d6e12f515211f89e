#pragma once

#include <QWidget>

class QLabel;

// A row under a list that is growing: a 24 px spinning ring in the accent
// colour, 12 px, and the message in the theme's note style (13 px, weight
// 500, scaled) in the subdued text colour, with 24 px above and below.
namespace penmark::grid {

class LoadingMoreIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingMoreIndicator(const QString& message, QWidget* parent = nullptr);
    QString message() const;

private:
    QLabel* m_label;
};

} // namespace penmark::grid
