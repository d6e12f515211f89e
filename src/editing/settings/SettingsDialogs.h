#pragma once

#include <functional>
#include <optional>

class QWidget;

namespace penmark::state {
class Container;
}

// The dialogs the settings page opens: the reset question and the export
// privacy notice, each with the flow behind it.
namespace penmark::editing {

// "Reset settings" with its four bullets; done gets true for "Reset", false
// for "Cancel" and a dismissal.
void askResetSettings(QWidget* context, std::function<void(bool)> done);
// The question, then the reset and its answer ("Settings Reset" or "Reset
// Failed") while the page is shown. reset does the work (the settings
// action unless a test gives another).
void runResetFlow(QWidget* context, state::Container& c,
                  std::function<bool(state::Container&)> reset);

struct ExportNoticeResult {
    bool proceed = false;
    bool includeDatabase = false;
};
// "Export Privacy Notice": a click outside does not close it, Escape gives
// none.
void askExportPrivacyNotice(QWidget* context,
                            std::function<void(std::optional<ExportNoticeResult>)> done);
// The notice, the export through the process's file picker (written on a
// worker; ignored while another export runs), and its report.
void runExportFlow(QWidget* context);

// "Manual Backup": a verified backup now, then where it went or why not.
void runManualBackupFlow(QWidget* context);

} // namespace penmark::editing
