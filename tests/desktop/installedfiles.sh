#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# What a desktop gets from us, checked where it lands.
#   installedfiles.sh install BUILD_DIR   cmake --install into a scratch prefix
#   installedfiles.sh package BUILD_DIR   cpack a .deb, check it with lintian and unpack it
# Both then check the file list, run desktop-file-validate and appstreamcli on the
# installed copies, and check that the desktop entry and the metainfo name the installed
# program and icon.
set -eu
mode=$1
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, without its architecture, that holds the library SONAME as PROGRAM loads it.
owner() {
    path=$(ldd "$2" | awk -v soname="$1" '$1 == soname { print $3 }')
    [ -n "$path" ] || fail "$2 does not find $1"
    # On a merged /usr, dpkg knows a library by one of its two paths only.
    for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
        package=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
        [ -n "$package" ] && { echo "$package"; return 0; }
    done
    fail "no installed package holds $path"
}

case $mode in
install)
    cmake --install "$build" --prefix "$scratch/root/usr" >/dev/null
    root=$scratch/root/usr
    ;;
package)
    cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
        || { cat "$scratch/cpack.log" >&2; fail "cpack did not build the package"; }
    set -- "$scratch"/out/tavrin_*.deb
    [ -f "$1" ] || fail "no tavrin_*.deb in the cpack output"
    deb=$1
    dpkg-deb --info "$deb"
    dpkg -x "$deb" "$scratch/root"
    root=$scratch/root/usr
    field() { dpkg-deb --field "$deb" "$1"; }
    [ "$(field Package)" = tavrin ] || fail "package name is '$(field Package)'"
    [ "$(field Section)" = education ] || fail "section is '$(field Section)'"
    field Maintainer | grep -q '<.*@.*>' || fail "no maintainer address"
    [ -n "$(field Description)" ] || fail "no description"
    # dpkg-shlibdeps found the package of every library the program links, under the name
    # this release gives it, and the window-system plugins of X11 and Wayland are named.
    program=$root/bin/tavrin
    expected_depends="qt6-qpa-plugins qt6-wayland"
    for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        expected_depends="$expected_depends $(owner "$soname" "$program")" || exit 1
    done
    depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
    for name in $expected_depends; do
        case $depends in *" $name "*) ;; *) fail "Depends lacks $name: $(field Depends)" ;; esac
    done
    # Installed without its recommendations the window looks and reads the same: the faces
    # it is laid out with are dependencies, and Qt's Russian texts are built in, so that
    # Qt's translations are not even recommended.
    for face in fonts-liberation2 fonts-dejavu-core; do
        field Depends | grep -q "\\b$face\\b" || fail "Depends lacks $face: $(field Depends)"
    done
    if field Recommends | grep -q 'qt6-translations-l10n'; then
        fail "the package still leans on Qt's translations: $(field Recommends)"
    fi
    # Debian's own place for the licence, in its machine-readable form.
    copyright=$root/share/doc/tavrin/copyright
    [ -f "$copyright" ] || fail "no usr/share/doc/tavrin/copyright"
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "copyright is not in the machine-readable format"
    # The changelog and the manual page are of the version being packaged.
    version=$(field Version)
    gzip -dc "$root/share/doc/tavrin/changelog.gz" | head -n 1 | grep -q "^tavrin ($version) " \
        || fail "the changelog does not start with version $version"
    gzip -dc "$root/share/man/man1/tavrin.1.gz" | grep -q "^\.TH TAVRIN 1 .*\"Tavrin $version\"" \
        || fail "the manual page is not of version $version"
    awk '/^Files: \*$/ { files = 1; next } files && /^License:/ { print $2; exit }' "$copyright" \
        | grep -qx 'GPL-3.0-or-later' || fail "copyright does not give GPL-3.0-or-later for the program"
    # The sanitizers' builds are not hardened the release's way, nor shipped: what follows
    # is of the Release build's package.
    if grep -q '^TAVRIN_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
        echo "a sanitizer build: its package is not checked for hardening nor with lintian"
    else
    # The hardening that lintian does not check on every release: PIE, relro and bind-now,
    # the stack protector, and no compiler notes left in the stripped program.
    readelf -h "$program" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no relro segment"
    readelf -dW "$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' || fail "the program is not bound at start-up"
    objdump -T "$program" | grep -q '__stack_chk_fail' || fail "the program has no stack protector"
    ! readelf -SW "$program" | grep -q '\.comment' || fail "the packaged program keeps its .comment section"
    # Debian's checks, the pedantic ones included, find nothing to say: the program is built
    # with the release's hardening and stripped of what Debian strips.
    # Debian 12's lintian leaves a cache of its own in TMPDIR: here it goes with the scratch folder.
    TMPDIR=$scratch lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian.log" 2>&1 \
        || { grep -v '^running with root privileges' "$scratch/lintian.log" >&2; fail "lintian has something to say"; }
    if grep -v '^running with root privileges' "$scratch/lintian.log" | grep -q .; then
        cat "$scratch/lintian.log" >&2
        fail "lintian has something to say"
    fi
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

expected="bin/tavrin
share/applications/tavrin.desktop
share/doc/tavrin/changelog.gz
share/doc/tavrin/copyright
share/icons/hicolor/128x128/apps/tavrin.png
share/icons/hicolor/16x16/apps/tavrin.png
share/icons/hicolor/22x22/apps/tavrin.png
share/icons/hicolor/24x24/apps/tavrin.png
share/icons/hicolor/256x256/apps/tavrin.png
share/icons/hicolor/32x32/apps/tavrin.png
share/icons/hicolor/48x48/apps/tavrin.png
share/icons/hicolor/64x64/apps/tavrin.png
share/icons/hicolor/scalable/apps/tavrin.svg
share/man/man1/tavrin.1.gz
share/metainfo/org.example.tavrin.metainfo.xml"
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    printf '%s\n' "$expected" >"$scratch/expected"
    printf '%s\n' "$actual" >"$scratch/actual"
    diff -u "$scratch/expected" "$scratch/actual" >&2 || true
    fail "installed files differ from the list"
fi
[ -x "$root/bin/tavrin" ] || fail "bin/tavrin is not executable"

echo "desktop-file-validate:"
desktop-file-validate "$root/share/applications/tavrin.desktop"
echo "appstreamcli validate --no-net:"
appstreamcli validate --no-net "$root/share/metainfo/org.example.tavrin.metainfo.xml"
# The whole tree as a software centre reads it: the metainfo with its desktop entry and icons.
echo "appstreamcli validate-tree --no-net:"
appstreamcli validate-tree --no-net "$scratch/root"

# The entry starts what was installed and shows the icon that was installed.
entry=$root/share/applications/tavrin.desktop
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = Tavrin ] || fail "Name is '$(key Name)'"
[ "$(key Categories)" = 'Education;Math;' ] || fail "Categories is '$(key Categories)'"
key Comment | LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' || fail "Comment is not in Russian: '$(key Comment)'"
[ -x "$root/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not the installed program"
[ -f "$root/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "Icon=$(key Icon) is not installed"
metainfo=$root/share/metainfo/org.example.tavrin.metainfo.xml
grep -q '<launchable type="desktop-id">tavrin.desktop</launchable>' "$metainfo" || fail "metainfo launches another entry"
grep -q '<binary>tavrin</binary>' "$metainfo" || fail "metainfo provides another binary"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"

# The installed program starts and keeps running: a missing library or a failed start ends it at once.
if QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 timeout 3 "$root/bin/tavrin" 2>"$scratch/run.log"; then
    cat "$scratch/run.log" >&2
    fail "the installed program ended by itself"
else
    status=$?
    [ "$status" -eq 124 ] || { cat "$scratch/run.log" >&2; fail "the installed program ended with status $status"; }
fi
echo "PASS: $mode"
