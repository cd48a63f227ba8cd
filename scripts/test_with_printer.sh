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
# run; both are put back afterwards. The tests never print on the machine's
# printers: they must pass here exactly as on a machine without any.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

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

# The print server: through the service manager where there is one, else
# started by hand (containers).
# lpstat -r exits 0 either way: its words tell.
scheduler_up() { [[ "$(lpstat -r 2>/dev/null)" == *'scheduler is running'* ]]; }
if ! scheduler_up; then
  if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    $SUDO systemctl start cups
  else
    $SUDO /usr/sbin/cupsd
  fi
  for _ in $(seq 50); do
    scheduler_up && break
    sleep 0.2
  done
fi
scheduler_up || { echo "The print server did not start" >&2; exit 1; }

queue=PDF
if ! lpstat -v "$queue" >/dev/null 2>&1; then
  ppd=$(lpinfo -m | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
  ppd=${ppd:-$(lpinfo -m | awk '/CUPS-PDF/ {print $1; exit}')}
  $SUDO lpadmin -p "$queue" -v cups-pdf:/ -m "$ppd" -E
fi
$SUDO lpadmin -d "$queue"

if [ -n "${PAPER:-}" ]; then
  case "$PAPER" in
    a4|A4) papersize=a4; media=A4 ;;
    letter|Letter) papersize=letter; media=Letter ;;
    *) echo "PAPER must be a4 or letter" >&2; exit 2 ;;
  esac
  old_papersize=$(cat /etc/papersize 2>/dev/null || true)
  old_media=$(lpoptions -p "$queue" -l | sed -n 's/^PageSize[^:]*:.*\*\([^ ]*\).*/\1/p')
  restore() {
    if [ -n "$old_papersize" ]; then echo "$old_papersize" | $SUDO tee /etc/papersize >/dev/null; fi
    if [ -n "$old_media" ]; then $SUDO lpadmin -p "$queue" -o PageSize-default="$old_media"; fi
  }
  trap restore EXIT
  echo "$papersize" | $SUDO tee /etc/papersize >/dev/null
  $SUDO lpadmin -p "$queue" -o PageSize-default="$media"
fi

echo "Default printer: $(lpstat -d)"
./test.sh "$@"
