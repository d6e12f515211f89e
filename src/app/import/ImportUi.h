#pragma once

#include "data/records/ResultRecords.h"
#include "ui/SnackBarSink.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the import flows need of the screens: the notices, the scanning
// dialog, the questions and the review screen. The shell supplies the real
// ones; tests answer them.
namespace penmark {

class AppDatabase;
class FilePicker;
namespace state {
class Container;
}

// A stage text, a whole-number percentage and its maximum (always 100).
using ImportProgress = std::function<void(const QString& text, int value, int maximum)>;
// The import function the review hands its plan to. It returns at once; its
// future ends when the import is over and fails with what broke it.
using ImportFunction =
    std::function<QFuture<void>(const ImportSummaryResult& plan, const ImportProgress& progress)>;

class ImportUi {
public:
    virtual ~ImportUi() = default;
    // Whether the screen that started the flow is still shown.
    virtual bool isMounted() = 0;
    // A transient notice at the bottom of the window (4 seconds); the one on
    // show is hidden first.
    virtual void showNotice(const QString& text) { ui::showSnackBar(text); }
    // The non-dismissible scanning dialog: title only, or with counters.
    virtual void openScanProgress(const QString& title, bool withCounters) = 0;
    virtual void updateScanProgress(int found, std::optional<int> total) = 0;
    virtual void closeScanProgress() = 0;
    // "No new files": true only for "Reorganize".
    virtual bool confirmReorganize() = 0;
    // "Large Import Detected": true only for "Yes, Continue".
    virtual bool confirmLargeImport(int count) = 0;
    // Opens the import review with the candidates and returns at once; the
    // future ends when the review has closed. Its start action runs
    // startImport with the import function.
    virtual QFuture<void> openImportReview(const QStringList& paths, const ImportFunction& onImport) = 0;
};

// The review screen's side of its start action.
class ImportDialogControl {
public:
    virtual ~ImportDialogControl() = default;
    virtual bool isShown() = 0;
    virtual void setImporting(bool importing) = 0;
    virtual void setProgress(const QString& status, int value, int maximum) = 0;
    virtual void close() = 0;
};

// Everything a flow works with. It outlives the flows started with it: they
// go on in later turns of the event loop.
struct ImportContext {
    state::Container& container;
    ImportUi& ui;
    FilePicker& picker;
    // The hub's reload after an import (its quiet load, bindContentHub);
    // its future's failures are the flow's to log.
    std::function<QFuture<void>()> reloadHub;
    // The full-text rebuild after a documents import, under its lock (the
    // index maintainer's when none is given).
    std::function<void(AppDatabase&)> rebuildFullTextIndex;
    // Files the existing books of a session's folder into sections named
    // after their folders; gives the number moved.
    std::function<QFuture<int>(const ImportSession&)> reorganizeByPathCategories;
};

// The library's quiet period after an import: the views and the stall watch
// read its end.
void markRecentImport();
std::optional<QDateTime> recentImportUntil();

} // namespace penmark
