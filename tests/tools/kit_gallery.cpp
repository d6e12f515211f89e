// A window of the widget kit for looking at it under Xvfb: cards, an empty
// state, a dialog frame, buttons, elided labels, a search field and a short
// message. --dark shows the dark theme; --dialog and --sheet open a
// presentation over it.
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/CardFrame.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/SearchField.h"
#include "ui/widgets/SnackBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace penmark;
using namespace penmark::ui;

// Builds all the widgets in two columns, shows the window with a message on it, and opens a
// presentation over it when asked. Nothing here keeps state or reacts to input, so the handlers
// are empty or absent.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList args = QApplication::arguments();
    ThemeManager::instance().apply(args.contains(QStringLiteral("--dark")) ? ThemeMode::dark : ThemeMode::light, 1.0);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Widget kit"));
    window.resize(1280, 800);
    auto* columns = new QHBoxLayout(&window);
    columns->setContentsMargins(24, 24, 24, 24);
    columns->setSpacing(24);

    // This column and most widgets in it are made without a parent. They become children of the
    // window, and are deleted with it, when the column is added to the outer layout further down;
    // one left out of a layout would have no owner.
    auto* left = new QVBoxLayout();
    left->setSpacing(16);
    // Two fields, because an empty one shows its placeholder and a filled one its text and clear
    // button; one field cannot show both.
    auto* search = new SearchField();
    search->setPlaceholderText(QStringLiteral("Search books (press Enter to add tag)..."));
    search->setClearButtonEnabled(true);
    left->addWidget(search);
    auto* searched = new SearchField();
    searched->setText(QStringLiteral("fantasy"));
    searched->setClearButtonEnabled(true);
    left->addWidget(searched);

    auto* cards = new QHBoxLayout();
    for (const QString& title : {QStringLiteral("Import Documents"), QStringLiteral("Import Folder")}) {
        auto* card = new CardFrame();
        card->setClickable(true);
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(16, 16, 16, 16);
        auto* name = new ElidedLabel(title);
        // The look is chosen by a property set by name, so a misspelt name or value is no compile
        // error and shows only as a wrong style.
        name->setProperty("textStyle", QStringLiteral("titleMedium"));
        inside->addWidget(name);
        auto* sub = new ElidedLabel(QStringLiteral("Select individual files to add to the library, one by one"));
        sub->setProperty("textRole", QStringLiteral("secondary"));
        inside->addWidget(sub);
        // With 16 pixels of margin on each side at most 228 of the 260 are left for text, which is
        // what the elided labels have to fit into.
        card->setFixedSize(260, 96);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    left->addLayout(cards);

    auto* labels = new CardFrame();
    auto* labelColumn = new QVBoxLayout(labels);
    labelColumn->setContentsMargins(16, 12, 16, 12);
    labelColumn->addWidget(new ElidedLabel(QStringLiteral("A short title")));
    labelColumn->addWidget(new ElidedLabel(
        QStringLiteral("The Chronicles of a Very Long Book Title That Cannot Possibly Fit in This Narrow Card")));
    // The fixed width leaves at most 268 pixels (300 less two margins of 16), so the long title
    // must be cut while the short one fits.
    labels->setFixedWidth(300);
    left->addWidget(labels);

    auto* buttons = new QHBoxLayout();
    // Filled and text buttons each appear in their normal and their destructive form. The last one
    // is a bare QPushButton, which shows what the theme alone does to it.
    buttons->addWidget(new FilledButton(QStringLiteral("Create")));
    auto* danger = new FilledButton(QStringLiteral("Delete Section + Books"));
    danger->setDestructive(true);
    buttons->addWidget(danger);
    buttons->addWidget(new TextButton(QStringLiteral("Cancel")));
    auto* dangerText = new TextButton(QStringLiteral("Delete Everything"));
    dangerText->setDestructive(true);
    buttons->addWidget(dangerText);
    buttons->addWidget(new QPushButton(QStringLiteral("Raised")));
    buttons->addStretch(1);
    left->addLayout(buttons);

    // The frame is put straight into the column as an ordinary widget, with no presenter, so its
    // buttons are for looking at and close nothing.
    auto* frame = new DialogFrame(QStringLiteral("Rename Page"));
    auto* field = new QLineEdit(QStringLiteral("Drafts"));
    frame->setBody(field);
    frame->addAction(new TextButton(QStringLiteral("Cancel")));
    frame->addAction(new FilledButton(QStringLiteral("Rename")));
    frame->setFixedWidth(400);
    left->addWidget(frame);
    // The stretch takes up the spare height, so the widgets above keep their own heights at the
    // top.
    left->addStretch(1);
    // Stretch 3 here against 2 for the empty state: of the 1208 pixels left by margins and spacing
    // (1280 - 48 - 24) about 725 and 483, unless a minimum width asks for more.
    columns->addLayout(left, 3);

    auto* empty = new EmptyState(0xF160, QStringLiteral("Your Library is Empty"),
                                 QStringLiteral("Get started by importing your documents, books, and research materials."));
    // The handler does nothing; it is given so that the action can be seen.
    empty->setAction(QStringLiteral("Import Documents"), [] {});
    auto* emptyCard = new CardFrame();
    auto* emptyHolder = new QVBoxLayout(emptyCard);
    emptyHolder->addWidget(empty);
    columns->addWidget(emptyCard, 2);

    // The host has to be there before showSnackBar, which is given no window to show its message
    // in.
    new SnackBarHost(&window);
    window.show();
    // The time is in milliseconds and makes one hour, so the message is still up whenever a
    // screenshot is taken.
    showSnackBar(QStringLiteral("Imported 12 document(s)."), 60 * 60 * 1000);

    if (args.contains(QStringLiteral("--dialog")) || args.contains(QStringLiteral("--sheet"))) {
        // The delay lets the window come up before something is laid over it. args is copied into
        // the lambda.
        QTimer::singleShot(100, &window, [&window, args] {
            PresentOptions options;
            // --sheet forces the sheet and wins over --dialog. Without it the presenter picks the
            // form itself, which at 1280 pixels is a dialog.
            if (args.contains(QStringLiteral("--sheet"))) options.form = PresentOptions::Form::sheet;
            auto* body = new QWidget();
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            auto* message = new QLabel(QStringLiteral("This page has 3 sections.\n\nWhat would you like to do?"));
            message->setProperty("textRole", QStringLiteral("secondary"));
            message->setWordWrap(true);
            column->addWidget(message);
            // Neither button is connected to anything here, so pressing one gives no answer.
            auto* cancel = new TextButton(QStringLiteral("Cancel"));
            auto* move = new FilledButton(QStringLiteral("Move Sections + Books"));
            AdaptiveDialogPresenter::open(QStringLiteral("Delete Page \"Drafts\"?"), &window, body, {cancel, move},
                                          [](const std::optional<QVariant>&) {}, options);
        });
    }
    return QApplication::exec();
}
