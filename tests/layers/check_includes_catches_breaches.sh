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
run_case "a hex colour in a screen" 1 library/grid/Card.cpp '    label->setStyleSheet("color: #4CAF50;");'
run_case "a short hex colour in the shell" 1 app/shell/Bar.cpp '    const char* c = "#FFF";'
run_case "QColor of numbers in a screen" 1 hub/Pie.cpp '    p.setPen(QColor(0x9E, 0x9E, 0x9E));'
run_case "a QColor variable of numbers" 1 editing/Ink.cpp '    const QColor ink{255, 0, 0};'
run_case "QColor::fromRgb of numbers" 1 import/Tile.cpp '    return QColor::fromRgb(33, 150, 243);'
run_case "a named Qt colour" 1 library/grid/Badge.cpp '    p->setPen(Qt::white);'
run_case "a colour literal in stored data" 1 data/library/Store.cpp '    return QColor("#FF9800");'
run_case "a colour literal in the look kit" 0 ui/Theme.cpp '    return QColor(0x4C, 0xAF, 0x50); // "#4CAF50"'
run_case "a colour in a comment" 0 library/grid/Card.cpp '    paint(); // the grey (#9E9E9E) of QColor(0x9E, 0x9E, 0x9E) and Qt::black'
run_case "a colour in a block comment" 0 hub/Pie.cpp '/* #BDBDBD for no status */ int n = 1'"'"'000;'
run_case "an object name and a directive" 0 import/Sheet.cpp '#define ACCENT_ROLE 1 // setStyleSheet("#adaptive_sheet {}")'
run_case "a colour parsed from the database" 0 data/library/Utils.cpp '    return QColor::fromRgba(hex.toUInt(nullptr, 16));'
run_case "a colour of a role" 0 library/grid/Card.cpp '    p->setPen(currentTheme().color(ColorRole::onScrim));'
run_case "the writing statuses' own colours" 0 data/records/Enums.cpp '    case WritingStatus::idea: return QColor(0x75, 0x75, 0x75);'
exit $fail
