#pragma once

class QWidget;

namespace penmark::hub {

// "View Logs": the Logs dialog on the newest day file, or the notice "No
// logs folder found." / "No log files found." in its place.
void showLogsDialogFlow(QWidget* context);

} // namespace penmark::hub
