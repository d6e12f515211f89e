#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace penmark {
class ContentHubNotifier;
}

// "Change Section Status": a section's writing status picked from the seven.
namespace penmark::hub {

// The dot beside the choice: the colour of the status whose key equals the
// text exactly; grey (#BDBDBD) for any other text.
QColor statusDotColour(const QString& key);

// What the dialog starts on: the stored status when it is one of the seven
// keys, "empty" otherwise (none, "active" and the like).
QString sectionStatusKeyFor(const std::optional<QString>& stored);

// The content: "Status", and a bordered row of the dot and the drop-down;
// "Cancel" and "Save" below.
class SectionStatusDialog : public QWidget {
    Q_OBJECT
public:
    explicit SectionStatusDialog(const QString& startKey, QWidget* parent = nullptr);
    QString chosenKey() const { return m_key; }
    QColor dotColour() const { return statusDotColour(m_key); }
    QComboBox* choices() const { return m_choices; }

signals:
    // The chosen key on "Save", none on "Cancel".
    void answered(std::optional<QString> key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_key;
    QComboBox* m_choices;
    QWidget* m_dot;
};

// Shows the dialog and gives the chosen key, none when cancelled or
// dismissed.
std::optional<QString> askSectionStatus(QWidget* context, const QString& startKey);

// The section status flow: while the screen is shown, asks with the stored
// status as the start and writes the answer (even the same key again).
// A failed write is told on the screen.
void changeSectionStatusFlow(QWidget* screen, ContentHubNotifier& hub, const QString& sectionId,
                             const std::optional<QString>& stored,
                             const std::function<std::optional<QString>(QWidget*, const QString&)>& ask =
                                 askSectionStatus);

} // namespace penmark::hub
