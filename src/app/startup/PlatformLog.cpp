#include "app/startup/PlatformLog.h"

#include "data/log/Log.h"
#include "platform/Desktop.h"

namespace penmark {

namespace {
// Enough of a refused link to recognise it; a stored text can be long.
constexpr int kLoggedLinkLength = 200;
} // namespace

void bindPlatformLog() {
    platform::setLinkRefusalNotice([](const QString& link, const QString& reason) {
        logWarn(QStringLiteral("link_refused"), {{"link", link.left(kLoggedLinkLength)}, {"reason", reason}});
    });
}

} // namespace penmark
