/*
 * Puts the import flows' questions and pages on screen and hands the answers back as futures. A
 * flow first calls beginFlow(), which sets the screen that window() and isMounted() work from; the
 * dialogs and the review then open over that window. The review's handlers need the context given
 * by setContext() and do nothing until it is there. Widgets that may vanish during a flow are held
 * through QPointer and tested before use.
 */
#include "import/QtImportUi.h"

#include "app/import/FilePicker.h"
#include "app/import/ImportEntryPoints.h"
#include "app/shell/FullWindowPages.h"
#include "app/state/Providers.h"
#include "import/review/ImportReviewScreen.h"
#include "import/review/ImportReviewState.h"
#include "import/review/ReviewQuestions.h"
#include "import/scan/ScanProgressDialog.h"

#include <QApplication>
#include <QPromise>

namespace penmark::import {

namespace {

// The review's side of the start action: it follows the screen while it is
// open, and does nothing once the screen is gone.
class ReviewControl : public ImportDialogControl {
public:
    explicit ReviewControl(ImportReviewScreen* screen) : m_screen(screen) {}
    bool isShown() override { return m_screen && m_screen->isOpen(); }
    void setImporting(bool importing) override {
        if (isShown()) m_screen->state()->setImporting(importing);
    }
    void setProgress(const QString& status, int value, int maximum) override {
        if (isShown()) m_screen->state()->setProgress(status, value, maximum);
    }
    void close() override {
        if (isShown()) m_screen->closeScreen();
    }

private:
    // The start action shares ownership of this object and may still hold it after the screen is
    // deleted; the pointer is null by then and the calls above do nothing.
    QPointer<ImportReviewScreen> m_screen;
};

// Turns a question that answers through a callback into a future. The promise is shared because
// std::function needs a copyable callable and QPromise can only be moved; the callback keeps it
// alive until the answer comes.
QFuture<bool> answered(const std::function<void(std::function<void(bool)>)>& ask) {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    ask([promise](bool yes) {
        promise->addResult(yes);
        promise->finish();
    });
    return promise->future();
}

const QStringList& coverExtensions() {
    static const QStringList e = {"jpg", "jpeg", "png", "webp", "avif", "heif", "heic"};
    return e;
}

} // namespace

QtImportUi::QtImportUi(state::Container& container, QObject* parent) : QObject(parent), m_container(container) {}

QtImportUi::~QtImportUi() {
    // m_review turns null when the screen is deleted, so only a page that still exists is popped.
    if (m_review) shell::popFullWindowPage(m_review);
}

ImportReviewScreen* QtImportUi::review() const { return m_review; }

void QtImportUi::beginFlow(QWidget* screen, std::function<bool()> isMounted) {
    m_screen = screen;
    m_isMounted = std::move(isMounted);
}

bool QtImportUi::isMounted() {
    // The flow's own test decides when one was given; the screen's visibility is the fallback.
    if (m_isMounted) return m_isMounted();
    return m_screen && m_screen->isVisible();
}

// Tries the flow's screen, then the active window, then a visible top-level widget named app_root.
// The result is null when none of them is found, so callers have to pass that on.
QWidget* QtImportUi::window() const {
    if (m_screen) return m_screen->window();
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("app_root")) return w;
    return nullptr;
}

void QtImportUi::openScanProgress(const QString& title, bool withCounters) {
    // The old dialog goes before the new one is built; assigning over it would keep both alive for
    // a moment.
    closeScanProgress();
    // Without counters the line stays the label: the folder import's dialog
    // reads "Scanning folder..." however far the scan has come.
    m_scan = std::make_unique<ScanProgressDialog>(window(), title, withCounters);
}

void QtImportUi::updateScanProgress(int found, std::optional<int> total) {
    if (m_scan) m_scan->update(found, total);
}

void QtImportUi::closeScanProgress() { m_scan.reset(); }

QFuture<bool> QtImportUi::confirmReorganize() {
    QPointer<QWidget> over = window();
    return answered([over](std::function<void(bool)> done) { askReorganize(over, std::move(done)); });
}

QFuture<bool> QtImportUi::confirmLargeImport(int count) {
    // Over the review when it is open: the question is its own.
    QPointer<QWidget> over = m_review ? static_cast<QWidget*>(m_review) : window();
    return answered([over, count](std::function<void(bool)> done) { askLargeImport(over, count, std::move(done)); });
}

// The future carries no value and ends when the review goes away, not when an import is done. If
// the page cannot be pushed, it comes back already finished and m_review is left as it was.
QFuture<void> QtImportUi::openImportReview(const QStringList& paths, const ImportFunction& onImport) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QWidget* over = window();
    auto* screen = new ImportReviewScreen(paths);
    if (!shell::pushFullWindowPage(over, screen)) {
        promise->finish();
        return promise->future();
    }
    m_review = screen;
    auto control = std::make_shared<ReviewControl>(screen);
    // The screen can outlive this object, so its handlers hold it guarded. They read m_ctx when
    // they run, not now, which lets the context be set later.
    QPointer<QtImportUi> self(this);
    screen->onStart = [self, control, onImport](const ImportSummaryResult& plan) {
        if (self && self->m_ctx) startImport(*self->m_ctx, control, plan, onImport);
    };
    screen->pickCover = [self]() -> std::optional<QString> {
        if (!self || !self->m_ctx) return std::nullopt;
        return pickSingleFile(self->m_ctx->picker, QStringLiteral("Select Cover Image"), coverExtensions());
    };
    connect(screen, &ImportReviewScreen::closed, screen, [screen, promise] {
        shell::popFullWindowPage(screen);
        promise->finish();
    });
    // A screen that goes without closing (the window closed) ends the wait too.
    connect(screen, &QObject::destroyed, [promise] {
        if (!promise->future().isFinished()) promise->finish();
    });
    return promise->future();
}

} // namespace penmark::import
