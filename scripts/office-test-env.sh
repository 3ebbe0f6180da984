#!/bin/sh
# Prepares what the office tests need at run time: a running CUPS daemon
# with a PDF queue of the tests' own (SepranaTests), so the print tests never
# reach a real printer and never write into anyone's ~/PDF. cups-pdf writes
# what this queue prints into a folder of its own,
# /var/spool/cups-pdf-seprana-tests/<user>; the tests make the queue their
# default through PRINTER and LPDEST, the system's default printer stays as
# it is. Safe to run again: it only does what is missing. Needs root (or
# sudo) to start cupsd and add the queue.
set -eu

QUEUE=SepranaTests
INSTANCE=seprana-tests
OUTBOX=/var/spool/cups-pdf-$INSTANCE
CONF=/etc/cups/cups-pdf-$INSTANCE.conf
PPD=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

if [ "$(id -u)" -eq 0 ]; then
    SUDO=
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo -n"
else
    echo "office-test-env: needs root or sudo to prepare CUPS" >&2
    exit 1
fi

PATH="$PATH:/usr/sbin:/sbin"
for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "office-test-env: $tool is missing (Debian packages cups, printer-driver-cups-pdf)" >&2
        exit 1
    fi
done

# The scheduler: started when it does not answer yet (no systemd in CI).
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    $SUDO cupsd
    tries=0
    until lpstat -r 2>/dev/null | grep -q "is running"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "office-test-env: cupsd did not come up within 10 s" >&2
            exit 1
        fi
        sleep 0.1
    done
fi

# cups-pdf reads the settings of the device cups-pdf:/NAME from
# cups-pdf-NAME.conf: this instance writes into the tests' folder, one
# subfolder per user, never into a home folder.
if [ ! -f "$CONF" ]; then
    printf '%s\n' \
        "# The Сепрана tests' PDF queue ($QUEUE): written by scripts/office-test-env.sh" \
        "Out $OUTBOX/\${USER}" \
        "AnonDirName $OUTBOX/ANONYMOUS" \
        "Grp lpadmin" \
        "DecodeHexStrings 1" | $SUDO tee "$CONF" >/dev/null
fi
$SUDO mkdir -p "$OUTBOX"
$SUDO chmod 755 "$OUTBOX"

# The queue, enabled and accepting.
if ! lpstat -v "$QUEUE" >/dev/null 2>&1; then
    $SUDO lpadmin -p "$QUEUE" -E -v "cups-pdf:/$INSTANCE" -m "$PPD"
fi
if ! lpstat -p "$QUEUE" 2>/dev/null | grep -q "enabled"; then
    $SUDO cupsenable "$QUEUE"
fi
if ! lpstat -a "$QUEUE" 2>/dev/null | grep -q "accepting"; then
    $SUDO cupsaccept "$QUEUE"
fi
# The office sends PDF; CUPS turns it into PostScript for cups-pdf, which
# makes a PDF again. Only the cairo renderer keeps the text readable on the
# way (the tests check the printed text with pdftotext).
if ! lpoptions -p "$QUEUE" 2>/dev/null | grep -q "pdftops-renderer=pdftocairo"; then
    $SUDO lpadmin -p "$QUEUE" -o pdftops-renderer-default=pdftocairo
fi

echo "office-test-env: test queue $QUEUE -> $(lpstat -v "$QUEUE" | sed 's/.*: //'), printing into $OUTBOX/<user>"
