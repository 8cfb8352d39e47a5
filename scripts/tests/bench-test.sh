#!/usr/bin/env bash
# Checks scripts/bench without running the benchmarks: --list names every benchmark of
# bench/CMakeLists.txt and every goal, and --from builds the table of saved outputs, the lines
# each benchmark prints turned into rows, figures past their goals marked, goals without a
# figure "not measured".
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
script="$root/scripts/bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
check() {  # description, file, expected pattern (ERE)
  if ! grep -qE -- "$3" "$2"; then
    echo "FAILED: $1 (no line matching: $3)"
    fail=1
  fi
}

bash "$script" --list >"$work/list"
for b in $(sed -nE 's/^add_executable\((orv_bench_[A-Za-z0-9_]+).*/\1/p' "$root/bench/CMakeLists.txt"); do
  check "--list names $b" "$work/list" "^  $b$"
done
check "--list names the start-up goal" "$work/list" "start-up to the main window: 0.5 s"

mkdir "$work/out"
cat >"$work/out/orv_bench_ado.txt" <<'EOF'
measure, figure, reference, ratio, goal
select by key, 12.0 us, 10.0 us, 1.20x, 2x
1000 stock rows with the balance triggers, against without, 300.0 us, 200.0 us, 1.50x, 1.25x (over)
start-up to the main window, cold: 0.61 s (limit 0.5 s)
EOF
cat >"$work/out/orv_bench_stock.txt" <<'EOF'
Lote/1000/iterations:10/manual_time       20.0 ms         19.0 ms           10
posting 1,000 lines of a voucher, against bound prepared INSERTs, 45.0 ms, 20.0 ms, 2.25x, 2x (over)
10,000 lines: posting 400.0 ms, ratio to 1,000 lines 8.89 (limit 10)
posting as one text (GActualizarDatoScript), 10,000 lines (best run), against 1,000 lines (best run), 310.0 ms, 30.0 ms, 10.33x, -
EOF
cat >"$work/out/orv_bench_grid.txt" <<'EOF'

10,000 x 120 grid against a QVector<QString> of the same cells
  fill every cell :    80.00 ms vs    20.00 ms  ratio 4.00 (limit 10)
  read a cell     :      9.0 ns vs      3.0 ns  ratio 3.00 (limit 5)
  memory          :     60.0 MB vs     50.0 MB  ratio 1.20 (limit 2)
  repaint         :     2.00 ms with 10,000 rows vs     1.90 ms with 100  ratio 1.05
EOF
cat >"$work/out/orv_bench_codelookup.txt" <<'EOF'
median: control 25.00 ms, sqlite3 10.00 ms, ratio 2.50 (goal <= 20 ms, <= 5)
worst: control 40.00 ms, sqlite3 30.00 ms
EOF
cat >"$work/out/orv_bench_importacion.txt" <<'EOF'
10000 lineas (9998 aceptadas): 2.500 s, 0.250 ms por linea
EOF
cat >"$work/out/orv_bench_tsql.txt" <<'EOF'
TranslateOnly            1500 ns         1499 ns       466000
RunTsql/0                 9.00 us         8.99 us        77000
RunSqliteForm/0           3.00 us         3.00 us       233000
EOF
cat >"$work/out/orv_bench_ventana.txt" <<'EOF'
F2 of a 1,000-line receipt, window shown, against prepared INSERTs of its rows, 300.0 ms, 20.0 ms, 15.00x, 3x (over)
peak memory saving 10,000 lines, window shown, against the open window, 120.0 MB, 60.0 MB, 2.00x, 3x
EOF
cat >"$work/out/orv_bench_impresion.txt" <<'EOF'
pages of the 1,000-line voucher: 40
1,000-line voucher to PDF, against a plain QPainter loop, 90.0 ms, 40.0 ms, 2.25x, 3x
preview's first page of the 1,000-line voucher, against a plain QPainter loop to PDF, 120.0 ms, 40.0 ms, 3.00x, -
preview's first page of the 1,000-line voucher: 0.120 s (limit 0.3 s)
EOF
cat >"$work/out/orv_bench_consulta_articulos.txt" <<'EOF'
article query: quick-search keystroke, median: 0.222 ms (limit 20 ms)
EOF
cat >"$work/out/orv_bench_replica_grupo.txt" <<'EOF'
replaying 1,000 changed articles on three group databases, 400.0 ms, 100.0 ms, 4.00x, 3x (over)
EOF
cat >"$work/out/orv_bench_acceso.txt" <<'EOF'
start-up to the login dialog, whole process, against a process showing a plain dialog, 60.0 ms, 40.0 ms, 1.50x, 1.5x
EOF
bash "$script" --from "$work/out" >"$work/table"

t="$work/table"
check "the header" "$t" "^measure +figure +reference +ratio +goal +window$"
check "a standard line, a comma in its measure" "$t" "^1000 stock rows with the balance triggers, against without +300.0 us +200.0 us +1.50x +1.25x \(over\) +no$"
check "a standard line within its goal" "$t" "^select by key +12.0 us +10.0 us +1.20x +2x +no$"
check "posting past 2x" "$t" "^posting 1,000 lines of a voucher, against bound prepared INSERTs +45.0 ms +20.0 ms +2.25x +2x \(over\) +no$"
check "posting growth" "$t" "^posting 10,000 lines, growth from 1,000 +400.0 ms +- +8.89x +10x +no$"
check "posting as one text" "$t" "^posting as one text \(GActualizarDatoScript\), 10,000 lines \(best run\), against 1,000 lines \(best run\) +310.0 ms +30.0 ms +10.33x +- +no$"
check "grid fill" "$t" "^grid 10,000x120: fill every cell, against QVector<QString> +80.00 ms +20.00 ms +4.00x +10x +no$"
check "grid memory" "$t" "^grid 10,000x120: memory, against QVector<QString> +60.0 MB +50.0 MB +1.20x +2x +no$"
check "grid repaint without a goal" "$t" "^grid 10,000x120: repaint, against 100 rows +2.00 ms +1.90 ms +1.05x +- +no$"
check "type-ahead past 20 ms, within 5x" "$t" "^type-ahead keystroke over 100,000 articles, median, against sqlite3 +25.00 ms +10.00 ms +2.50x +20 ms, 5x \(over\) +no$"
check "import within 3 s" "$t" "^import of 10,000 lines over 100,000 articles \(9998 accepted\) +2.500 s +- +- +3 s +no$"
check "translation" "$t" "^T-SQL translation of a stock INSERT +1500 ns +- +- +- +no$"
check "T-SQL session against SQLite form" "$t" "^stock INSERT through the T-SQL session, in memory, against SQLite form +9.00 us +3.00 us +3.00x +- +no$"
check "a benchmark without output" "$t" "^list lookup +not measured +- +- +5x +-$"
check "a figure with its own limit" "$t" "^start-up to the main window, cold +0.61 s +- +- +0.5 s \(over\) +shown$"
check "a window figure past its goal" "$t" "^F2 of a 1,000-line receipt, window shown, against prepared INSERTs of its rows +300.0 ms +20.0 ms +15.00x +3x \\(over\\) +shown$"
check "a figure in MB within its goal" "$t" "^peak memory saving 10,000 lines, window shown, against the open window +120.0 MB +60.0 MB +2.00x +3x +shown$"
check "the login dialog is shown" "$t" "^start-up to the login dialog, whole process, against a process showing a plain dialog +60.0 ms +40.0 ms +1.50x +1.5x +shown$"
check "a window goal not measured" "$t" "^loading a stored 10,000-line voucher +not measured +- +- +3x raw read and a plain table +-$"
check "a print figure within its goal" "$t" "^1,000-line voucher to PDF, against a plain QPainter loop +90.0 ms +40.0 ms +2.25x +3x +no$"
check "the preview is shown" "$t" "^preview's first page of the 1,000-line voucher +0.120 s +- +- +0.3 s +shown$"
check "the article query is shown" "$t" "^article query: quick-search keystroke, median +0.222 ms +- +- +20 ms +shown$"
check "a replay past its goal" "$t" "^replaying 1,000 changed articles on three group databases +400.0 ms +100.0 ms +4.00x +3x \\(over\\) +no$"
check "a wave 3 goal not measured" "$t" "^print data of a 1,000-line voucher +not measured +- +- +2x prepared INSERTs of the same rows +-$"
check "--list names a wave 3 goal" "$work/list" "voucher picker first page over 100,000 vouchers: 3x raw SQLite"
rm "$work/out/orv_bench_ado.txt"
bash "$script" --from "$work/out" >"$work/table2"
check "start-up not measured" "$work/table2" "^start-up to the main window +not measured +- +- +0.5 s, 2.5x a plain main window +-$"
if grep -qE "^(type-ahead keystroke|import of 10,000 lines|grid 10,000x120|posting 1,000 lines) +not measured" "$t"; then
  echo "FAILED: a measured goal reads \"not measured\""
  fail=1
fi
[ "$fail" = 0 ] || { echo "--- table:"; cat "$t"; }
exit "$fail"
