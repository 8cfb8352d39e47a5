#!/usr/bin/env bash
# The start on the demo database, as scripts/start runs it, in a new program folder:
# without a session the program waits in the login dialog; the demo administrator logs in.
set -euo pipefail
programa="$1"
capturas="${2:-}"
carpeta=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$carpeta"' EXIT
export ORVOLAN_DIR="$carpeta" QT_QPA_PLATFORM=offscreen
# The user's own folders (auto-save, temporary files, the error log) are the run's too: nothing
# lands in the home of whoever runs the test.
export XDG_STATE_HOME="$carpeta/estado" XDG_DATA_HOME="$carpeta/datos" XDG_CACHE_HOME="$carpeta/cache"
unset ORVOLAN_CLAVE_CIFRADO
plazo=60  # seconds at the most for each wait; a loaded machine is slow, a hung program is not

# True once the file exists and holds a line matching the pattern.
esperaLinea() {
  local archivo="$1" patron="$2" fin=$((SECONDS + plazo))
  until [ -f "$archivo" ] && grep -q "$patron" "$archivo"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    sleep 0.1
  done
}

# True once the process sleeps without using processor time for half a second: it waits for
# the user (its event loop), where a failing start would have ended.
esperaInactivo() {
  local fin=$((SECONDS + plazo)) antes= ahora= quietos=0
  while [ "$quietos" -lt 5 ]; do
    [ -r "/proc/$pid/stat" ] && kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$fin" ] || return 1
    ahora=$(awk '{print $3, $14 + $15}' "/proc/$pid/stat")
    if [ "${ahora%% *}" = S ] && [ "$ahora" = "$antes" ]; then
      quietos=$((quietos + 1))
    else
      quietos=0
    fi
    antes=$ahora
    sleep 0.1
  done
}

# No session command line: the login dialog is shown and waits for the user; asked to, the
# program says once it has been painted.
ORV_INICIO_MEDIDO=1 "$programa" --demo >"$carpeta/salida1.txt" 2>&1 &
pid=$!
esperaLinea "$carpeta/salida1.txt" 'Diálogo de acceso mostrado' || {
  echo "el diálogo de acceso no se mostró"; cat "$carpeta/salida1.txt"; exit 1; }
esperaLinea "$carpeta/BASES.TXT" '^DEMO / SQLITE,demo,' || {
  echo "BASES.TXT sin la conexión de demostración"; cat "$carpeta/salida1.txt"; exit 1; }
[ -f "$carpeta/datos/demo.db" ] || { echo "no se creó datos/demo.db"; exit 1; }
esperaInactivo || {
  echo "sin línea de sesión no quedó esperando en el diálogo"; cat "$carpeta/salida1.txt"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The demo administrator's session on the same database reaches the main window, which
# waits for the user; with --captura it saves a picture of a voucher entered there.
png="$carpeta/principal.png"
"$programa" --demo --captura="$png" " ; @server=sqlite; @dbname=demo; @usuario=ADMIN; @Password=admin; @ParametroAdicional=; vunt@ ; @UsuarioLogeado = ADMIN; @Caja=1;" >"$carpeta/salida2.txt" 2>&1 &
pid=$!
esperaLinea "$carpeta/salida2.txt" 'Sesión abierta: usuario ADMIN, base de datos demo' || {
  echo "la sesión del administrador no se abrió"; cat "$carpeta/salida2.txt"; exit 1; }
esperaLinea "$carpeta/salida2.txt" 'Captura guardada' || {
  echo "la ventana principal no guardó su captura"; cat "$carpeta/salida2.txt"; exit 1; }
esperaInactivo || {
  echo "la ventana principal no quedó esperando al usuario"; cat "$carpeta/salida2.txt"; exit 1; }
kill -0 "$pid" || { echo "el programa terminó sin cerrar la ventana"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -s "$png" ] || { echo "captura vacía"; exit 1; }
if [ -n "$capturas" ]; then mkdir -p "$capturas" && cp "$png" "$capturas/ventana-principal.png"; fi
# A database that cannot be opened ends the run as a failure.
set +e
"$programa" --demo " ; @server=sqlite; @dbname=noexiste; @usuario=ADMIN; @Password=admin;" >"$carpeta/salida3.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "una base que no abre terminó con $rc"; cat "$carpeta/salida3.txt"; exit 1; }
echo "inicio de demostración: diálogo de acceso y ventana principal del administrador"
