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
// text exactly; the light neutral grey for any other text.
QColor statusDotColour(const QString& key);

// What the dialog starts on: the stored status when it is one of the seven
// keys, "empty" otherwise (none, "active" and the like).
QString sectionStatusKeyFor(const std::optional<QString>& stored);

// The content: "Status", and a bordered row of the dot and the drop-down of
// the seven statuses.
class SectionStatusChoice : public QWidget {
    Q_OBJECT
public:
    explicit SectionStatusChoice(const QString& startKey, QWidget* parent = nullptr);
    QString chosenKey() const { return m_key; }
    QColor dotColour() const { return statusDotColour(m_key); }
    QComboBox* choices() const { return m_choices; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_key;
    QComboBox* m_choices;
    QWidget* m_dot;
};

using StatusAnswer = std::function<void(const std::optional<QString>& key)>;

// Shows the dialog, without waiting; done hears the chosen key on "Save"
// (also when it is the starting key), none on "Cancel" or dismissal.
void askSectionStatus(QWidget* context, const QString& startKey, StatusAnswer done);

using AskSectionStatus = std::function<void(QWidget* context, const QString& startKey, StatusAnswer done)>;

// The section status flow: while the screen is shown, asks with the stored
// status as the start and, when the screen is still shown, writes the
// answer (even the same key again). A failed write is told on the screen.
void changeSectionStatusFlow(QWidget* screen, ContentHubNotifier& hub, const QString& sectionId,
                             const std::optional<QString>& stored, const AskSectionStatus& ask = askSectionStatus);

} // namespace penmark::hub
