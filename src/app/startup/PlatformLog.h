#pragma once

namespace penmark {

// Gives the platform layer's reports to the application log: a refused link
// becomes the WARN "link_refused". Start-up calls it before anything can
// open a link.
void bindPlatformLog();

} // namespace penmark
