#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The strip above the hub's views while books whose document files are gone
// were found: the message and "Keep", "Update Location" and "Remove".
namespace penmark::hub {

// "Detected 2 missing document files. Update location or remove?" (the
// plural only from 2).
QString missingFilesMessage(qint64 count);

class MissingFilesBanner : public QWidget {
    Q_OBJECT
public:
    explicit MissingFilesBanner(QWidget* parent = nullptr);
    void setCount(qint64 count);
    QString message() const { return m_message->text(); }
    QPushButton* keepButton() const { return m_keep; }
    QPushButton* updateLocationButton() const { return m_update; }
    QPushButton* removeButton() const { return m_remove; }

signals:
    void keepRequested();
    void updateLocationRequested();
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_keep;
    QPushButton* m_update;
    QPushButton* m_remove;
};

} // namespace penmark::hub
