#include "editing/bookeditor/SummaryBrowser.h"

namespace penmark::editing {

SummaryBrowser::SummaryBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("summary_view"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setProperty("textStyle", QStringLiteral("bodyMedium"));
    connect(this, &QTextBrowser::anchorClicked, this, &SummaryBrowser::linkActivated);
}

void SummaryBrowser::setSummary(const QString& markdown) { setMarkdown(markdown); }

QVariant SummaryBrowser::loadResource(int, const QUrl&) {
    ++m_requests;
    return {};
}

} // namespace penmark::editing
