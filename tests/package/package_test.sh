#!/usr/bin/env bash
# Checks of the Debian package, one check per call:
#   package_test.sh CHECK --source-dir DIR --build-dir DIR --work-dir DIR --build-type T --sanitize ON|OFF
# CHECK "build" makes the package with cpack and unpacks it into WORK/root;
# the other checks read what it left there. Exit 77 means skipped.
set -uo pipefail

check=$1
shift
source_dir='' build_dir='' work_dir='' build_type='' sanitize=''
while [ $# -gt 0 ]; do
  case $1 in
    --source-dir) source_dir=$2 ;;
    --build-dir) build_dir=$2 ;;
    --work-dir) work_dir=$2 ;;
    --build-type) build_type=$2 ;;
    --sanitize) sanitize=$2 ;;
    *) echo "package_test: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

if [ "$build_type" != Release ]; then
  skip "the package is made from a Release build only; this build is '${build_type:-no type}'"
fi
case ${sanitize^^} in
  ON|1|TRUE|YES) skip "this build has the sanitizers in it; a school's package is built without them" ;;
esac

need() {  # need TOOL DEBIAN-PACKAGE
  command -v "$1" >/dev/null 2>&1 || fail "$1 is missing (Debian package $2; scripts/setup installs it)"
}

deb_dir=$work_dir/deb
root=$work_dir/root

the_deb() {
  local debs=("$deb_dir"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $deb_dir, found: ${debs[*]}"
  echo "${debs[0]}"
}

the_desktop_entry() {
  local entries=("$root"/usr/share/applications/*.desktop)
  [ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "expected one desktop entry in usr/share/applications, found: ${entries[*]}"
  echo "${entries[0]}"
}

# The value of KEY in the [Desktop Entry] group.
entry_value() {
  awk -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

case $check in
build)
  need cpack cmake
  need dpkg-deb dpkg
  need dpkg-shlibdeps dpkg-dev
  need file file  # cpack finds the programs to run dpkg-shlibdeps on with it
  rm -rf "$work_dir"
  mkdir -p "$deb_dir" "$root"
  cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$deb_dir" || fail "cpack did not make the package"
  deb=$(the_deb) || exit 1
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"
  echo "package: $deb"
  ;;

control)
  deb=$(the_deb) || exit 1
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = heikousen ] || fail "Package is '$(field Package)', not heikousen"
  [ "$(field Section)" = education ] || fail "Section is '$(field Section)', not education"
  [ -n "$(field Maintainer)" ] || fail "no Maintainer"
  [ -n "$(field Description)" ] || fail "no Description"
  depends=$(field Depends)
  echo "Depends: $depends"
  # One name a line, versions dropped.
  names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
  # The program loads libcups itself when it first prints: no link names it.
  for name in fonts-ipafont-gothic fonts-ipafont-mincho fonts-klee qt6-translations-l10n libcups2; do
    grep -qx "$name" <<<"$names" || fail "Depends does not name $name"
  done
  # The private Qt call of the window's scaling holds for one Qt release.
  qt_release=$(dpkg-query -W -f '${Provides}' libqt6core6 2>/dev/null | sed -n 's/.*qt6-base-abi (= \([^)]*\)).*/\1/p')
  if [ -n "$qt_release" ]; then
    [[ $depends == *"qt6-base-abi (= $qt_release)"* ]] ||
      fail "Depends does not hold the program to Qt $qt_release (qt6-base-abi)"
  fi
  dev=$(grep -E -- '-dev$|^cmake$|^ninja-build$|^g\+\+|^googletest$' <<<"$names") &&
    fail "Depends names build-time packages: $dev"
  # Every Qt library the program is linked with must come from a dependency,
  # or the program does not start on a school's machine.
  need readelf binutils
  exe=$root/usr/bin/heikousen
  [ -x "$exe" ] || fail "usr/bin/heikousen is not in the package"
  qt_libs=$(readelf -d "$exe" | sed -n 's/.*Shared library: \[\(libQt6[A-Za-z]*\)\.so\.6\].*/\1/p')
  [ -n "$qt_libs" ] || fail "the program links no Qt library; is it the real window?"
  for lib in $qt_libs; do
    pkg=$(tr 'A-Z' 'a-z' <<<"$lib")6   # libQt6Widgets -> libqt6widgets6
    grep -qx "$pkg" <<<"$names" || fail "the program needs $lib but Depends does not name $pkg"
  done
  ;;

desktop-entry)
  need desktop-file-validate desktop-file-utils
  entry=$(the_desktop_entry) || exit 1
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
  [ -n "$(entry_value "$entry" 'Name[ja]')" ] || fail "no Japanese Name"
  [ -n "$(entry_value "$entry" 'Comment[ja]')" ] || fail "no Japanese Comment"
  [ -n "$(entry_value "$entry" Name)" ] || fail "no Name"
  categories=";$(entry_value "$entry" Categories)"
  for category in Education Math; do
    [[ $categories == *";$category;"* ]] || fail "Categories '$categories' lack $category"
  done
  exec_word=$(entry_value "$entry" Exec | awk '{ print $1 }')
  [ -x "$root/usr/bin/$exec_word" ] || fail "Exec=$exec_word is not a program in usr/bin"
  # The action for projectors and whiteboards: the same program, --fit.
  actions=";$(entry_value "$entry" Actions)"
  [[ $actions == *";Present;"* ]] || fail "Actions '$actions' lack Present"
  present=$(awk '/^\[/ { group = $0; next } group == "[Desktop Action Present]" { print }' "$entry")
  grep -qx 'Name\[ja\]=大きく表示' <<<"$present" || fail "the action Present is not called 大きく表示"
  grep -qx "Exec=$exec_word --fit" <<<"$present" || fail "the action Present does not run $exec_word --fit"
  ;;

manual)
  # The manual page documents every option the program's --help lists.
  manual=$root/usr/share/man/man1/heikousen.1.gz
  [ -f "$manual" ] || fail "no usr/share/man/man1/heikousen.1.gz"
  text=$(gzip -dc "$manual" | sed 's/\\-/-/g')
  grep -q '^\.SH OPTIONS' <<<"$text" || fail "the manual page has no OPTIONS section"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/heikousen" --help) || fail "heikousen --help failed"
  options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [ -n "$options" ] || fail "heikousen --help lists no options"
  for option in $options; do
    grep -qF -- "$option" <<<"$text" || fail "the manual page does not document $option"
  done
  grep -q '^\.SH EXIT STATUS' <<<"$text" || fail "the manual page has no EXIT STATUS section"
  ;;

copyright)
  # The licence: MIT, the same text in the source's LICENSE, the package's
  # copyright file (machine-readable, as Debian reads it) and the metainfo.
  copyright=$root/usr/share/doc/heikousen/copyright
  [ -f "$copyright" ] || fail "no usr/share/doc/heikousen/copyright"
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "the copyright file is not in Debian's machine-readable format"
  grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not give the MIT (Expat) licence"
  licence=$source_dir/LICENSE
  [ -f "$licence" ] || fail "no LICENSE in the source ($source_dir)"
  head -n1 "$licence" | grep -qx 'MIT License' || fail "LICENSE is not the MIT licence"
  # Every paragraph of LICENSE after its copyright line, as the copyright
  # file indents it.
  want=$(tail -n +5 "$licence" | sed 's/^$/./; s/^/ /')
  got=$(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed '1d; /^$/d')
  [ "$want" = "$got" ] || fail "the licence text of the copyright file differs from LICENSE: $(diff <(echo "$want") <(echo "$got"))"
  grep -q '<project_license>MIT</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "the metainfo does not give the MIT licence"
  ;;

icons)
  entry=$(the_desktop_entry) || exit 1
  icon=$(entry_value "$entry" Icon)
  [ -n "$icon" ] || fail "the desktop entry names no Icon"
  hicolor=$root/usr/share/icons/hicolor
  svg=$hicolor/scalable/apps/$icon.svg
  [ -f "$svg" ] || fail "no scalable icon $icon.svg"
  grep -q '<svg' "$svg" || fail "$icon.svg is not an SVG image"
  for size in 16 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r w h < <(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n' | sed 's/^\(........\)\(........\)$/\1 \2/')
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "${size}x${size}/$icon.png is not a PNG"
    [ $((16#$w)) -eq "$size" ] && [ $((16#$h)) -eq "$size" ] ||
      fail "${size}x${size}/$icon.png is $((16#$w)) x $((16#$h)) pixels"
  done
  ;;

metainfo)
  need appstreamcli appstream
  infos=("$root"/usr/share/metainfo/*.metainfo.xml)
  [ ${#infos[@]} -eq 1 ] && [ -f "${infos[0]}" ] || fail "expected one metainfo file in usr/share/metainfo, found: ${infos[*]}"
  info=${infos[0]}
  appstreamcli validate --no-net "$info" || fail "appstreamcli rejects $(basename "$info")"
  entry=$(the_desktop_entry) || exit 1
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$info")
  [ "$launchable" = "$(basename "$entry")" ] ||
    fail "the metainfo launches '$launchable' but the package's desktop entry is $(basename "$entry")"
  grep -q '<content_rating type="oars-1\.[01]"' "$info" || fail "no OARS content rating"
  ;;

lintian)
  need lintian lintian
  deb=$(the_deb) || exit 1
  # Errors fail; warnings and notes are shown for the reader.
  lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors on $(basename "$deb")"
  ;;

start)
  need Xvfb xvfb
  need xdotool xdotool
  entry=$(the_desktop_entry) || exit 1
  exec_word=$(entry_value "$entry" Exec | awk '{ print $1 }')
  exe=$root/usr/bin/$exec_word
  [ -x "$exe" ] || fail "Exec=$exec_word is not a program in usr/bin"
  title_ja=$(entry_value "$entry" 'Name[ja]')

  tmp=$(mktemp -d)
  xvfb_pid='' app_pid=''
  cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
  }
  trap cleanup EXIT

  # A server of our own on a free display number, which it writes to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
  done
  display=:$(head -n1 "$tmp/display")
  [ "$display" != : ] || fail "Xvfb told no display number"

  env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp" \
    "$exe" >"$tmp/app.log" 2>&1 &
  app_pid=$!
  wid=''
  for _ in $(seq 600); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      cat "$tmp/app.log" >&2
      fail "the installed program ended before it showed its window"
    fi
    wid=$(DISPLAY=$display xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { cat "$tmp/app.log" >&2; fail "the installed program showed no window"; }
  name=$(DISPLAY=$display xdotool getwindowname "$wid")
  echo "window $wid: $name"
  [[ $name == *"$title_ja"* ]] ||
    fail "the window's title '$name' does not show the launcher's name '$title_ja'"
  # Docks and task bars match the window to its launcher (and its icon) by
  # the window's class.
  wm_class=$(entry_value "$entry" StartupWMClass)
  if [ -n "$wm_class" ]; then
    need xprop x11-utils
    classes=$(DISPLAY=$display xprop -id "$wid" WM_CLASS)
    echo "$classes"
    [[ $classes == *"\"$wm_class\""* ]] ||
      fail "the window's class ($classes) is not the launcher's StartupWMClass=$wm_class"
  fi
  ;;

*)
  echo "package_test: unknown check $check" >&2
  exit 2
  ;;
esac
echo "passed: $check"
