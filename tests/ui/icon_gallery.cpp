// A window with every icon of the icon map: the drawn glyph, the code point
// the screens use and the installed glyph's name, to check by eye that each
// glyph fits what it stands for. Run it under xvfb-run and take a screenshot;
// with a file name as argument it saves its own picture and quits.
#include "ui/Icons.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace penmark::ui;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Icon map"));
    window.setStyleSheet(QStringLiteral("background: white; color: #1C1B1F;"));
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    const int columns = 8;
    const auto& entries = icons::mapEntries();
    for (int i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        auto* cell = new QWidget(&window);
        cell->setFixedSize(152, 88);
        cell->setToolTip(e.meaning);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(1);
        column->addWidget(new icons::IconLabel(e.codePoint, 32, QColor("#6750A4"), cell), 0, Qt::AlignHCenter);
        auto* code = new QLabel(QStringLiteral("U+%1 \u2192 %2").arg(QString::number(uint(e.codePoint), 16).toUpper(),
                                                                   QString::number(uint(e.glyph), 16).toUpper()),
                                cell);
        auto* text = new QLabel(e.name + "\n" + e.meaning, cell);
        for (QLabel* l : {code, text}) {
            l->setAlignment(Qt::AlignHCenter);
            QFont f = l->font();
            f.setPixelSize(10);
            l->setFont(f);
        }
        text->setWordWrap(true);
        text->setFixedHeight(28);
        column->addWidget(code);
        column->addWidget(text);
        grid->addWidget(cell, i / columns, i % columns);
    }
    window.show();

    if (argc > 1) {
        const QString file = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(300, &app, [&window, &app, file] {
            window.grab().save(file);
            app.quit();
        });
    }
    return app.exec();
}
