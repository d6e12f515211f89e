#!/usr/bin/env bash
# The include check passes a clean tree and fails each kind of breach.
set -uo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
run_case() { # name, expected status, file, line
  local name=$1 expected=$2 file=$3 line=$4
  rm -rf "$tmp/src" && mkdir -p "$tmp/src/ui" "$tmp/src/library/grid" "$tmp/src/hub" "$tmp/src/import" \
    "$tmp/src/editing" "$tmp/src/app/hub"
  echo '#include "platform/Files.h"' >"$tmp/src/ui/Clean.h"
  echo '#include "app/hub/ContentHubNotifier.h"' >"$tmp/src/library/grid/Clean.cpp"
  echo '#include "data/db/AppDatabase.h"' >"$tmp/src/app/hub/Service.cpp"
  [[ -n "$file" ]] && { mkdir -p "$(dirname "$tmp/src/$file")"; echo "$line" >>"$tmp/src/$file"; }
  bash "$check" "$tmp/src" >/dev/null
  local got=$?
  if [[ $got -ne $expected ]]; then
    echo "FAIL $name: exit $got, expected $expected"
    fail=1
  else
    echo "ok   $name"
  fi
}
run_case "clean tree" 0 "" ""
run_case "screen includes data/db" 1 library/grid/Grid.cpp '#include "data/db/AppDatabase.h"'
run_case "screen includes SQLiteCpp" 1 hub/Cell.h '#include <SQLiteCpp/Database.h>'
run_case "screen includes sqlite3" 1 editing/Edit.cpp '#  include <sqlite3.h>'
run_case "look kit includes data/db" 1 ui/widgets/Frame.cpp '#include "data/db/Errors.h"'
run_case "look kit includes a service" 1 ui/Theme.cpp '#include "app/state/Providers.h"'
run_case "look kit includes a screen" 1 ui/widgets/Bar.h '#include "import/review/Review.h"'
run_case "menu.exec( in a screen" 1 hub/Panel.cpp '    menu.exec(mapToGlobal(QPoint(0, height())));'
run_case "menu->exec( in a screen" 1 library/grid/Grid.cpp '    QAction* chosen = menu->exec(pos);'
run_case "dialog.exec( in the kit" 1 ui/Message.cpp '    dialog.exec();'
run_case "QDialog::exec in a screen" 1 import/Ask.cpp '    const int r = QDialog::exec();'
run_case "a nested loop in a screen" 1 editing/Wait.cpp '    QEventLoop loop;'
run_case "loop.exec( in a screen" 1 editing/Wait.cpp '    loop.exec(QEventLoop::DialogExec);'
run_case "a popup menu in a screen" 0 hub/Panel.cpp '    menu->popup(mapToGlobal(QPoint(0, height())));'
run_case "exec outside the screens" 0 app/startup/Start.cpp '    dialog.exec();'
run_case "a screen may include services" 0 import/Flow.cpp '#include "app/import/ImportUi.h"'
exit $fail
