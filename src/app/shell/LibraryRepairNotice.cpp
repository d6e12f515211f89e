/*
 * Tells the user how a library recovery ended. Static helpers turn a RecoveryResult into a colour
 * role, a message and rows of details, and the dialog's constructor lays these out once, in a
 * tinted status box and a details card. When the result names a diagnostic package, a card with
 * its path and a button for its folder are added. The path is copied by a click on its box, and
 * the restart button closes the dialog before it runs the caller's callback.
 */
#include "app/shell/LibraryRepairNotice.h"

#include "app/shell/AppInfo.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"
#include "platform/Desktop.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace penmark::shell {

using namespace ui;

namespace {


QString supportEmail() { return QString::fromLatin1(kSupportEmail); }

// The last segment of a path, whichever separator it uses.
QString lastSegment(const QString& path) {
    // Backslashes become slashes first and trailing ones are cut, so "C:\data\a.db\" turns into
    // "C:/data/a.db", whose last slash is at 7, and "a.db" is returned. A name without a separator
    // comes back whole, and a path of separators alone gives an empty string.
    QString p = path;
    p.replace('\\', '/');
    while (p.endsWith('/')) p.chop(1);
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

char32_t statusIcon(const RecoveryResult& r) {
    // Failure is checked before the method, so a failed result shows the error icon whatever
    // method it carries. statusRole and statusMessage keep the same order.
    if (!r.isSuccess()) return icons::error;
    switch (r.method()) {
    case RecoveryMethod::none:
    // A repair shares the check mark with a healthy library; the two differ in the tone that
    // statusRole gives them.
    case RecoveryMethod::repair: return icons::checkCircle;
    case RecoveryMethod::backup: return icons::info;
    case RecoveryMethod::fresh: return icons::warning;
    }
    return icons::info;
}

// Sets only dynamic properties and no colour of its own: the tone is passed as a role name, for
// the style sheet to match on.
QFrame* tintedBox(ColorRole tone, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("tinted_box"));
    box->setProperty("surface", QStringLiteral("tinted"));
    box->setProperty("tone", colorRoleName(tone));
    box->setProperty("bordered", true);
    return box;
}

} // namespace

// ---------------------------------------------------- the package card

DiagnosticPackageNotice::DiagnosticPackageNotice(const QString& packagePath, QWidget* parent)
    : QFrame(parent), m_path(packagePath) {
    setObjectName(QStringLiteral("diagnostic_package"));
    setProperty("surface", QStringLiteral("tinted"));
    setProperty("tone", colorRoleName(ColorRole::info));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* headRow = new QHBoxLayout();
    headRow->setSpacing(8);
    headRow->addWidget(new icons::IconLabel(icons::info, 20, ColorRole::info, this));
    auto* heading = new QLabel(QStringLiteral("Diagnostic Package Available"), this);
    heading->setProperty("textStyle", QStringLiteral("titleSmall"));
    heading->setProperty("textWeight", QStringLiteral("bold"));
    heading->setProperty("textRole", colorRoleName(ColorRole::info));
    headRow->addWidget(heading, 1);
    column->addLayout(headRow);

    auto* text = new QLabel(
        QStringLiteral("A diagnostic package has been created to help us investigate this issue. If you need "
                       "assistance, please email this package to ") +
            supportEmail() + QStringLiteral(" and we'll be happy to help recover your data."),
        this);
    text->setObjectName(QStringLiteral("package_text"));
    text->setProperty("textStyle", QStringLiteral("bodyMedium"));
    text->setWordWrap(true);
    column->addWidget(text);

    m_pathBox = new QFrame(this);
    m_pathBox->setObjectName(QStringLiteral("package_path_box"));
    m_pathBox->setCursor(Qt::PointingHandCursor);
    m_pathBox->setToolTip(QStringLiteral("Copy path"));
    m_pathBox->setProperty("surface", QStringLiteral("outlinedBox"));
    auto* pathRow = new QHBoxLayout(m_pathBox);
    pathRow->setContentsMargins(12, 8, 12, 8);
    auto* path = new QLabel(m_pathBox);
    path->setObjectName(QStringLiteral("package_path"));
    path->setProperty("textStyle", QStringLiteral("bodySmall"));
    path->setProperty("textFamily", QStringLiteral("mono"));
    path->setWordWrap(true);
    // fitPath works on m_pathLabel, so the member has to be set before the call below.
    m_pathLabel = path;
    fitPath();
    // A theme change can bring another font, and with it other text widths and line heights, so
    // the cut is worked out again.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &DiagnosticPackageNotice::fitPath);
    pathRow->addWidget(path, 1);
    pathRow->addWidget(new icons::IconLabel(icons::copy, 18, ColorRole::onSurfaceVariant, m_pathBox));
    // A QFrame has no clicked signal, so the click is caught in eventFilter. The plain label
    // inside leaves mouse events unhandled and they go up to the box, which makes a click on the
    // text count too.
    m_pathBox->installEventFilter(this);
    column->addWidget(m_pathBox);
}

void DiagnosticPackageNotice::fitPath() {
    // At most two lines, cut with an ellipsis, in the font the sheet gives.
    m_pathLabel->ensurePolished();
    const QFontMetrics fm(m_pathLabel->font());
    // Cut from m_path and not from the label's present text, so repeated calls don't shorten it
    // further. The limit is two lines of 380 pixels, 760 in all. The notice's content is 500 wide;
    // less the card's margins of 32, the box's of 24 and the 18 pixel icon about 426 remain, which
    // leaves some slack for uneven line breaks. The middle is dropped, so the start of the path
    // and the file name stay readable.
    m_pathLabel->setText(fm.elidedText(m_path, Qt::ElideMiddle, 2 * 380));
    // Two lines plus 2 spare pixels: a line spacing of 16 gives 34.
    m_pathLabel->setMaximumHeight(fm.lineSpacing() * 2 + 2);
}

bool DiagnosticPackageNotice::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of the left button only; returning true ends the event here, while other
    // events go on to QFrame.
    if (watched == m_pathBox && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        copyPath();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void DiagnosticPackageNotice::copyPath() {
    // Takes the full path, not the elided text on the label, which would not lead to the file.
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(m_path);
    QPointer<DiagnosticPackageNotice> self(this);
    // The confirmation needs a card on show; when it is hidden the path is copied without a
    // message.
    if (self && self->isVisible())
        showMessageDialog(this, QStringLiteral("Success"), QStringLiteral("Path copied to clipboard"),
                          MessageType::success);
}

// ------------------------------------------------------------ the notice

ColorRole LibraryRepairNotice::statusRole(const RecoveryResult& r) {
    // The role follows how much may have changed for the user: none is success, repair is info,
    // backup is warning. A fresh library gets the destructive role although the recovery itself
    // succeeded, the same as a failure.
    if (!r.isSuccess()) return ColorRole::destructive;
    switch (r.method()) {
    case RecoveryMethod::none: return ColorRole::success;
    case RecoveryMethod::repair: return ColorRole::info;
    case RecoveryMethod::backup: return ColorRole::warning;
    case RecoveryMethod::fresh: return ColorRole::destructive;
    }
    return ColorRole::destructive;
}

// Looked up in the theme current at the call, so a stored colour would go stale when the theme
// changes.
QColor LibraryRepairNotice::statusColor(const RecoveryResult& r) { return currentTheme().color(statusRole(r)); }

QString LibraryRepairNotice::statusMessage(const RecoveryResult& r) {
    if (!r.isSuccess())
        return QStringLiteral("We encountered an issue with your library. Please contact our support team at ") +
               supportEmail() + QStringLiteral(" for assistance.");
    // From here on the recovery succeeded, and the text depends on the method alone, except that a
    // repair also looks at the book count. A count of 1 gives "1 book was recovered", while 0 or
    // 12 take the plural form, the only one with a placeholder to fill.
    switch (r.method()) {
    case RecoveryMethod::none: return QStringLiteral("Your database is healthy. No recovery was needed.");
    case RecoveryMethod::repair:
        // A repair that kept what still read cannot promise that all of it
        // is back: it says how much is.
        if (const auto books = r.recoveredBooks())
            return (*books == 1 ? QStringLiteral("We detected an issue with your library and repaired it: 1 book was "
                                                 "recovered.")
                                : QStringLiteral("We detected an issue with your library and repaired it: %1 books "
                                                 "were recovered.")
                                      .arg(*books)) +
                   QStringLiteral(" The damaged library has been kept safe, and our support team can help recover "
                                  "anything that is missing.");
        // Reached when the repair carries no count; only then does the text say that the data has
        // been restored.
        return QStringLiteral("We detected an issue with your library and successfully repaired it. Your data has "
                              "been restored and everything is working normally.");
    case RecoveryMethod::backup:
        return QStringLiteral("We detected an issue with your library data. Your library has been restored from a "
                              "recent backup to ensure everything works properly.");
    case RecoveryMethod::fresh:
        return QStringLiteral("We encountered an issue with your library data. A fresh library has been created "
                              "for you. Your previous data has been safely preserved and our support team can help "
                              "recover it if needed.");
    }
    // A method outside the enumerators gives an empty message.
    return {};
}

// The order of the rows matters, as the constructor numbers the value labels by it. A restore from
// a backup file gives "Action Taken" and "Restored From"; a failure gives "Action Taken" and
// "Error".
QList<QPair<QString, QString>> LibraryRepairNotice::detailRows(const RecoveryResult& r) {
    QList<QPair<QString, QString>> rows;
    rows.append({QStringLiteral("Action Taken"),
                 recoveryMethodLabel(r.isSuccess() ? r.method() : RecoveryMethod::none)});
    if (r.isSuccess() && r.restoredFrom())
        rows.append({QStringLiteral("Restored From"), lastSegment(*r.restoredFrom())});
    if (r.isSuccess() && r.recoveredBooks())
        rows.append({QStringLiteral("Books Recovered"), QString::number(*r.recoveredBooks())});
    if (!r.isSuccess()) rows.append({QStringLiteral("Error"), r.error()});
    return rows;
}

LibraryRepairNotice::LibraryRepairNotice(const RecoveryResult& result, std::function<void()> onRestart,
                                         QWidget* parent)
    : QDialog(parent), m_result(result), m_onRestart(std::move(onRestart)) {
    setObjectName(QStringLiteral("library_repair_notice"));
    setProperty("role", QStringLiteral("dialog"));
    setWindowTitle(QStringLiteral("Library Maintenance"));
    setModal(true);
    // Worked out once and used for both the status box and its icon, so the two can't disagree.
    const ColorRole tone = statusRole(result);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    // Sized from the content: its wrapped texts ask for their height at the
    // fixed content width, and the notice gives them all of it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(12);
    // This icon tells only success from failure. A fresh library therefore has a check mark here,
    // while the box below carries the destructive tone.
    titleRow->addWidget(new icons::IconLabel(result.isSuccess() ? icons::checkCircle : icons::error, 28,
                                             result.isSuccess() ? ColorRole::success : ColorRole::destructive,
                                             this));
    auto* heading = new QLabel(QStringLiteral("Library Maintenance"), this);
    heading->setObjectName(QStringLiteral("notice_title"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    titleRow->addWidget(heading, 1);
    column->addLayout(titleRow);

    auto* content = new QWidget(this);
    // All the wrapped texts below get their width from this. In the details card the margins take
    // 32 and leave 468; with a label column of 120 and a gap of 8, a value has 340 pixels to wrap
    // in.
    content->setFixedWidth(500);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);

    // 1. The status message.
    QFrame* status = tintedBox(tone, content);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(16, 16, 16, 16);
    statusRow->setSpacing(12);
    statusRow->addWidget(new icons::IconLabel(statusIcon(result), 32, tone, status), 0, Qt::AlignTop);
    auto* message = new QLabel(statusMessage(result), status);
    message->setObjectName(QStringLiteral("status_message"));
    message->setWordWrap(true);
    message->setProperty("textStyle", QStringLiteral("bodyMedium"));
    statusRow->addWidget(message, 1);
    body->addWidget(status);

    // 2. The details.
    auto* details = new QFrame(content);
    details->setProperty("surface", QStringLiteral("card"));
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(16, 16, 16, 16);
    detailsLayout->setSpacing(8);
    auto* detailsHeading = new QLabel(QStringLiteral("Maintenance Details"), details);
    detailsHeading->setProperty("textStyle", QStringLiteral("titleSmall"));
    detailsHeading->setProperty("textWeight", QStringLiteral("bold"));
    detailsLayout->addWidget(detailsHeading);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 120);
    int row = 0;
    for (const auto& [label, value] : detailRows(result)) {
        auto* l = new QLabel(label + ':', details);
        l->setProperty("textStyle", QStringLiteral("bodyMedium"));
        l->setProperty("textWeight", QStringLiteral("semibold"));
        // At least the column's 120 pixels, wider when a label needs it
        // ("Books Recovered:" does at weight 600).
        l->ensurePolished();
        // The width is measured after polishing, when the label has its style sheet font. A text
        // 131 pixels wide gives a minimum of 133, one of 90 stays at 120.
        l->setMinimumWidth(std::max(120, l->fontMetrics().horizontalAdvance(l->text()) + 2));
        auto* v = new QLabel(value, details);
        // Numbered from 0 in the order of detailRows, so the name tells the row and not its
        // meaning: detail_value_1 is the error after a failure and the backup's name after a
        // restore.
        v->setObjectName(QStringLiteral("detail_value_%1").arg(row));
        v->setWordWrap(true);
        // Lets the user select and copy a value, such as the error text for a support mail.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(l, row, 0, Qt::AlignTop);
        grid->addWidget(v, row, 1);
        ++row;
    }
    // Spare width goes to the values, so the labels stay at their minimum.
    grid->setColumnStretch(1, 1);
    detailsLayout->addLayout(grid);
    body->addWidget(details);

    // 3. The package.
    if (result.packagePath()) {
        m_package = new DiagnosticPackageNotice(*result.packagePath(), content);
        body->addWidget(m_package);
    }
    column->addWidget(content);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    // The stretch comes first and takes up the free space, which keeps the buttons at the trailing
    // edge.
    actions->addStretch(1);
    if (result.packagePath()) {
        m_openFolder = new QPushButton(QStringLiteral("Open Diagnostics Folder"), this);
        m_openFolder->setProperty("variant", QStringLiteral("text"));
        icons::setIcon(m_openFolder, icons::folderOpen, 18, ColorRole::primary);
        // Copied for the lambda, because result is the caller's reference and may be gone by the
        // time of the click.
        const QString package = *result.packagePath();
        connect(m_openFolder, &QPushButton::clicked, this, [package] { platform::showInFolder(package); });
        actions->addWidget(m_openFolder);
    }
    m_restart = new QPushButton(QStringLiteral("Restart App"), this);
    m_restart->setProperty("variant", QStringLiteral("filled"));
    connect(m_restart, &QPushButton::clicked, this, [this] {
        // The callback is copied before accept, since closing may lead to the dialog's destruction
        // and the member would go with it. After accept only the local copy is used. An empty
        // callback makes the button just close the notice.
        auto restart = m_onRestart;
        accept();
        if (restart) restart();
    });
    actions->addWidget(m_restart);
    column->addLayout(actions);
}

} // namespace penmark::shell
