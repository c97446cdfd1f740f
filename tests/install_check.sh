#!/usr/bin/env bash
# Installs the build into a scratch root and validates what a Linux desktop
# reads from it; then builds the .deb and checks what it declares and holds.
#   install_check.sh BUILD_DIR ID
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/pelomar \
         "usr/share/applications/$id.desktop" \
         "usr/share/metainfo/$id.metainfo.xml" \
         usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/"$id.png"; do
    [[ -f "$root/$f" ]] || { echo "missing: /$f"; exit 1; }
done
for size in 16 24 32 48 256; do
    got=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [[ "$got" == *"PNG image data, $size x $size"* ]] || { echo "icon $size: $got"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop"
grep -qx "StartupWMClass=Pelomar" "$root/usr/share/applications/$id.desktop"

# Run as a user would run the package's program (not root, who writes the
# system's font cache): it leaves no font cache in the user's home. The
# package's link to Wine's Tahoma points into the machine's own fonts-wine.
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
    mkdir -p "$root/usr/share/wine/fonts" "$root/home/runtime"
    ln -sf /usr/share/wine/fonts/tahoma.ttf "$root/usr/share/wine/fonts/tahoma.ttf"
    chmod 755 "$root"
    chown -R nobody: "$root/home"
    chmod 700 "$root/home/runtime"
    rc=0
    HOME="$root/home" XDG_RUNTIME_DIR="$root/home/runtime" QT_QPA_PLATFORM=offscreen \
        setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all env -u XDG_CACHE_HOME -u XDG_DATA_HOME \
        timeout 5 "$root/usr/bin/pelomar" >"$root/run.log" 2>&1 || rc=$?
    [[ $rc -eq 124 ]] || { echo "the installed program ended with $rc:"; cat "$root/run.log"; exit 1; }
    leftover=$(find "$root/home" -mindepth 1 -not -path "$root/home/runtime*")
    [[ -z "$leftover" ]] || { echo "a run leaves files in the user's home:"; echo "$leftover"; exit 1; }
    rm -rf "$root/usr/share/wine" "$root/home" "$root/run.log"
fi

(cd "$build" && cpack -G DEB -B "$root/deb" >/dev/null)
deb=$(ls "$root"/deb/*.deb)
# Installed-Size says what the package puts on the disk: within a tenth of
# the blocks its files and links take, unpacked here.
declared=$(dpkg-deb -f "$deb" Installed-Size)
mkdir "$root/unpacked"
dpkg-deb -x "$deb" "$root/unpacked"
used=$(find "$root/unpacked" \( -type f -o -type l \) -print0 | du -sk -c --files0-from=- | tail -n1 | cut -f1)
echo "Installed-Size: $declared KiB; its files take $used KiB"
(( declared * 10 >= used * 9 && declared * 10 <= used * 11 )) \
    || { echo "Installed-Size $declared KiB is not what the package installs ($used KiB)"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in fonts-liberation fonts-wine qt6-translations-l10n libqt6gui6 libqt6widgets6; do
    [[ "$depends" == *"$need"* ]] || { echo "the package does not depend on $need"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/pelomar "usr/share/applications/$id.desktop" "usr/share/icons/hicolor/256x256/apps/$id.png" \
         usr/share/doc/pelomar/copyright usr/share/doc/pelomar/changelog.gz usr/share/man/man1/pelomar.1.gz; do
    [[ "$contents" == *"./$f"* ]] || { echo "the package lacks /$f"; exit 1; }
done
# Wine's Tahoma is Pelomar's own: linked into its data folder, not into a
# folder every program's font configuration reads.
[[ "$contents" == *"./usr/share/pelomar/fonts/tahoma.ttf -> ../../wine/fonts/tahoma.ttf"* ]] \
    || { echo "the package does not link Tahoma into Pelomar's data folder"; exit 1; }
[[ "$contents" != *"./usr/share/fonts/"* ]] || { echo "the package puts a font where every program sees it"; exit 1; }
# As a distribution takes it: no error and no warning from lintian.
lintian --fail-on error,warning --no-tag-display-limit "$deb" 2> >(grep -v "root privileges" >&2) \
    || { echo "lintian finds fault with the package"; exit 1; }
[[ "$(dpkg-deb -f "$deb" Maintainer)" == *" <"*">" ]] || { echo "the maintainer has no name"; exit 1; }
echo "install check passed"
