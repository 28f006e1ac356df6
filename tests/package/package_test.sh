#!/usr/bin/env bash
# Packs this build's own programs with CPack, unpacks the .deb into a temporary
# root and checks that the programs there run on that root's data alone.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION GUI(ON|OFF)
set -euo pipefail
build=$1 source=$2 version=$3 gui=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# gzip, the fastest compression Debian accepts: the test build's programs are large.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/quolt_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"

# Debian's own checks of a package: any error or warning fails (the copyright file, the
# changelog and the description's line lengths among them).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6core6* ]] || fail "Depends lacks the Qt libraries: $depends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
expected=(usr/bin/quolt-cli usr/share/man/man1/quolt-cli.1.gz usr/share/quolt/quolt.dangerousgoodstypes
          usr/share/doc/quolt/copyright usr/share/doc/quolt/changelog.gz)
if [ "$gui" = ON ]; then
  expected+=(usr/bin/quolt usr/share/man/man1/quolt.1.gz usr/share/applications/quolt.desktop
             usr/share/mime/packages/quolt.xml usr/share/icons/hicolor/scalable/apps/quolt.svg)
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quolt.png")
  done
fi
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "the package's files differ from the expected list (< expected, > packed)"

# A home of its own, so only the root's data can be found.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset DISPLAY WAYLAND_DISPLAY
cli="$root/usr/bin/quolt-cli"
"$cli" --version | grep -qF "quolt-cli $version" || fail "quolt-cli --version"
info=$("$cli" info "$source/tests/model/data/sample.quolt") || fail "quolt-cli info: $info"
[[ $info == *"2 container(s), 3 item(s), 5 package(s)"* ]] || fail "quolt-cli info printed: $info"
sed -i 's/AMMONIUM PICRATE dry/PACKED ROOT MARKER/' "$root/usr/share/quolt/quolt.dangerousgoodstypes"
"$cli" dg 0004 | grep -qF "PACKED ROOT MARKER" || fail "quolt-cli did not read the unpacked root's dangerous goods"

# The man pages carry the --help text line for line.
programs=(quolt-cli)
[ "$gui" = ON ] && programs+=(quolt)
for program in "${programs[@]}"; do
  page=$(zcat "$root/usr/share/man/man1/$program.1.gz" | sed -e 's/\\-/-/g' -e 's/\\e/\\/g' -e 's/^\\&//')
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$page" || fail "$program.1 lacks the help line: $line"
  done < <("$root/usr/bin/$program" --help)
done

if [ "$gui" = ON ]; then
  "$root/usr/bin/quolt" --version | grep -qF "quolt $version" || fail "quolt --version"
  desktop-file-validate "$root/usr/share/applications/quolt.desktop" || fail "desktop-file-validate"
fi
echo "package test passed: $(basename "$deb"), Depends: $depends"
