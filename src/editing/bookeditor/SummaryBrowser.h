#pragma once

#include <QTextBrowser>

// A book's summary drawn from Markdown. It loads nothing: no image or other
// resource, local or remote, is fetched for what the summary names; a link
// is only reported, for the owner to open or refuse.
namespace penmark::editing {

class SummaryBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SummaryBrowser(QWidget* parent = nullptr);
    void setSummary(const QString& markdown);
    QVariant loadResource(int type, const QUrl& name) override;
    // Counts the resources the document asked for (tests).
    int resourceRequests() const { return m_requests; }

signals:
    void linkActivated(const QUrl& link);

private:
    int m_requests = 0;
};

} // namespace penmark::editing
