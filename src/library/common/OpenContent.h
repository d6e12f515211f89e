#pragma once

#include "app/hub/ContentHubNotifier.h"

#include <QWidget>
#include <functional>
#include <optional>

// Screen-side steps shared by the library views.
namespace penmark {

// Opens an item in the lightbox: the item given, or else the loaded item with
// the row's id. The access is recorded and open gets the item with its
// neighbours in the list; an item that is not in the hub gives the error
// "This content could not be loaded.". Nothing is shown once the screen is
// gone.
void openContent(QWidget* screen, const ContentHubNotifier& hub,
                 const std::function<void(const LightboxView&)>& open, const QList<ContentItem>& neighbours,
                 const std::optional<ContentItem>& item, const std::optional<ContentMetadata>& row = std::nullopt);

// "No Status" and the other answers of the status question; 0 items ask
// nothing and answer none at once.
void askStatus(int count, const std::function<void(ContentHubNotifier::StatusAnswer)>& showDialog,
               const ContentHubNotifier::StatusAnswer& answer);

} // namespace penmark
