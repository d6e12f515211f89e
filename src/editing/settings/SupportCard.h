#pragma once

#include <QWidget>

class QBoxLayout;
class QFrame;
class QPushButton;

namespace penmark::editing {

// "Data & Disclaimer" beside "Support": two columns from a width of 700,
// one below it (without the web site button). Its buttons leave as
// signals.
class SupportCard : public QWidget {
    Q_OBJECT
public:
    SupportCard(const QString& email, const QString& websiteText, QWidget* parent = nullptr);

    bool hasTwoColumns() const { return m_twoColumns; }
    QString email() const { return m_email; }

signals:
    void copyEmailRequested(const QString& email);
    void websiteRequested();
    void viewLogsRequested();
    void checkForUpdatesRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    QString m_email;
    bool m_twoColumns = true;
    QBoxLayout* m_columns;
    QFrame* m_divider;
    QPushButton* m_website;
};

} // namespace penmark::editing
