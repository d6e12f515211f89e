#include "app/shell/AppRoot.h"
#include "app/startup/ErrorHandlers.h"

int main(int argc, char** argv) {
    penmark::PenmarkApplication app(argc, argv);
    QApplication::setApplicationName("Penmark");
    QApplication::setStyle("Fusion");
    penmark::shell::AppRoot root;
    root.resize(1280, 800);
    root.show();
    return app.exec();
}
