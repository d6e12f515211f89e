#pragma once

#include "app/update/Version.h"

#include <optional>
#include <QString>

class QWidget;

namespace penmark::update {
class UpdateClient;
}

namespace penmark::import {

// What the "Update Available" notice says for a manifest, its notes and the
// kind of installation.
struct UpdateNoticeTexts {
    QString headline;             // "Version 9.9.9 is now available!"
    std::optional<QString> notes; // under "What's New:"; none: the default sentence
    QString body;                 // the default sentence when there are no notes
    QString hint;
    QString actionLabel; // "Open Store" or "Download Update"
};
UpdateNoticeTexts updateNoticeTexts(const update::UpdateManifest& manifest,
                                    const std::optional<QString>& notes, bool storeInstall);

// The notice over the context's window. "Download Update" fetches the
// installer through the client and shows a failure; "Open Store" opens the
// store's search page.
void showUpdateNotice(QWidget* context, update::UpdateClient& client,
                      const update::UpdateManifest& manifest, const std::optional<QString>& notes,
                      bool storeInstall);

} // namespace penmark::import
