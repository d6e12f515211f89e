#pragma once

#include "data/records/WritingStatus.h"

#include <QComboBox>

// The status chip of a book's details: "Status..." (no status, stored as
// empty) and the seven writing statuses, each with its colour dot. The
// closed field draws the chosen status in its colour on a box tinted with
// it; without a handler (view mode) it is disabled and only shows.
namespace penmark::editing {

class StatusDropdown : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 140;

    explicit StatusDropdown(QWidget* parent = nullptr);

    void setStatus(ContentStatus status);
    ContentStatus status() const;
    // The labels of the entries, in order (tests).
    QStringList entryLabels() const;

signals:
    // A choice of the writer (never a setStatus); "Status..." gives empty.
    void statusChosen(ContentStatus status);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace penmark::editing
