#!/usr/bin/env bash
# Time and peak memory of the conference of a big file: repeats the document lines of the
# hand-written two-establishment month (entries with C170, sales with C170 and NFC-e with C175)
# until the file reaches about N MB (default 100), then runs --conferencia on it in text, CSV
# and PDF.
#
#   bench/conferencia_mede.sh [MB] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
megas=${1:-100}
build=${2:-$root/build}
cli=$build/app/cli/vudirozazezav-cli
fonte=$root/tests/fixtures/conferencia/conferencia_2024-03.txt
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
arquivo=$pasta/efd.txt

# Head up to the first C100, the documents repeated, then the rest from C990 on.
awk -v alvo=$((megas * 1024 * 1024)) '
  /^\|C100\|/ && !fim { emdocs = 1 }
  /^\|C990\|/ { if (!fim) { fim = 1; while (total < alvo) { for (i = 1; i <= n; i++) { print docs[i]; total += length(docs[i]) + 1 } } } }
  { if (emdocs && !fim) { docs[++n] = $0 } else print; total += length($0) + 1 }
' "$fonte" >"$arquivo"
echo "arquivo: $(du -m "$arquivo" | cut -f1) MB, $(wc -l <"$arquivo") linhas"

for formato in texto csv pdf; do
  saida=$pasta/conferencia.$formato
  /usr/bin/time -f "$formato: %e s de relógio, %U s de CPU, pico de memória %M KB" \
    "$cli" --conferencia "$arquivo" --formato "$formato" --saida "$saida" >/dev/null
done

# The window: the conference on its worker thread while the event loop ticks.
if [ -x "$build/bench/conferencia_janela_bench" ]; then
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$pasta/dados \
    /usr/bin/time -f "janela: pico de memória %M KB" "$build/bench/conferencia_janela_bench" "$arquivo"
  rm -rf "$runtime"
fi
