#!/bin/bash
# `cmake --install` into a scratch prefix lays out the program's folder: the
# program and the sample tests in lib/kvarnet, the launcher symlink and
# kvarnet-check in bin, the desktop entry and the icon, the copyright file and
# the samples' README in share/doc/kvarnet. The program started
# through the launcher finds the sample tests beside the real binary (read
# from its test list through the accessibility bus, see ../e2e/desktop.sh).
# Then `cpack -G DEB` makes the Debian package from the same rules.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR
set -u
[ -n "${KV_E2E_TRACE:-}" ] && set -x
build=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
source "$source_dir/tests/e2e/desktop.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

app=$prefix/lib/kvarnet
[ -f "$app/kvarnet" ] && [ -x "$app/kvarnet" ] || fail "no program at lib/kvarnet/kvarnet"
[ -L "$prefix/bin/kvarnet" ] || fail "bin/kvarnet is not a symlink"
[ "$(readlink -f "$prefix/bin/kvarnet")" = "$(readlink -f "$app/kvarnet")" ] || fail "bin/kvarnet leads to $(readlink -f "$prefix/bin/kvarnet")"
[ -x "$prefix/bin/kvarnet-check" ] || fail "no bin/kvarnet-check"

samples=()
for f in "$source_dir"/samples/*.ini; do
    name=$(basename "$f")
    cmp -s "$f" "$app/$name" || fail "the sample test '$name' is not in lib/kvarnet"
    samples+=("${name%.ini}")
done
((${#samples[@]})) || fail "no sample tests in samples/"
"$prefix/bin/kvarnet-check" "$app"/*.ini >"$work/check.log" || { cat "$work/check.log"; fail "kvarnet-check finds faults in the installed tests"; }

entry=$prefix/share/applications/kvarnet.desktop
[ -f "$entry" ] || fail "no share/applications/kvarnet.desktop"
for line in "Name=Кварнет" "Exec=kvarnet" "Icon=kvarnet" "Categories=Education;Engineering;" "Type=Application"; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
grep "^Comment=" "$entry" | grep -qF "газоснабжения" || fail "the desktop entry has no Russian comment"
command -v desktop-file-validate >/dev/null || fail "missing tool: desktop-file-validate (apt-get install desktop-file-utils)"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
icon=$prefix/share/icons/hicolor/64x64/apps/kvarnet.png
if [ -f "$source_dir/resources/icon0.png" ]; then
    cmp -s "$source_dir/resources/icon0.png" "$icon" || fail "the icon is not at share/icons/hicolor/64x64/apps/kvarnet.png"
else
    echo "note: resources/icon0.png does not exist yet, so no icon is installed"
fi

# The documents: the licence agreement as the Debian copyright file, and how a test is written.
doc=$prefix/share/doc/kvarnet
cmp -s "$source_dir/packaging/copyright" "$doc/copyright" || fail "no share/doc/kvarnet/copyright"
cmp -s "$source_dir/samples/README.md" "$doc/README.md" || fail "no share/doc/kvarnet/README.md (samples/README.md)"
# The checker's Russian messages.
[ -s "$prefix/share/locale/ru/LC_MESSAGES/kvarnet-check.mo" ] || fail "no share/locale/ru/LC_MESSAGES/kvarnet-check.mo"

# Started through the launcher, from another folder: the list shows the sample tests.
start_desktop
run_probed "$prefix/bin/kvarnet" --list "${samples[@]}" || fail "the installed program does not list its tests"

# The Debian package from the same rules.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/kvarnet_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no kvarnet_*.deb"
dpkg-deb -c "$deb" >"$work/contents"
for path in ./usr/lib/kvarnet/kvarnet "./usr/bin/kvarnet -> ../lib/kvarnet/kvarnet" ./usr/bin/kvarnet-check \
    ./usr/share/applications/kvarnet.desktop "./usr/lib/kvarnet/${samples[0]}.ini" \
    ./usr/share/doc/kvarnet/copyright ./usr/share/doc/kvarnet/README.md \
    ./usr/share/locale/ru/LC_MESSAGES/kvarnet-check.mo; do
    grep -qF " $path" "$work/contents" || { cat "$work/contents"; fail "the package lacks $path"; }
done
[ "$(dpkg-deb -f "$deb" Package)" = kvarnet ] || fail "the package is not named kvarnet"
dpkg-deb -f "$deb" Maintainer | grep -q "@.*\.example>" || fail "the maintainer is not the .example placeholder"
dpkg-deb -f "$deb" Description | grep -qF "~/.local/share/kvarnet/tests" || fail "the package description does not tell where a user puts tests"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "the package does not depend on Qt Widgets: $(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)"
echo "PASS"
