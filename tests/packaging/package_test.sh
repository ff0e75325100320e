#!/usr/bin/env bash
# The Debian packages from end to end: built from the build tree with CPack, their control data
# and contents checked and lintian run on them, installed into this machine with apt-get, the
# installed programs run and their manual pages looked up, then removed and purged. Exit 77
# (skipped) where installing is impossible.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION WORK_DIR
#
# CI machines are thrown away afterwards; on a developer's machine the test leaves alone
# packages that someone installed before it.
set -euo pipefail
shopt -s extglob
export LC_ALL=C.UTF-8

build=$(realpath "$1")
source=$(realpath "$2")
version=$3
work=$4

packages=(tellary-config tellary-core-sim)
# The packages of the libraries each package's programs link: dpkg-shlibdeps must find every one
# in the binaries, and the package must depend on it.
declare -A library=([tellary-config]="libqt6widgets6 libcurl4 libssl3 libcups2 libqrencode4 libsqlite3-0"
                    [tellary-core-sim]=libsqlite3-0)
app_id=kz.tellary.TellaryConfig
conf=/etc/tellary-core-sim.conf
fonts=/usr/share/tellary/fonts

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
step() { echo "-- $*"; }
show() { sed 's/^/   | /' "$1" >&2; }

[ "$(id -u)" -eq 0 ] || skip "installing packages needs root"
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
    [[ "$status" == @(|un*) ]] ||
        skip "$p is on this machine already (dpkg status '$status'); the test would remove it"
done

installed=false
config_pid=
sim_pid=
cleanup() {
    [ -z "$config_pid" ] || kill "$config_pid" 2>/dev/null || true
    [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
    # dpkg, unlike apt-get, passes over a package that is gone already.
    if $installed; then dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"
arch=$(dpkg --print-architecture)
deb_of() { echo "$work/packages/${1}_${version}_${arch}.deb"; }

step "cpack on the build tree"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1; then
    show "$work/cpack.log"
    fail "cpack failed"
fi

for p in "${packages[@]}"; do
    step "control data and contents of $p"
    deb=$(deb_of "$p")
    [ -f "$deb" ] || fail "no $deb; cpack wrote: $(ls "$work/packages")"
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = "$p" ] || fail "$p: Package is '$(field Package)'"
    [ "$(field Version)" = "$version" ] || fail "$p: Version is '$(field Version)', not $version"
    [ -n "$(field Maintainer)" ] || fail "$p: no Maintainer"
    [ -n "$(field Section)" ] || fail "$p: no Section"
    depends=$(field Depends)
    dpkg-deb -R "$deb" "$work/unpacked-$p"
    # dpkg-shlibdeps asked again, on the packaged programs: a library it does not name is one the
    # binaries do not link, and a Depends written by hand would only hide that.
    mkdir -p "$work/shlibdeps-$p/debian"
    touch "$work/shlibdeps-$p/debian/control"
    mapfile -t programs < <(find "$work/unpacked-$p/usr/bin" -type f)
    found=$(cd "$work/shlibdeps-$p" && dpkg-shlibdeps -O "${programs[@]}" 2>"$work/shlibdeps-$p.log") || {
        show "$work/shlibdeps-$p.log"
        fail "$p: dpkg-shlibdeps failed on ${programs[*]}"
    }
    for needed in libc6 ${library[$p]}; do
        [[ "$found, " == *" $needed ("* || "$found, " == *"=$needed ("* ]] ||
            fail "$p: dpkg-shlibdeps does not find $needed in the programs ($found)"
        [[ "$depends, " == *"$needed ("* ]] || fail "$p: Depends '$depends' lacks $needed"
    done
    description=$(field Description)
    grep -q '[A-Za-z]' <<<"$description" || fail "$p: no English description"
    grep -qP '\p{Cyrillic}' <<<"$description" || fail "$p: no Russian description"
    if grep -rlaF -e "$source/" -e "$build/" "$work/unpacked-$p" >"$work/paths-$p.log"; then
        show "$work/paths-$p.log"
        fail "$p: the files above name the build machine's folders"
    fi
    changelog=$work/unpacked-$p/usr/share/doc/$p/changelog.gz
    [ -f "$changelog" ] || fail "$p: no /usr/share/doc/$p/changelog.gz"
    zcat "$changelog" >"$work/changelog-$p"
    newest=$(dpkg-parsechangelog -l "$work/changelog-$p" -S Version) ||
        fail "$p: dpkg-parsechangelog cannot read its changelog"
    [ "$newest" = "$version" ] || fail "$p: the newest changelog entry is $newest, not $version"
done

# Debian's policy checker: any error or warning fails, whatever lintian's own exit status says.
step "lintian"
if command -v lintian >/dev/null; then
    debs=("$(deb_of tellary-config)" "$(deb_of tellary-core-sim)")
    lintian_status=0
    lintian --fail-on error,warning "${debs[@]}" >"$work/lintian.log" 2>&1 || lintian_status=$?
    if [ "$lintian_status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.log"; then
        show "$work/lintian.log"
        fail "lintian (exit $lintian_status) found the errors or warnings above"
    fi
elif [ "${CI:-}" = true ]; then
    fail "lintian is not installed (scripts/bootstrap installs it)"
else
    echo "   lintian is not installed: the packages were not checked against Debian's policy"
fi

step "apt-get install"
installed=true
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y "$(deb_of tellary-config)" \
    "$(deb_of tellary-core-sim)" >"$work/install.log" 2>&1; then
    show "$work/install.log"
    fail "apt-get install failed"
fi

step "the simulated core's configuration file and user"
[ "$(stat -c '%a %U %G' "$conf")" = "600 root root" ] ||
    fail "$conf is $(stat -c '%a %U %G' "$conf"), not 600 root root"
token=$(sed -n 's/^token = //p' "$conf")
pin=$(sed -n 's/^admin-pin = //p' "$conf")
[[ "$token" =~ ^[0-9a-f]{32}$ ]] || fail "$conf: token '$token' is not 32 hex digits"
[[ "$pin" =~ ^[0-9]{8}$ ]] || fail "$conf: PIN '$pin' is not 8 digits"
grep -qF "$token" "$work/install.log" && grep -qF "$pin" "$work/install.log" ||
    fail "the install did not print the new token and PIN"
shell=$(getent passwd tellary-core-sim | cut -d: -f7) || fail "no user tellary-core-sim"
[[ "$shell" == */nologin ]] || fail "tellary-core-sim may log in (shell $shell)"

step "the service unit"
unit=$(dpkg -L tellary-core-sim | grep '/systemd/system/tellary-core-sim.service$') ||
    fail "no tellary-core-sim.service in the package"
if ! systemd-analyze verify "$unit" >"$work/verify.log" 2>&1; then
    show "$work/verify.log"
    fail "systemd-analyze verify refused $unit"
fi
if [ ! -d /run/systemd/system ] && pgrep -u tellary-core-sim >/dev/null; then
    fail "the service was started on a machine without systemd"
fi

step "manual pages"
if command -v man >/dev/null; then
    for program in tellary-config tellary-render tellary-core-sim; do
        page=$(man -w "$program" 2>&1) || fail "man -w $program finds no manual page: $page"
        owner=$(dpkg -S "$page" 2>/dev/null | cut -d: -f1) || true
        [[ " ${packages[*]} " == *" $owner "* ]] ||
            fail "man -w $program names $page, which is not from our packages (${owner:-none})"
    done
elif [ "${CI:-}" = true ]; then
    fail "man is not installed (scripts/bootstrap installs man-db)"
else
    echo "   man is not installed: the manual pages were not looked up"
fi

step "--version and --help without a display"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${nodisplay[@]}" /usr/bin/tellary-config --version) || fail "tellary-config --version failed"
[ "$out" = "tellary-config $version" ] || fail "tellary-config --version says '$out'"
"${nodisplay[@]}" /usr/bin/tellary-config --help | grep -q '^usage: tellary-config' ||
    fail "tellary-config --help shows no usage"
out=$(/usr/bin/tellary-core-sim --version) || fail "tellary-core-sim --version failed"
[ "$out" = "tellary-core-sim $version" ] || fail "tellary-core-sim --version says '$out'"

step "menu entry, icon and AppStream data"
desktop=/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
for line in 'Categories=Office;Finance;' 'Exec=tellary-config'; do
    grep -qxF "$line" "$desktop" || fail "$desktop lacks $line"
done
for key in 'Name' 'Name\[ru\]' 'Name\[kk\]' 'Comment'; do
    grep -q "^$key=." "$desktop" || fail "$desktop lacks $key"
done
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -s "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
file "/usr/share/icons/hicolor/256x256/apps/$icon.png" | grep -q 'PNG image data, 256 x 256' ||
    fail "no 256 px PNG icon $icon"
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    show "$work/appstream.log"
    fail "appstreamcli validate refused $metainfo"
}
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the newest release in $metainfo is '$release', not $version"

step "the installed configurator, offscreen, with a private HOME"
home=$work/home
mkdir -p "$home/run"
chmod 0700 "$home/run"
env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1 QT_LOGGING_RULES='tellary.fonts.info=true' \
    /usr/bin/tellary-config >"$work/config.log" 2>&1 &
config_pid=$!
settings=$home/.config/tellary/settings.config
for _ in $(seq 150); do
    [ -s "$settings" ] && grep -q 'tellary.fonts: loaded' "$work/config.log" && break
    kill -0 "$config_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2  # it must still run a moment after its start
if ! kill -0 "$config_pid" 2>/dev/null; then
    show "$work/config.log"
    fail "tellary-config ended on its own"
fi
kill "$config_pid"
wait "$config_pid" || true
config_pid=
[ -s "$settings" ] || fail "no settings under the private HOME's XDG folder ($settings)"
[ "$(stat -c '%a' "$settings")" = 600 ] || fail "$settings is not 0600"
[ -d "$home/.cache/tellary/tmp" ] || fail "no temporary folder under the private HOME's XDG cache"
for beside in /usr/bin/settings.config /usr/bin/tmp; do
    [ ! -e "$beside" ] || fail "the program wrote $beside beside itself"
done
loaded=$(sed -n 's/^tellary.fonts: loaded //p' "$work/config.log")
grep -qx "$fonts/IBMPlexSans-Regular.woff" <<<"$loaded" ||
    fail "the installed IBM Plex Sans was not loaded; loaded: ${loaded:-nothing}"
if grep -vq "^$fonts/" <<<"$loaded"; then
    fail "faces loaded from outside $fonts: $(grep -v "^$fonts/" <<<"$loaded")"
fi

step "the installed simulated core with the installed token and PIN"
/usr/bin/tellary-core-sim --port 0 --db "$work/core.db" --config "$conf" \
    >"$work/sim.log" 2>&1 &
sim_pid=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's|^tellary-core-sim listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$work/sim.log")
    [ -n "$port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$port" ] || { show "$work/sim.log"; fail "tellary-core-sim did not start"; }
call() {
    curl -sS --max-time 10 -o "$work/reply.json" -w '%{http_code}' \
        -H "Authorization: Bearer $1" -H 'Content-Type: application/json' \
        -d "{\"pin\":\"$pin\"}" "http://127.0.0.1:$port/GetOperatorList"
}
status=$(call "$token")
[ "$status" = 200 ] && grep -Eq '"response_code" *: *0[,}]' "$work/reply.json" ||
    fail "GetOperatorList with the installed token and PIN: HTTP $status, $(cat "$work/reply.json")"
status=$(call kiwa)
[ "$status" = 403 ] || fail "the default token still opens the installed core (HTTP $status)"
kill "$sim_pid"
wait "$sim_pid" || fail "tellary-core-sim did not stop cleanly"
sim_pid=

step "apt-get remove leaves only $conf"
dpkg -L "${packages[@]}" | while read -r f; do [ -d "$f" ] || echo "$f"; done >"$work/files.list"
[ -s "$work/files.list" ] || fail "dpkg lists no files of the packages"
if ! DEBIAN_FRONTEND=noninteractive apt-get remove -y "${packages[@]}" >"$work/remove.log" 2>&1; then
    show "$work/remove.log"
    fail "apt-get remove failed"
fi
while read -r f; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is still there after the removal"
done <"$work/files.list"
left=$(find /usr/share/tellary /var/lib/tellary-core-sim /etc/systemd/system \
    /var/lib/systemd/deb-systemd-helper-enabled /var/lib/systemd/deb-systemd-helper-masked \
    -name '*tellary*' 2>/dev/null || true)
[ -z "$left" ] || fail "left after the removal: $left"
[ -f "$conf" ] || fail "the removal took $conf, which stays until purge"
dpkg_status() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null || true; }
[[ "$(dpkg_status tellary-config)" == @(|un*) ]] ||
    fail "tellary-config is still known to dpkg ($(dpkg_status tellary-config))"
[[ "$(dpkg_status tellary-core-sim)" == rc* ]] ||
    fail "tellary-core-sim is not waiting for its purge ($(dpkg_status tellary-core-sim))"

step "apt-get purge takes $conf"
DEBIAN_FRONTEND=noninteractive apt-get purge -y tellary-core-sim >"$work/purge.log" 2>&1 ||
    { show "$work/purge.log"; fail "apt-get purge failed"; }
installed=false
[ ! -e "$conf" ] || fail "$conf is still there after purge"
[[ "$(dpkg_status tellary-core-sim)" == @(|un*) ]] ||
    fail "tellary-core-sim is still known to dpkg ($(dpkg_status tellary-core-sim))"
echo "packages, install, run and removal: all good"
