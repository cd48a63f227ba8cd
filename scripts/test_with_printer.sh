#!/usr/bin/env bash
# Runs the tests on a machine with a printer, as most office desks have one:
# installs CUPS and its PDF printer when missing, starts the print server
# when it is not running, adds the queue "PDF" when there is none, makes it
# the default printer and runs ./test.sh with the arguments given (ctest's).
#
#   scripts/test_with_printer.sh                  # the whole suite
#   scripts/test_with_printer.sh -R 'Print|Prt'   # some tests
#   PAPER=letter scripts/test_with_printer.sh     # the machine's paper letter
#
# PAPER (a4 or letter) sets /etc/papersize and the queue's paper for the
# run. However the script ends (tests failing, an error, Ctrl-C, SIGTERM or
# SIGHUP to it or its process group), it puts
# the machine back as it found it: the default printer (or none), the queue
# (removed when the script added it, else its paper as it was),
# /etc/papersize (its text, or no file) and the print server (stopped when
# the script started it). The packages it installs stay installed.
# The tests never print on the machine's printers: they must pass here
# exactly as on a machine without any.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

case "${PAPER:-}" in
  '') ;;
  a4|A4) papersize=a4; media=A4 ;;
  letter|Letter) papersize=letter; media=Letter ;;
  *) echo "PAPER must be a4 or letter" >&2; exit 2 ;;
esac

missing=()
for p in cups cups-client printer-driver-cups-pdf; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

queue=PDF
# What the script changed, and how it was before; restore() reads these.
state=$(mktemp -d)          # the old /etc/papersize; an empty home (below)
started_pid=""              # the print server the script started by hand
started_unit=""             # ... or through the service manager
queue_added=""
default_set=""; old_default=""
queue_paper_set=""; old_queue_paper=""
papersize_set=""

# The words of lpstat and lpoptions are read: in English whatever the locale.
# The server's own settings (the default printer, the queue's paper) are
# read as other users and programs get them: no LPDEST or PRINTER, no
# lpoptions file of this user or of the machine.
server=$(LC_ALL=C lpstat -H)
server_says() {
  env -u LPDEST -u PRINTER LC_ALL=C HOME="$state" CUPS_SERVERROOT="$state" \
      CUPS_SERVER="$server" "$@"
}
server_default() {
  server_says lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' || true
}
queue_paper() {
  server_says lpoptions -p "$queue" | tr ' ' '\n' | sed -n 's/^PageSize=//p' || true
}
# lpstat -r exits 0 either way: its words tell.
scheduler_up() { [[ "$(LC_ALL=C lpstat -r 2>/dev/null)" == *'scheduler is running'* ]]; }

# Each step of restore() is checked: "Put back" only for what is back as
# it was, "Not put back" (and a failing exit) for what is not.
put_back() { echo "Put back: $1"; }
not_put_back() { echo "Not put back: $1" >&2; failed=1; }

restore() {
  local rc=$?
  set +e
  trap '' INT TERM HUP
  failed=""
  if [ -n "$papersize_set" ]; then
    if [ -f "$state/papersize" ]; then
      $SUDO tee /etc/papersize <"$state/papersize" >/dev/null && cmp -s "$state/papersize" /etc/papersize
    else
      $SUDO rm -f /etc/papersize && [ ! -e /etc/papersize ]
    fi && put_back "/etc/papersize ($(cat /etc/papersize 2>/dev/null || echo none))" \
       || not_put_back "/etc/papersize ($(cat /etc/papersize 2>/dev/null || echo none))"
  fi
  if [ -n "$queue_added" ]; then
    if $SUDO lpadmin -x "$queue" && ! lpstat -v "$queue" >/dev/null 2>&1; then
      put_back "queue $queue removed"
    else
      not_put_back "queue $queue is still there"
    fi
  elif [ -n "$queue_paper_set" ]; then
    if [ -n "$old_queue_paper" ]; then
      $SUDO lpadmin -p "$queue" -o PageSize-default="$old_queue_paper"
    else
      $SUDO lpadmin -p "$queue" -R PageSize-default
    fi
    if [ "$(queue_paper)" == "$old_queue_paper" ]; then
      put_back "paper of $queue (${old_queue_paper:-as its driver has it})"
    else
      not_put_back "paper of $queue (${old_queue_paper:-as its driver has it}; now: $(queue_paper))"
    fi
  fi
  if [ -n "$default_set" ]; then
    if [ -n "$old_default" ]; then
      $SUDO lpadmin -d "$old_default"
    elif [ -n "$(server_default)" ]; then
      # lpadmin cannot clear the default; a removed default queue takes it along.
      local blank=gwcrm-no-default
      $SUDO lpadmin -p "$blank" -v file:///dev/null &&
        $SUDO lpadmin -d "$blank" && $SUDO lpadmin -x "$blank"
    fi
    if [ "$(server_default)" == "$old_default" ]; then
      put_back "default printer ${old_default:-none}"
    else
      not_put_back "default printer ${old_default:-none} (now: $(server_default))"
    fi
  fi
  if [ -n "$started_pid" ]; then
    $SUDO kill "$started_pid"
    wait "$started_pid"
  elif [ -n "$started_unit" ]; then
    $SUDO systemctl stop cups
  fi
  if [ -n "$started_pid$started_unit" ]; then
    if scheduler_up; then not_put_back "print server still running"; else put_back "print server stopped"; fi
  fi
  rm -rf "$state"
  if [ -n "$failed" ] && [ "$rc" == 0 ]; then rc=1; fi
  exit "$rc"
}
trap restore EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The print server: through the service manager where there is one, else
# started here (containers), in the foreground of a background job so that
# it is this script's to stop.
if ! scheduler_up; then
  if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    started_unit=cups
    $SUDO systemctl start cups
  else
    # In a session of its own: a signal to this script's process group (a
    # CI cancel, timeout) must not stop it before restore() has removed the
    # queue it serves; restore() stops it.
    setsid $SUDO /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
    started_pid=$!
  fi
  for _ in $(seq 50); do
    scheduler_up && break
    sleep 0.2
  done
fi
scheduler_up || { echo "The print server did not start" >&2; exit 1; }

old_default=$(server_default)
if ! lpstat -v "$queue" >/dev/null 2>&1; then
  ppd=$(lpinfo -m | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
  ppd=${ppd:-$(lpinfo -m | awk '/CUPS-PDF/ {print $1; exit}')}
  queue_added=1
  $SUDO lpadmin -p "$queue" -v cups-pdf:/ -m "$ppd" -E
fi
default_set=1
$SUDO lpadmin -d "$queue"

if [ -n "${PAPER:-}" ]; then
  if [ -e /etc/papersize ]; then cat /etc/papersize >"$state/papersize"; fi
  papersize_set=1
  echo "$papersize" | $SUDO tee /etc/papersize >/dev/null
  if [ -z "$queue_added" ]; then
    old_queue_paper=$(queue_paper)
    queue_paper_set=1
  fi
  $SUDO lpadmin -p "$queue" -o PageSize-default="$media"
fi

echo "Default printer: $(LC_ALL=C lpstat -d)"
./test.sh "$@"
