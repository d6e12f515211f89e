/*
 * Shows a spinner with one line of text and rewrites that line as counts arrive. The constructor
 * presents the dialog, update changes the text, and close or the destructor takes it down. The
 * label is held by a QPointer, so calls after its deletion do nothing.
 */
#include "import/scan/ScanProgressDialog.h"

#include "import/common/Presenting.h"
#include "ui/widgets/Spinner.h"
#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>

namespace penmark::import {

QString scanProgressText(const QString& label, std::optional<int> found, std::optional<int> total) {
    if (!found) return label + QStringLiteral("...");
    if (!total) return label + ' ' + QString::number(*found) + QStringLiteral(" files...");
    return label + ' ' + QString::number(*found) + QStringLiteral(" / ") + QString::number(*total);
}

// With counters from the start, label serves both forms and counterLabel is ignored.
ScanProgressDialog::ScanProgressDialog(QWidget* context, const QString& label, bool withCounters,
                                       const QString& counterLabel)
    : m_label(label), m_counterLabel(withCounters ? label : counterLabel) {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("scan_progress"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new ui::Spinner(24, content));
    m_text = new QLabel(content);
    m_text->setObjectName(QStringLiteral("scan_progress_text"));
    m_text->setProperty("textStyle", QStringLiteral("bodyLarge"));
    row->addWidget(m_text, 1);
    // A count of 0 without a total opens as "Scanning 0 files..."; no count gives the label and
    // dots.
    m_text->setText(scanProgressText(label, withCounters ? std::optional<int>(0) : std::nullopt, std::nullopt));
    m_surface = present(context, {QString(), content, {}, false, false, false}, {});
}

ScanProgressDialog::~ScanProgressDialog() { close(); }

void ScanProgressDialog::update(int found, std::optional<int> total) {
    if (m_text) m_text->setText(scanProgressText(m_counterLabel, found, total));
}

void ScanProgressDialog::close() {
    if (m_text) closePresented(m_text);
    // Cleared at once, so isOpen turns false without waiting for the widget's deletion.
    m_surface = nullptr;
}

QString ScanProgressDialog::text() const { return m_text ? m_text->text() : QString(); }

} // namespace penmark::import
