#!/bin/sh
# Checks what an installation delivers, on the binaries the build already made:
#  1. `cmake --install` into a staging tree (DESTDIR) under an unusual prefix:
#     every file in place, and the installed oblu-lang-tool lists the
#     installed templates (the programs find share/oblu-lang-editor/Data from
#     their own place, so any prefix works);
#  2. `cpack -G DEB`: the package's control data (name, version, declared
#     run-time dependencies) and, unpacked into a clean folder, the same
#     files and the same template listing, and the installed editor starts;
#  3. the menu entry passes desktop-file-validate and the AppStream metainfo
#     passes appstreamcli validate (alone and with the package's tree, which
#     finds the menu entry it launches), naming the package's version.
# Usage: check-package.sh BUILD_DIR SOURCE_DIR VERSION HAS_EDITOR HAS_TOOL
set -eu

build=$1
source=$2
version=$3
has_editor=$4
has_tool=$5

for program in cpack dpkg-deb appstreamcli desktop-file-validate; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "check-package: $program not found (run ./setup.sh)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/oblu-package.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
# The installed programs must not read or write the developer's own settings.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

app_id=org.oblu.LangEditor
templates=$(cd "$source/Data" && ls -1 -- *.lng *.xml 2>/dev/null | LC_ALL=C sort)
if [ -z "$templates" ]; then
    fail "no templates in $source/Data"
fi

# check_tree ROOT: the installed files below ROOT (the prefix's folder).
check_tree() {
    root=$1
    label=$2
    expected="share/applications/oblu-lang-editor.desktop
share/metainfo/$app_id.metainfo.xml
share/icons/hicolor/scalable/apps/oblu-lang-editor.svg"
    for size in 16 22 24 32 48 64 128 256; do
        expected="$expected
share/icons/hicolor/${size}x${size}/apps/oblu-lang-editor.png"
    done
    for name in $templates; do
        expected="$expected
share/oblu-lang-editor/Data/$name"
    done
    [ "$has_editor" = 1 ] && expected="$expected
bin/oblu-lang-editor"
    [ "$has_tool" = 1 ] && expected="$expected
bin/oblu-lang-tool"
    for file in $expected; do
        if [ ! -f "$root/$file" ]; then
            fail "$label: $file missing"
        fi
    done
    for program in oblu-lang-editor oblu-lang-tool; do
        if [ -f "$root/bin/$program" ] && [ ! -x "$root/bin/$program" ]; then
            fail "$label: bin/$program is not executable"
        fi
    done
    # The installed layout relies on the share folder, not on a copy beside
    # the programs.
    if [ -e "$root/bin/Data" ]; then
        fail "$label: bin/Data must not be installed"
    fi
    # Each PNG is drawn for its size (the width and height of its header),
    # so no menu has to scale a neighbouring size.
    for size in 16 22 24 32 48 64 128 256; do
        png="$root/share/icons/hicolor/${size}x${size}/apps/oblu-lang-editor.png"
        [ -f "$png" ] || continue
        header=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
        if [ "$header" != " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ]; then
            fail "$label: the ${size}x${size} icon is not $size by $size pixels ($header)"
        fi
    done
}

# check_runs ROOT: the installed tool lists exactly the installed templates,
# and the installed editor starts and keeps running.
check_runs() {
    root=$1
    label=$2
    if [ "$has_tool" = 1 ]; then
        if listed=$("$root/bin/oblu-lang-tool" templates 2>"$work/tool.err"); then
            listed=$(printf '%s\n' "$listed" | cut -f1 | LC_ALL=C sort)
            if [ "$listed" != "$templates" ]; then
                fail "$label: oblu-lang-tool templates listed
$listed
instead of
$templates"
            fi
        else
            fail "$label: oblu-lang-tool templates failed: $(cat "$work/tool.err")"
        fi
    fi
    if [ "$has_editor" = 1 ]; then
        # The window waits for the user from here on; a missing library,
        # plug-in or resource ends it before the time is up.
        status=0
        timeout 3 "$root/bin/oblu-lang-editor" >"$work/editor.out" 2>&1 || status=$?
        if [ "$status" -ne 124 ]; then
            fail "$label: the installed editor ended with $status before it was stopped:
$(cat "$work/editor.out")"
        fi
    fi
}

# 1. cmake --install with DESTDIR and a prefix other than /usr.
prefix=/opt/oblu-test
DESTDIR="$work/destdir" cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
check_tree "$work/destdir$prefix" "cmake --install"
check_runs "$work/destdir$prefix" "cmake --install"

# 2. The Debian package, unpacked into a clean folder.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/oblu-lang-editor_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no .deb made"
else
    field() { dpkg-deb --field "$deb" "$1"; }
    [ "$(field Package)" = oblu-lang-editor ] || fail "Package is '$(field Package)'"
    [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
    depends=$(field Depends)
    needed="libc6 libstdc++6 libqt6core6 libicu72 libpugixml1v5"
    [ "$has_editor" = 1 ] && needed="$needed libqt6gui6 libqt6widgets6"
    # The package names of the comma-separated list, versions dropped.
    declared=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
    for package in $needed; do
        if ! printf '%s\n' "$declared" | grep -Fxq "$package"; then
            fail "Depends lacks $package: $depends"
        fi
    done
    # Nothing of the build machine's development packages.
    if printf '%s' "$depends" | grep -q -- '-dev'; then
        fail "Depends names a development package: $depends"
    fi
    dpkg-deb --info "$deb" >"$work/info.txt" || fail "dpkg-deb --info failed"

    mkdir -p "$work/root"
    dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
    check_tree "$work/root/usr" "package"
    # Every file of the package below /usr, nothing in the build tree's paths.
    outside=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/\?' | grep -v '^\./$' || true)
    if [ -n "$outside" ]; then
        fail "files outside /usr: $outside"
    fi
    for program in oblu-lang-editor oblu-lang-tool; do
        if [ -f "$work/root/usr/bin/$program" ] && file "$work/root/usr/bin/$program" 2>/dev/null | grep -q 'not stripped'; then
            fail "usr/bin/$program is not stripped"
        fi
    done
    check_runs "$work/root/usr" "package"

    # 3. What the desktop reads.
    desktop-file-validate "$work/root/usr/share/applications/oblu-lang-editor.desktop" ||
        fail "desktop-file-validate"
    metainfo="$work/root/usr/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    # The tree check also follows the metainfo's launchable to the menu entry.
    appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo has no release entry for $version"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-package: $failures failure(s)" >&2
    exit 1
fi
echo "check-package: installed layout and package $version are complete"
