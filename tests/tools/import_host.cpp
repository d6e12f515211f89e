// The real program with a floating "Actions" button over its window, until
// the Book Hub places one: start-up, the library and the import flows are the
// program's own. A line at the top tells the sections of the hub and their
// books, so a writer's import can be checked in a real window.
#include "app/hub/HubProviders.h"
#include "app/shell/AppRoot.h"
#include "app/startup/ErrorHandlers.h"
#include "app/startup/Startup.h"
#include "editing/EditingPages.h"
#include "hub/HubPages.h"
#include "import/ImportPages.h"
#include "import/actions/LibraryActions.h"
#include "library/LibraryPages.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace penmark;

int main(int argc, char** argv) {
    PenmarkApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Penmark"));
    QApplication::setOrganizationName(QStringLiteral("Quirewood"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    library::registerPages();
    hub::registerPages();
    import::registerPages();
    editing::registerPages();

    Startup startup;
    if (startup.run() != Startup::Outcome::running) {
        startup.shutdown();
        return 1;
    }
    shell::AppRoot* root = startup.root();
    state::Container& c = *startup.container();
    auto* button = new import::ActionsButton(c, [root] { return root->isVisible(); }, root);
    auto* summary = new QLabel(root);
    summary->setObjectName(QStringLiteral("host_summary"));
    summary->setStyleSheet(QStringLiteral("background: #FFF3C4; padding: 6px 10px; border-radius: 6px;"));
    // Placed over the shell's pages, under what opens later (the review,
    // dialogs, short messages).
    auto place = [root, button, summary] {
        button->move(root->width() - button->width() - 24, root->height() - button->height() - 24);
        summary->adjustSize();
        summary->move(root->width() - summary->width() - 24, 16);
    };
    auto& hub = c.read(state::contentHubProvider);
    auto describe = [&hub, summary, place] {
        const ContentHubState& s = hub.state();
        QStringList parts;
        qint64 books = 0;
        for (const QString& id : s.orderedSections) {
            const qint64 n = s.sectionBookCounts.value(id);
            books += n;
            parts << s.sectionTitles.value(id) + ": " + QString::number(n);
        }
        summary->setText(QString::number(books) + " books | " + parts.join(" | "));
        std::printf("HUB %s\n", qPrintable(summary->text()));
        std::fflush(stdout);
        place();
    };
    QObject::connect(&hub, &state::HolderBase::changed, summary, describe);
    QTimer* follow = new QTimer(root);
    QObject::connect(follow, &QTimer::timeout, root, place);
    follow->start(500);
    button->show();
    summary->show();
    button->raise();
    summary->raise();
    describe();
    const int code = QApplication::exec();
    startup.shutdown();
    return code;
}
