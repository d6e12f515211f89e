/*
 * Turns an update manifest into a notice dialog and acts on the user's answer. updateNoticeTexts
 * picks the wording without touching any widget, and showUpdateNotice lays it out and opens it.
 * The buttons only close the dialog with or without a true value; the real work, opening the store
 * or downloading the installer, happens in the dialog's result callback.
 */
#include "import/update/UpdateDialog.h"

#include "app/update/UpdateService.h"
#include "data/log/Log.h"
#include "platform/Desktop.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace penmark::import {

using namespace ui;

namespace {
constexpr char32_t kUpdateIcon = 58934; // the notice's large mark
constexpr char32_t kStoreIcon = 58890;
constexpr char32_t kDownloadIcon = 57857;
} // namespace

UpdateNoticeTexts updateNoticeTexts(const update::UpdateManifest& manifest,
                                    const std::optional<QString>& notes, bool storeInstall) {
    UpdateNoticeTexts t;
    t.headline = update::updateAvailableHeadline(manifest);
    t.notes = notes;
    // body is filled only when there are no notes, so exactly one of the two has something to
    // show. Notes that are present but empty still count as notes.
    if (!notes) t.body = QString::fromUtf8(update::kNoNotesText);
    t.hint = QString::fromUtf8(storeInstall ? update::kStoreHint : update::kDownloadHint);
    t.actionLabel = storeInstall ? QStringLiteral("Open Store") : QStringLiteral("Download Update");
    return t;
}

void showUpdateNotice(QWidget* context, update::UpdateClient& client,
                      const update::UpdateManifest& manifest, const std::optional<QString>& notes,
                      bool storeInstall) {
    const UpdateNoticeTexts t = updateNoticeTexts(manifest, notes, storeInstall);
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("update_notice"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto* head = new QHBoxLayout();
    head->setSpacing(12);
    head->addWidget(new icons::IconLabel(kUpdateIcon, 40, ColorRole::primary, body));
    auto* headline = new QLabel(t.headline, body);
    headline->setObjectName(QStringLiteral("update_headline"));
    headline->setWordWrap(true);
    headline->setProperty("textStyle", QStringLiteral("titleMedium"));
    head->addWidget(headline, 1);
    v->addLayout(head);
    // Tests whether notes exist, matching the choice made in updateNoticeTexts, so t.body is never
    // shown while it is unset.
    if (t.notes) {
        auto* whatsNew = new QLabel(QString::fromUtf8(update::kWhatsNew), body);
        whatsNew->setProperty("textWeight", QStringLiteral("semibold"));
        v->addWidget(whatsNew);
        auto* box = new QPlainTextEdit(*t.notes, body);
        box->setObjectName(QStringLiteral("update_notes"));
        box->setReadOnly(true);
        box->setProperty("variant", QStringLiteral("outlined"));
        // Long notes scroll inside the box instead of stretching the dialog.
        box->setMaximumHeight(220);
        v->addWidget(box);
    } else {
        auto* text = new QLabel(t.body, body);
        text->setWordWrap(true);
        v->addWidget(text);
    }
    auto* hint = new QLabel(t.hint, body);
    hint->setObjectName(QStringLiteral("update_hint"));
    hint->setWordWrap(true);
    hint->setProperty("textStyle", QStringLiteral("bodySmall"));
    hint->setProperty("textRole", colorRoleName(ColorRole::muted));
    v->addWidget(hint);

    auto* later = new TextButton(QStringLiteral("Later"));
    QObject::connect(later, &QPushButton::clicked, later,
                     [later] { AdaptiveDialogPresenter::closeFrom(later); });
    auto* go = new FilledButton(t.actionLabel);
    go->setObjectName(QStringLiteral("update_action"));
    icons::setIcon(go, storeInstall ? kStoreIcon : kDownloadIcon, 18, ColorRole::onPrimary);
    // The true value is what tells this button apart from "Later" in the result callback.
    QObject::connect(go, &QPushButton::clicked, go,
                     [go] { AdaptiveDialogPresenter::closeFrom(go, QVariant::fromValue(true)); });

    // The callback runs after the user has answered, when the window or the client may already be
    // gone. Both are therefore held as QPointers, and the installer's address is copied out of the
    // manifest, which is only a reference here.
    QPointer<QWidget> page(context);
    QPointer<update::UpdateClient> net(&client);
    const QString url = manifest.exeUrl;
    PresentOptions options;
    options.contentWidth = 460;
    AdaptiveDialogPresenter::open(
        QString::fromUtf8(update::kUpdateDialogTitle), context, body, {later, go},
        [page, net, url, storeInstall](const std::optional<QVariant>& v) {
            // "Later" and any other close without a true value end here, with nothing opened or
            // downloaded.
            if (!v || !v->toBool()) return;
            // Handled before the client is tested, because opening the store page does not need
            // it.
            if (storeInstall) {
                const QUrl store = update::storeSearchUrl();
                // A store page that fails to open is only logged; the user sees no message.
                if (!platform::desktopOpener().openUrl(store))
                    logError("failed_to_open_store", {{"url", store.toString()}});
                return;
            }
            // Without a client there is nothing to download with, so the request is dropped
            // silently.
            if (!net) return;
            update::downloadAndLaunchInstaller(*net, url, [page](update::InstallerOutcome outcome) {
                // An empty error means success and needs no message. When the window has closed
                // during the download, an error is not shown either, as the message dialog needs
                // it as its context.
                if (outcome.error.isEmpty() || !page) return;
                showMessageDialog(page, QStringLiteral("Update Failed"), outcome.error,
                                  MessageType::error);
            });
        },
        options);
}

} // namespace penmark::import
