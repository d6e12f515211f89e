// The library maintenance notice over a window, to look at under Xvfb; not
// a test, not shipped. "--fresh" shows the fresh-library outcome instead of
// a salvage that recovered books.
#include "app/shell/LibraryRepairNotice.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

using namespace penmark;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
    const QString package =
        QStringLiteral("/home/ann/.local/share/Quirewood/Penmark/Recovery/Packages/"
                       "support_package_2030-01-05T14-03-07.123456.zip");
    const RecoveryResult result =
        QApplication::arguments().contains(QStringLiteral("--fresh"))
            ? RecoveryResult::success(RecoveryMethod::fresh, std::nullopt, package)
            : RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage"), package)
                  .withRecoveredBooks(12847);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    QTimer::singleShot(200, &window, [&] {
        auto* notice = new shell::LibraryRepairNotice(result, [] { QApplication::quit(); }, &window);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->show();
    });
    return QApplication::exec();
}
