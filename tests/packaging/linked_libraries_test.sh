#!/usr/bin/env bash
# What `ldd` tells a support engineer about the built programs: each names the system libraries
# it links, and each of them resolves on this machine. A library opened by hand at run time
# would be missing from this list, and so from the packages' Depends.
#
#   linked_libraries_test.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8

build=$(realpath "$1")
failed=0

# expect FILE SONAME...: ldd on FILE resolves every library and names each SONAME.
expect() {
    local file=$1
    shift
    local listed
    if ! listed=$(ldd "$file" 2>&1); then
        echo "FAIL: ldd $file: $listed"
        failed=1
        return
    fi
    if grep -q 'not found' <<<"$listed"; then
        echo "FAIL: $file: libraries not found:"
        grep 'not found' <<<"$listed"
        failed=1
    fi
    for soname in "$@"; do
        grep -qE "^[[:space:]]*${soname//./\\.} => /" <<<"$listed" || {
            echo "FAIL: ldd $file does not name $soname"
            failed=1
        }
    done
}

expect "$build/bin/tellary-config" libcurl.so.4 libssl.so.3 libcrypto.so.3 libsqlite3.so.0 \
    libcups.so.2 libqrencode.so.4 libQt6Widgets.so.6 libQt6PrintSupport.so.6
expect "$build/bin/tellary-render" libqrencode.so.4 libQt6Gui.so.6
expect "$build/bin/tellary-core-sim" libsqlite3.so.0 libssl.so.3 libcrypto.so.3
[ "$failed" -eq 0 ] && echo "every program names the libraries it links"
exit "$failed"
