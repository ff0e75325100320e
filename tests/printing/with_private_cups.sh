#!/usr/bin/env bash
# Runs a command beside a private CUPS scheduler: its own folder, port and socket, PDF queues
# whose jobs land in files, and CUPS_SERVER pointing every CUPS client of the command (Qt's print
# support included) at it. Nothing of the machine's own CUPS is read or touched, so runs of this
# script in parallel cannot meet.
#
# Two sheet queues (A4) and three roll queues: 80 and 58 mm rolls whose driver takes a page of
# any length and cuts after a job, as thermal printers' drivers do, and a 58 mm roll that offers
# only two fixed lengths and no cutter.
#
#   with_private_cups.sh COMMAND [ARGS...]
#
# The command sees TELLARY_CUPS_DIR (the private folder: out/<queue>.pdf holds each queue's last
# job, log/ the scheduler's logs). Exit status: the command's; 77 (reported as skipped) when the
# CUPS scheduler or the PDF tools are not installed; 1 when the scheduler would not start.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $*"; exit 77; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || skip "no CUPS scheduler (cupsd); scripts/bootstrap installs it"
for tool in lpadmin lpstat pdftoppm pdfimages pdfinfo; do
    command -v "$tool" >/dev/null || skip "no $tool; scripts/bootstrap installs it"
done
filters=/usr/lib/cups/filter
[ -x "$filters/pdftopdf" ] || skip "no CUPS pdftopdf filter (cups-filters)"
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

# A short path: the socket's full name must fit in a sockaddr_un.
dir=$(mktemp -d /tmp/tly-cups.XXXXXX) || exit 1
# The scheduler runs its filters as an unprivileged user, who must reach the spool and the PPDs.
chmod 755 "$dir"
mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,out,ppd}
socket=$dir/cups.sock
pid=

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    fi
    if [ -n "${TELLARY_KEEP_CUPS_DIR:-}" ]; then echo "private CUPS folder kept: $dir"; else rm -rf "$dir"; fi
}
child=
trap cleanup EXIT
# Bash would only act on a signal once the command ended: hand it on, then clean up.
trap '[ -n "$child" ] && kill -TERM "$child" 2>/dev/null; exit 143' TERM INT

run_as=()
if [ "$(id -u)" -ne 0 ]; then
    # Without root the scheduler runs everything as the caller.
    run_as=(User "$(id -un)" Group "$(id -gn)")
fi

cat >"$dir/conf/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
${run_as[0]:-} ${run_as[1]:-}
${run_as[2]:-} ${run_as[3]:-}
CONF

export CUPS_SERVER=$socket
unset CUPS_USER CUPS_ENCRYPTION

started=0
for attempt in $(seq 1 8); do
    # A port that another program holds makes the scheduler stop at once (FatalErrors listen);
    # then the next attempt takes another one.
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    cat >"$dir/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $socket
LogLevel warn
FatalErrors config listen log
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    # The scheduler dies with this script, even when the script itself is killed.
    setpriv --pdeathsig TERM "$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        >"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    # Up to a minute on a loaded machine: wait for the scheduler to answer, not for a clock.
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || break
        if lpstat -r 2>/dev/null | grep -q "is running"; then started=1; break; fi
        sleep 0.1
    done
    [ $started -eq 1 ] && break
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    pid=
    echo "private CUPS did not start on port $port (attempt $attempt):" >&2
    tail -n 5 "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null
done
if [ $started -ne 1 ]; then
    echo "the private CUPS scheduler would not start" >&2
    exit 1
fi

# Sheet queues: name, page keyword, width and length, imageable area (left bottom right top),
# all in points.
queues=(
    "tellary-a4 A4 595.28 841.89 12 12 583.28 829.89"
    "tellary-spare A4 595.28 841.89 12 12 583.28 829.89"
)
for queue in "${queues[@]}"; do
    read -r name size width length left bottom right top <<<"$queue"
    sed -e "s/@SIZE@/$size/g" -e "s/@WIDTH@/$width/g" -e "s/@LENGTH@/$length/g" \
        -e "s/@AREA@/$left $bottom $right $top/g" "$here/pdf_printer.ppd.in" >"$dir/ppd/$name.ppd"
done

# A roll printer's PPD: the media's width and the printable strip's left and right edges, its
# page sizes as KEYWORD:LENGTH (points; the first is the default), and "custom" and "cut" when it
# takes a page of any length (up to 9000 points, 3.2 m) and cuts after a job.
roll_ppd() {
    local width=$1 left=$2 right=$3 sizes=$4 features=$5 first
    first=${sizes%%:*}
    sed -e '/^\*OpenUI \*PageSize/,$d' -e "s/@SIZE@/roll/g" "$here/pdf_printer.ppd.in"
    local options=(PageSize PageRegion)
    for option in "${options[@]}"; do
        echo "*OpenUI *$option: PickOne"
        echo "*OrderDependency: 10 AnySetup *$option"
        echo "*Default$option: $first"
        for entry in ${sizes//,/ }; do
            echo "*$option ${entry%%:*}/${entry%%:*}: \"<</PageSize[$width ${entry##*:}]/ImagingBBox null>>setpagedevice\""
        done
        echo "*CloseUI: *$option"
    done
    echo "*DefaultImageableArea: $first"
    echo "*DefaultPaperDimension: $first"
    for entry in ${sizes//,/ }; do
        echo "*ImageableArea ${entry%%:*}/${entry%%:*}: \"$left 0 $right ${entry##*:}\""
        echo "*PaperDimension ${entry%%:*}/${entry%%:*}: \"$width ${entry##*:}\""
    done
    if [[ $features == *custom* ]]; then
        cat <<PPD
*VariablePaperSize: True
*MaxMediaWidth: "$width"
*MaxMediaHeight: "9000"
*HWMargins: $left 0 $(awk "BEGIN { print $width - $right }") 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 $width
*ParamCustomPageSize Height: 2 points 36 9000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
PPD
    fi
    if [[ $features == *cut* ]]; then
        cat <<'PPD'
*OpenUI *CutMedia/Cut: PickOne
*OrderDependency: 20 AnySetup *CutMedia
*DefaultCutMedia: None
*CutMedia None/Never: "<</CutMedia 0>>setpagedevice"
*CutMedia EndOfJob/After the job: "<</CutMedia 2>>setpagedevice"
*CloseUI: *CutMedia
*cupsIPPFinishings 3/none: "*CutMedia None"
*cupsIPPFinishings 63/trim-after-job: "*CutMedia EndOfJob"
PPD
    fi
    sed -n '/^\*OpenUI \*Resolution/,$p' "$here/pdf_printer.ppd.in"
}
roll_ppd 226.77 11.34 215.43 X80MMY297MM:841.89 "custom cut" >"$dir/ppd/tellary-roll80.ppd"
roll_ppd 164.41 14.17 150.24 X58MMY210MM:595.28 "custom cut" >"$dir/ppd/tellary-roll58.ppd"
roll_ppd 164.41 14.17 150.24 X58MMY210MM:595.28,X58MMY500MM:1417.32 "" \
    >"$dir/ppd/tellary-roll58-paged.ppd"

for ppd in "$dir"/ppd/*.ppd; do
    name=$(basename "$ppd" .ppd)
    if ! lpadmin -p "$name" -E -v "file://$dir/out/$name.pdf" -P "$ppd" 2>"$dir/log/lpadmin.err"; then
        grep -v "deprecated" "$dir/log/lpadmin.err" >&2
        echo "could not create the queue $name" >&2
        exit 1
    fi
done

export TELLARY_CUPS_DIR=$dir
"$@" &
child=$!
wait "$child"
status=$?
child=
if [ $status -ne 0 ]; then
    echo "---- private CUPS error log (last lines) ----"
    tail -n 40 "$dir/log/error_log" 2>/dev/null
fi
exit $status
