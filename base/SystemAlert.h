// The fixed alerts of the system: a message box with the stop icon, an OK button and a text from
// one of two tables, titled with the module name and ".EXE".
#pragma once

#include <string_view>

namespace tavorix {

// Table A: start-up and system failures, owned by MainWindow. Table B: copy failures, owned by
// ActiveWindow. A window that no longer exists owns nothing.
enum class AlertTable { A, B };

// The text of an alert kind; empty for kind 0 and kinds that the table does not have.
std::string_view SystemAlertText(AlertTable table, int kind);
void ShowSystemAlert(AlertTable table, int kind);

}  // namespace tavorix
