#pragma once

#include "app/import/ImportUi.h"

#include <QObject>
#include <QPointer>
#include <memory>

// The import flows' screens in the running program: the scanning dialog, the
// two questions, the short messages and "Review Import", a full-window page
// over the main window.
namespace penmark::import {

class ImportReviewScreen;
class ScanProgressDialog;

class QtImportUi : public QObject, public ImportUi {
    Q_OBJECT
public:
    explicit QtImportUi(state::Container& container, QObject* parent = nullptr);
    ~QtImportUi() override;

    // The context the review's start action runs the import with.
    void setContext(ImportContext* context) { m_ctx = context; }

    void beginFlow(QWidget* screen, std::function<bool()> isMounted) override;
    bool isMounted() override;
    void openScanProgress(const QString& title, bool withCounters) override;
    void updateScanProgress(int found, std::optional<int> total) override;
    void closeScanProgress() override;
    QFuture<bool> confirmReorganize() override;
    QFuture<bool> confirmLargeImport(int count) override;
    QFuture<void> openImportReview(const QStringList& paths, const ImportFunction& onImport) override;

    // What tests look at.
    ImportReviewScreen* review() const;
    ScanProgressDialog* scanDialog() const { return m_scan.get(); }

private:
    // The window the flow's screens open over.
    QWidget* window() const;

    state::Container& m_container;
    ImportContext* m_ctx = nullptr;
    QPointer<QWidget> m_screen;
    std::function<bool()> m_isMounted;
    std::unique_ptr<ScanProgressDialog> m_scan;
    QPointer<ImportReviewScreen> m_review;
};

} // namespace penmark::import
