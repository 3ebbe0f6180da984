#!/bin/sh
# Prepares what the office tests need at run time: a running CUPS daemon
# whose default printer is a PDF queue (cups-pdf writes into ~/PDF), so the
# print tests never reach a real printer. Safe to run again: it only does
# what is missing. Needs root (or sudo) to start cupsd and add the queue.
set -eu

QUEUE=PDF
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

# The PDF queue, enabled and accepting, as the default destination.
if ! lpstat -v "$QUEUE" >/dev/null 2>&1; then
    $SUDO lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m "$PPD"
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
if ! lpstat -d 2>/dev/null | grep -q ": $QUEUE\$"; then
    $SUDO lpadmin -d "$QUEUE"
fi

echo "office-test-env: default printer $(lpstat -d | sed 's/.*: //') -> $(lpstat -v "$QUEUE" | sed 's/.*: //')"
