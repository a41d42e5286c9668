#!/usr/bin/env bash
# The Debian package of a built tree, made by CPack, unpacked into a scratch root (dpkg -x) and played
# from there: run from /, with a home of its own and an empty environment, under strace, which must
# see no path of the source or the build tree opened or even looked at. Also checks the desktop
# entry and the AppStream file with their validators, the icons' sizes, the declared dependencies,
# --version, the XDG folders and the move of an old log out of the data folder.
#
#   packaging/check_package.sh BUILD_DIR SOURCE_DIR      (ctest runs it after the build)
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/wayfare-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli strace; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap.sh test installs it)"
done

# cpack runs the built tree's install rules into its own staging folder: nothing is rebuilt.
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(echo "$work"/package/wayfare_*.deb)
[ -f "$deb" ] || fail "cpack wrote no .deb"
dpkg-deb -I "$deb" | sed 's/^/package: /'
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libsqlite3-0 libfmt9 libgl1; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
root=$work/root
dpkg -x "$deb" "$root"
echo "package: installed files (but the content's):"
(cd "$root" && find . -type f ! -path './usr/share/wayfare/content/*' | sort | sed 's/^\./package:   /')
[ -f "$root/usr/share/wayfare/content/map/continent_0.json" ] || fail "no content in the package"

desktop=$root/usr/share/applications/org.wayfare.Wayfare.desktop
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
echo "package: desktop-file-validate: clean"
said=$(appstreamcli validate --no-net "$root/usr/share/metainfo/org.wayfare.Wayfare.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $said"
echo "package: appstreamcli validate: $said"
for size in 16 22 24 32 48 64 128 256 512; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/wayfare.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); w,h=struct.unpack(">II",d[16:24]); sys.exit(d[:8]!=b"\x89PNG\r\n\x1a\n" or (w,h)!=(int(sys.argv[2]),)*2)' \
        "$png" "$size" || fail "$png is not a ${size}x${size} PNG"
done

game=$root/usr/bin/wayfare
[ "$(cd / && env -i "$game" --version)" = "wayfare $(dpkg-deb -f "$deb" Version)" ] || fail "--version does not say the package's version"

# A player who played an older Wayfare: its log sits in the data folder.
home=$work/home
mkdir -p "$home/.local/share/wayfare"
echo "[I] a line an older Wayfare wrote" >"$home/.local/share/wayfare/wayfare.log"
(cd / && env -i HOME="$home" PATH=/usr/bin:/bin strace -f -qq -e trace=%file -o "$work/trace" \
    "$game" --headless --frames 300 --dump-state "$work/state.json" 2>"$work/stderr") ||
    { cat "$work/stderr" >&2; fail "the installed game failed"; }
if grep -F -e "\"$source" -e "\"$build" "$work/trace" >"$work/reached"; then
    head -5 "$work/reached" >&2
    fail "the installed game looked into the source or build tree ($(wc -l <"$work/reached") calls)"
fi
grep -q '"Cities"' "$work/state.json" || fail "the installed game dumped no map"
grep -q '<b>' "$work/stderr" && fail "the console log carries markup: $(grep -m1 '<b>' "$work/stderr")"
log=$home/.local/state/wayfare/wayfare.log
grep -q "a line an older Wayfare wrote" "$log" || fail "the old log did not reach $log"
grep -q "starting; data folder $home/.local/share/wayfare" "$log" || fail "no start line in $log"
[ ! -e "$home/.local/share/wayfare/wayfare.log" ] || fail "the old log is still in the data folder"
[ -s "$home/.cache/wayfare/art_atlas.cache" ] || fail "no art cache in $home/.cache/wayfare"
[ -s "$home/.local/share/wayfare/prefs.sqlite" ] || fail "no save in $home/.local/share/wayfare"
echo "package: the installed game ran from / ($(grep -c . "$work/trace") file calls, none into $source or $build)"

# The XDG variables move the three folders; the content variable overrides the installed copy.
(cd / && env -i HOME="$home" XDG_DATA_HOME="$work/xdg/data" XDG_STATE_HOME="$work/xdg/state" \
    XDG_CACHE_HOME="$work/xdg/cache" WAYFARE_CONTENT="$root/usr/share/wayfare/content" \
    "$game" --headless --frames 10 2>/dev/null) || fail "the run with XDG folders failed"
for f in data/wayfare/prefs.sqlite state/wayfare/wayfare.log cache/wayfare/art_atlas.cache; do
    [ -s "$work/xdg/$f" ] || fail "no $f under XDG folders"
done
(cd / && env -i HOME="$home" WAYFARE_CONTENT=/nowhere "$game" --headless --frames 1 2>"$work/stderr") &&
    fail "a missing WAYFARE_CONTENT folder was looked past"
grep -q "(from WAYFARE_CONTENT) does not exist" "$work/stderr" || fail "no clear error for WAYFARE_CONTENT: $(cat "$work/stderr")"
echo "package: ok"
