#!/usr/bin/env bash
# How long the main window takes to answer clicks, wheel turns and keys while "TODOS" runs over
# the month that bench/mes_erp_gera.sh loaded (see bench/janela_cliques_bench.cpp), with the
# machine's load before and after.
#
#   bench/janela_cliques_mede.sh [ARQUIVO_SAIDA]
#
# BENCH_BANCO names the databases as for the generator (benchloja: the small store);
# VUDI_ERP_DIR the server's folder (default build/erp-server); VUDI_BENCH another build's binary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${VUDI_BENCH:-$root/build/bench/janela_cliques_bench}
env_file=${VUDI_ERP_DIR:-$root/build/erp-server}/connection.env
[ -f "$env_file" ] || { echo "servidor parado: $env_file não existe" >&2; exit 1; }
# shellcheck disable=SC1090
. "$env_file"
export VUDI_TEST_DB_SOCKET VUDI_TEST_DB_USER VUDI_TEST_DB_PASSWORD
echo "carga antes: $(cut -d' ' -f1-3 /proc/loadavg)"
set +e
QT_QPA_PLATFORM=offscreen "$bench" "$@"
rc=$?
set -e
echo "carga depois: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $rc
