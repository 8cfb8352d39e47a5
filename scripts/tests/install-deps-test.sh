#!/usr/bin/env bash
# Runs scripts/install-deps with dpkg-query, apt-get, sudo and id stubbed, as root and as a
# user, and checks the command lines it would run.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stub() {  # name, body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}

run_as() {  # uid, with sudo (yes/no)
  rm -rf "$work/bin" "$work/log"
  mkdir -p "$work/bin"
  stub id 'if [ "${1:-}" = "-u" ]; then echo '"$1"'; else /usr/bin/id "$@"; fi'
  stub dpkg-query 'exit 1'
  stub apt-get 'echo "apt-get $*" >>'"$work/log"
  if [ "$2" = yes ]; then
    stub sudo 'echo "sudo $*" >>'"$work/log"'; shift; [ "$1" = -E ] && shift; exec "$@"'
  fi
  # A PATH without the real sudo: the stubs and the basic tools only.
  PATH="$work/bin:/usr/bin:/bin" APT_GET=apt-get bash "$script" >/dev/null
}

fail=0
check() {  # description, expected pattern
  if ! grep -qE -- "$2" "$work/log"; then
    echo "FAILED: $1"
    cat "$work/log"
    fail=1
  fi
}

# /usr/bin/sudo may exist on this machine; hide it by giving root no sudo stub and checking
# that no line goes through sudo.
run_as 0 no
check "root: update without sudo" '^apt-get update -qq$'
check "root: install without sudo" '^apt-get install -y -qq --no-install-recommends .*qt6-base-dev'
if grep -q '^sudo' "$work/log"; then echo "FAILED: root went through sudo"; fail=1; fi

run_as 1000 yes
check "user: update through sudo -E" '^sudo -E apt-get update -qq$'
check "user: install through sudo -E" '^sudo -E apt-get install -y -qq --no-install-recommends '

[ "$fail" -eq 0 ] && echo "install-deps: root without sudo and user with sudo: ok"
exit "$fail"
