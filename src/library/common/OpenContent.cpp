#include "library/common/OpenContent.h"

#include "app/notices/Notices.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

namespace penmark {

void openContent(QWidget* screen, const ContentHubNotifier& hub,
                 const std::function<void(const LightboxView&)>& open, const QList<ContentItem>& neighbours,
                 const std::optional<ContentItem>& item, const std::optional<ContentMetadata>& row) {
    std::optional<ContentItem> shown = item;
    if (!shown && row) shown = hub.findContentById(row->id);
    if (!shown) {
        if (isMounted(screen)) showMessage(screen, QStringLiteral("This content could not be loaded."));
        return;
    }
    try {
        recordLastAccessed(shown->id);
    } catch (const std::exception& e) {
        // Remembering the last opened item never stops the opening.
        logDebug("Failed to track last accessed: " + errorText(e));
    }
    if (!isMounted(screen)) return;
    const auto [previous, next] = lightboxNeighbours(neighbours, shown->id);
    open(LightboxView{*shown, previous, next});
}

void askStatus(int count, const std::function<void(ContentHubNotifier::StatusAnswer)>& showDialog,
               const ContentHubNotifier::StatusAnswer& answer) {
    if (count <= 0 || !showDialog) {
        answer(std::nullopt);
        return;
    }
    showDialog(answer);
}

} // namespace penmark
