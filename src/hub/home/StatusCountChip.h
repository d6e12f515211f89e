#pragma once

#include "data/records/WritingStatus.h"

#include <QWidget>

namespace penmark::hub {

// One status of "Books by Status": a pill framed in the status's colour with
// its dot, its label and the count in a tinted badge. Painted, since the
// colours are the status's own.
class StatusCountChip : public QWidget {
    Q_OBJECT
public:
    StatusCountChip(WritingStatus status, const QString& label, qint64 count, QWidget* parent = nullptr);
    WritingStatus status() const { return m_status; }
    QString label() const { return m_label; }
    qint64 count() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont labelFont() const;
    QFont countFont() const;
    WritingStatus m_status;
    QString m_label;
    qint64 m_count;
};

} // namespace penmark::hub
