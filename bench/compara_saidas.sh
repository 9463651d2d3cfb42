#!/usr/bin/env bash
# Compares the files of two builds of the command-line program over the fixture month, byte for
# byte, with the defaults and with each option that changes what block C reads. The fixture is
# loaded again before every run, so that the NFC-e values one run writes back to the ERP do not
# reach the next.
#
#   bench/compara_saidas.sh PROGRAMA_ANTES [PROGRAMA_DEPOIS]
#
# PROGRAMA_DEPOIS defaults to this build's. Needs the private server (scripts/erp-server).
# Prints one line per case and ends with status 1 when any pair of files differs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
antes=${1:?uso: bench/compara_saidas.sh PROGRAMA_ANTES [PROGRAMA_DEPOIS]}
depois=${2:-$root/build/app/cli/vudirozazezav-cli}
env_file=${VUDI_ERP_DIR:-$root/build/erp-server}/connection.env
[ -f "$env_file" ] || { echo "servidor privado parado: VUDI_ERP_PORT=... scripts/erp-server start" >&2; exit 1; }
# shellcheck disable=SC1090
. "$env_file"
sql() { mariadb --no-defaults --socket="$VUDI_TEST_DB_SOCKET" --user="$VUDI_TEST_DB_USER" \
          --password="$VUDI_TEST_DB_PASSWORD" "$@"; }
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
fixture=$root/tests/fixtures/erp

carrega() {  # extra SQL run on the company database after the seed
  sql <<'SQL'
DROP DATABASE IF EXISTS compara_kivo;
DROP DATABASE IF EXISTS compara_empresa;
CREATE DATABASE compara_kivo CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE compara_empresa CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
SQL
  sql compara_kivo <"$fixture/catalog.sql"
  sql compara_kivo -e "INSERT INTO kivo_empresa (cd_empresa, nm_empresa, nm_db) VALUES ('001', 'COMPARA', 'compara_empresa')"
  sql compara_empresa <"$fixture/company.sql"
  sql compara_empresa <"$fixture/seed.sql"
  [ -z "$1" ] || sql compara_empresa -e "$1"
}

roda() {  # programa arquivo opções...
  local cli=$1 saida=$2 rc=0
  shift 2
  printf '%s\n%s\n' kivo123 "$VUDI_TEST_DB_PASSWORD" |
    HOME=$trabalho "$cli" --socket "$VUDI_TEST_DB_SOCKET" --banco compara_kivo \
      --usuario-banco "$VUDI_TEST_DB_USER" --senha-banco-stdin --empresa 001 --usuario operador --senha-stdin \
      --loja 001 --periodo 2024-03 --arquivo "$saida" "$@" >"$saida.log" 2>&1 || rc=$?
  # 6: written, with findings of the file check (the same for both builds when the files agree)
  [ $rc -eq 0 ] || [ $rc -eq 6 ] || { echo "  $cli terminou com $rc:"; tail -3 "$saida.log"; }
}

casos=("" "--cupom-fiscal" "--f120" "--sem-nfce" "--de-uma-vez" "--criterio 2" "--criterio 1"
       "--buffer-notas 1" "--cupom-fiscal --de-uma-vez")
# The injunction on the PIS/COFINS base changes how own NF-e totals are read.
extras=("" "UPDATE empresa SET sn_liminarbcpis = '1'")
falhas=0
n=0
for extra in "${extras[@]}"; do
  for caso in "${casos[@]}"; do
    n=$((n + 1))
    read -ra opcoes <<<"$caso"
    carrega "$extra"
    roda "$antes" "$trabalho/a$n.txt" "${opcoes[@]}"
    carrega "$extra"
    roda "$depois" "$trabalho/d$n.txt" "${opcoes[@]}"
    rotulo="${caso:-padrão}${extra:+ (com liminar)}"
    if cmp -s "$trabalho/a$n.txt" "$trabalho/d$n.txt" && [ -s "$trabalho/a$n.txt" ]; then
      printf '  igual      %s (%d linhas)\n' "$rotulo" "$(wc -l <"$trabalho/a$n.txt")"
    else
      printf '  DIFERENTE  %s\n' "$rotulo"
      diff <(iconv -f WINDOWS-1252 -t UTF-8 "$trabalho/a$n.txt" 2>/dev/null) \
           <(iconv -f WINDOWS-1252 -t UTF-8 "$trabalho/d$n.txt" 2>/dev/null) | head -10 || true
      falhas=$((falhas + 1))
    fi
  done
done
sql -e "DROP DATABASE IF EXISTS compara_kivo; DROP DATABASE IF EXISTS compara_empresa"
[ $falhas -eq 0 ] || { echo "$falhas de $n casos diferem"; exit 1; }
echo "os $n casos dão o mesmo arquivo"
