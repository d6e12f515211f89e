#pragma once

#include "app/import/ImportUi.h"

// Ties the import flows to the content hub: the reload after an import is
// the hub's quiet load, and the reorganisation of a session's folder files
// the existing books into the sections of their folders.
namespace penmark {

class ContentHubNotifier;

void bindContentHub(ImportContext& ctx, ContentHubNotifier& hub);

} // namespace penmark
