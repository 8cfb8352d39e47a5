#!/usr/bin/env bash
# The start on the demo database, as scripts/start runs it, in a new program folder:
# without a session the program waits in the login dialog; the demo administrator logs in.
set -euo pipefail
programa="$1"
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
export ORVOLAN_DIR="$carpeta" QT_QPA_PLATFORM=offscreen
unset ORVOLAN_CLAVE_CIFRADO

# No session command line: the login dialog is shown and waits for the user.
set +e
timeout 5 "$programa" --demo >"$carpeta/salida1.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 124 ] || { echo "sin línea de sesión terminó ($rc) en vez de esperar en el diálogo"; cat "$carpeta/salida1.txt"; exit 1; }
[ -f "$carpeta/datos/demo.db" ] || { echo "no se creó datos/demo.db"; exit 1; }
grep -q '^DEMO / SQLITE,demo,' "$carpeta/BASES.TXT" || { echo "BASES.TXT sin la conexión de demostración"; exit 1; }

# The demo administrator's session on the same database.
"$programa" --demo " ; @server=sqlite; @dbname=demo; @usuario=ADMIN; @Password=admin; @ParametroAdicional=; vunt@ ; @UsuarioLogeado = ADMIN; @Caja=1;" >"$carpeta/salida2.txt" 2>&1
grep -q 'Sesión abierta: usuario ADMIN, base de datos demo' "$carpeta/salida2.txt" || { cat "$carpeta/salida2.txt"; exit 1; }
# A database that cannot be opened ends the run as a failure.
set +e
"$programa" --demo " ; @server=sqlite; @dbname=noexiste; @usuario=ADMIN; @Password=admin;" >"$carpeta/salida3.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "una base que no abre terminó con $rc"; cat "$carpeta/salida3.txt"; exit 1; }
echo "inicio de demostración: diálogo de acceso y sesión del administrador"
