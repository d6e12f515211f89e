#include "data/db/AppDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Penmark");

    QWidget window;
    window.setWindowTitle("Penmark");
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(&window);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    try {
        penmark::AppDatabase& db = penmark::AppDatabase::initialize();
        label->setText(QStringLiteral("Library database: %1\nSchema version: %2")
                           .arg(db.path())
                           .arg(db.userVersion()));
    } catch (const std::exception& e) {
        label->setText(QStringLiteral("The library database could not be opened:\n%1")
                           .arg(penmark::errorText(e)));
    }
    window.resize(640, 200);
    window.show();
    return app.exec();
}
