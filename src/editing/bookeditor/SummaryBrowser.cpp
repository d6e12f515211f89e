#include "editing/bookeditor/SummaryBrowser.h"

namespace penmark::editing {

SummaryBrowser::SummaryBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("summary_view"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    // The box around it is the panel's; the field look would draw a second.
    setProperty("variant", QStringLiteral("bare"));
    setProperty("textStyle", QStringLiteral("bodyMedium"));
    connect(this, &QTextBrowser::anchorClicked, this, &SummaryBrowser::linkActivated);
}

void SummaryBrowser::setSummary(const QString& markdown) { setMarkdown(markdown); }

QVariant SummaryBrowser::loadResource(int, const QUrl&) {
    ++m_requests;
    return {};
}

} // namespace penmark::editing
