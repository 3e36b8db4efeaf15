#!/usr/bin/env bash
# Fetches the widget kit's six typefaces and their licence texts again from the npm registry, and
# its icon sources from Debian and npm, and checks them against the sums the build expects
# (cmake/KovaResources.cmake, resources/icons/icons.tsv). For developers
# who want to verify or restore resources/fonts; the build itself uses the committed files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fonts="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$work"
for package in @expo-google-fonts/asap@0.4.3 @expo-google-fonts/mogra@0.2.2 \
               @expo-google-fonts/chelsea-market@0.4.1 @fontsource/mogra@5.0.13; do
    npm pack --silent "$package" > /dev/null
done

for archive in *.tgz; do
    mkdir -p "${archive%.tgz}"
    tar xzf "$archive" -C "${archive%.tgz}"
done

asap=expo-google-fonts-asap-0.4.3/package
mkdir -p "$fonts"
cp "$asap/400Regular/Asap_400Regular.ttf" "$fonts/AsapRegular.ttf"
cp "$asap/500Medium/Asap_500Medium.ttf" "$fonts/AsapMedium.ttf"
cp "$asap/600SemiBold/Asap_600SemiBold.ttf" "$fonts/AsapSemiBold.ttf"
cp "$asap/700Bold/Asap_700Bold.ttf" "$fonts/AsapBold.ttf"
cp "$asap/LICENSE_FONT" "$fonts/Asap-OFL.txt"
cp expo-google-fonts-mogra-0.2.2/package/Mogra_400Regular.ttf "$fonts/Mogra.ttf"
# The expo package of Mogra carries no licence text; fontsource's (WOFF only) does.
cp fontsource-mogra-5.0.13/package/LICENSE "$fonts/Mogra-OFL.txt"
cp expo-google-fonts-chelsea-market-0.4.1/package/400Regular/ChelseaMarket_400Regular.ttf "$fonts/ChelseaMarket.ttf"
cp expo-google-fonts-chelsea-market-0.4.1/package/LICENSE_FONT "$fonts/ChelseaMarket-OFL.txt"

# The expected sums, read from the CMake file so that they live in one place.
status=0
while IFS='=' read -r name sum; do
    actual=$(sha256sum "$fonts/$name" | cut -d' ' -f1)
    if [ "$actual" != "$sum" ]; then
        echo "MISMATCH $name: $actual (expected $sum)" >&2
        status=1
    else
        echo "ok $name"
    fi
done < <(sed -n 's/^ *"\([A-Za-z]*\.ttf\)=\([0-9a-f]*\)".*/\1=\2/p' "$root/cmake/KovaResources.cmake")

# The icon sources: Bootstrap Icons from Debian, Material Design Icons from npm. The sums are
# those of resources/icons/icons.tsv; kova_iconc converts them into resources/icons/paths.
icons="$root/resources/icons"
apt-get download bootstrap-icons=1.10.3+dfsg-1 > /dev/null
dpkg-deb -x bootstrap-icons_1.10.3+dfsg-1_all.deb bootstrap-icons
npm pack --silent @mdi/svg@7.4.47 > /dev/null
mkdir -p mdi-svg && tar xzf mdi-svg-7.4.47.tgz -C mdi-svg
mkdir -p "$icons/svg"
zcat -f bootstrap-icons/usr/share/doc/bootstrap-icons/copyright > "$icons/LICENSE-bootstrap-icons.txt"
cp mdi-svg/package/LICENSE "$icons/LICENSE-mdi-svg.txt"

while IFS=$'\t' read -r icon file transform package sum; do
    case "$icon" in "#"*|"") continue ;; esac
    [ "$file" = "-" ] && continue
    case "$package" in
        bootstrap-icons@*) cp "bootstrap-icons/usr/share/bootstrap-icons/svg/$file" "$icons/svg/$file" ;;
        @mdi/svg@*) cp "mdi-svg/package/svg/$file" "$icons/svg/$file" ;;
    esac
    actual=$(sha256sum "$icons/svg/$file" | cut -d' ' -f1)
    if [ "$actual" != "$sum" ]; then
        echo "MISMATCH $file: $actual (expected $sum)" >&2
        status=1
    else
        echo "ok $file ($icon)"
    fi
done < "$icons/icons.tsv"
exit $status
