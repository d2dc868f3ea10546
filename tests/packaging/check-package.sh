#!/bin/sh
# Checks what an installation delivers, on the binaries the build already made:
#  1. `cmake --install` into a staging tree (DESTDIR) under an unusual prefix:
#     every file in place, and the installed oblu-lang-tool lists the
#     installed templates (the programs find share/oblu-lang-editor/Data from
#     their own place, so any prefix works);
#  2. `cpack -G DEB`: the package's control data (name, version, declared
#     run-time dependencies) and, unpacked into a clean folder, the same
#     files and the same template listing, and the installed editor starts;
#  3. the menu entry passes desktop-file-validate, passes the file it opens
#     and declares the MIME type of .lng files that the installed
#     shared-mime-info package file defines; the AppStream metainfo passes
#     appstreamcli validate (alone and with the package's tree, which finds
#     the menu entry it launches), naming the package's version and licence;
#  4. the manual pages, the copyright file (MIT, as LICENSE) and the
#     changelog are installed compressed as Debian asks, and lintian, when
#     installed, reports no error and no warning on the package;
#  5. what the linked libraries do not tell dpkg-shlibdeps: the package
#     depends on Qt SQL's SQLite driver (a plug-in), recommends the English
#     dictionary and suggests the others, and its description and metainfo
#     name XLIFF and the translation memory; where debootstrap is installed
#     and this runs as root, the package is installed with apt into a minimal
#     Debian 12 (--variant=minbase) and fill uses the memory there (skipped,
#     and said, when the mirror cannot be reached).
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
share/icons/hicolor/scalable/apps/oblu-lang-editor.svg
share/mime/packages/oblu-lang-editor.xml
share/man/man1/oblu-lang-editor.1.gz
share/man/man1/oblu-lang-tool.1.gz
share/doc/oblu-lang-editor/copyright
share/doc/oblu-lang-editor/changelog.gz"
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
    # Compressed with gzip -9 -n (no name, no time stamp) and readable by
    # man without a warning, as lintian reads them.
    for page in oblu-lang-editor oblu-lang-tool; do
        gz="$root/share/man/man1/$page.1.gz"
        [ -f "$gz" ] || continue
        if ! gzip -t "$gz" 2>/dev/null; then
            fail "$label: $page.1.gz is not gzip data"
        elif command -v man >/dev/null 2>&1; then
            warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null)
            [ -z "$warnings" ] || fail "$label: $page(1) has warnings: $warnings"
            gzip -dc "$gz" | grep -q "^\.TH $(echo "$page" | tr a-z A-Z) 1" ||
                fail "$label: $page.1.gz is not the manual page of $page"
        fi
    done
    changelog="$root/share/doc/oblu-lang-editor/changelog.gz"
    if [ -f "$changelog" ] && ! gzip -dc "$changelog" | head -n 1 | grep -Fq "oblu-lang-editor ($version)"; then
        fail "$label: the changelog's first entry is not version $version"
    fi
    copyright="$root/share/doc/oblu-lang-editor/copyright"
    if [ -f "$copyright" ]; then
        grep -q '^License: Expat$' "$copyright" || fail "$label: the copyright file names no Expat (MIT) licence"
        # The licence text is the one of LICENSE, paragraph for paragraph.
        licence=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | tr -s ' \n' ' ')
        stated=$(sed -n '/^ Permission is hereby granted/,$p' "$copyright" | sed 's/^ \.\{0,1\}//' | tr -s ' \n' ' ')
        [ "$licence" = "$stated" ] || fail "$label: the copyright file's licence text differs from LICENSE"
    fi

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
        # fill opens the translation memory (made when missing) through Qt
        # SQL's SQLite driver, a plug-in the package must bring along.
        if ! HOME="$work/fill-home" "$root/bin/oblu-lang-tool" fill "$source/Data/OBLU-German.lng" \
            --template OBLU-English.lng -o "$work/filled.lng" >"$work/fill.out" 2>&1; then
            fail "$label: oblu-lang-tool fill with the default memory failed: $(cat "$work/fill.out")"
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
    # 5. What dpkg-shlibdeps cannot see, and what the description tells.
    printf '%s\n' "$declared" | grep -Fxq libqt6sql6-sqlite || fail "Depends lacks libqt6sql6-sqlite: $depends"
    field Recommends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//' | grep -Fxq hunspell-en-us ||
        fail "Recommends lacks hunspell-en-us: $(field Recommends)"
    # Other dictionaries, and the driver of a team memory on a server.
    for package in hunspell-dictionary libqt6sql6-psql; do
        field Suggests | tr ',|' '\n\n' | sed 's/^ *//; s/ *(.*//' | grep -Fxq "$package" ||
            fail "Suggests lacks $package: $(field Suggests)"
    done
    for word in XLIFF "translation memory"; do
        field Description | tr '\n' ' ' | tr -s ' ' | grep -Fq "$word" || fail "the description does not name $word"
    done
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
    entry="$work/root/usr/share/applications/oblu-lang-editor.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate"
    grep -qx 'Exec=oblu-lang-editor %f' "$entry" || fail "the menu entry does not pass the file: $(grep '^Exec=' "$entry")"
    # The entry's MIME type is the one the package defines for *.lng, as the
    # desktop's database built from the package file has it.
    mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$work/root/usr/share/mime/packages/oblu-lang-editor.xml")
    grep -qx "MimeType=$mime_type;" "$entry" || fail "the menu entry does not declare $mime_type"
    if command -v update-mime-database >/dev/null 2>&1; then
        mkdir -p "$work/mime/packages"
        cp "$work/root/usr/share/mime/packages/oblu-lang-editor.xml" "$work/mime/packages/"
        update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
        grep -q ":$mime_type:\*\.lng" "$work/mime/globs2" 2>/dev/null || fail "*.lng is not $mime_type in the MIME database"
        # A text editor is offered for it too.
        grep -qx "$mime_type text/plain" "$work/mime/subclasses" 2>/dev/null ||
            fail "$mime_type is no sub-class of text/plain in the MIME database"
    fi
    metainfo="$work/root/usr/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    # The tree check also follows the metainfo's launchable to the menu entry.
    appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo has no release entry for $version"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no project licence MIT"
    for word in XLIFF "translation memory"; do
        grep -Fq "$word" "$metainfo" || fail "the metainfo does not name $word"
    done
    [ "$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")" = "$(field Homepage)" ] ||
        fail "the metainfo's homepage is not the package's ($(field Homepage))"

    # 4. Debian's own checks, where lintian is installed (setup.sh installs it).
    if command -v lintian >/dev/null 2>&1; then
        if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
            fail "lintian reports errors or warnings:
$(grep -v 'root privileges' "$work/lintian.log")"
        fi
    else
        echo "check-package: lintian not installed, its checks are skipped"
    fi
fi

# 5. A minimal Debian 12 with the package installed by apt, as a user on a
# fresh system gets it: every dependency comes from the package's fields,
# nothing from this build machine.
minimal_root() {
    if ! command -v debootstrap >/dev/null 2>&1 || [ "$(id -u)" -ne 0 ] || [ -z "${deb:-}" ]; then
        echo "check-package: no debootstrap (or not root): the minimal-root install is skipped, the fields are checked"
        return
    fi
    chroot_dir="$work/minbase"
    if ! debootstrap --variant=minbase bookworm "$chroot_dir" "${OBLU_DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
        >"$work/debootstrap.log" 2>&1; then
        echo "check-package: debootstrap could not make a minimal root (no mirror?), skipped: $(tail -n 1 "$work/debootstrap.log")"
        return
    fi
    cp "$deb" "$chroot_dir/tmp/oblu.deb"
    if ! chroot "$chroot_dir" sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/oblu.deb' \
        >"$work/apt.log" 2>&1; then
        fail "apt-get install of the package into a minimal root failed: $(tail -n 5 "$work/apt.log")"
        return
    fi
    if ! chroot "$chroot_dir" env HOME=/tmp/home oblu-lang-tool fill /usr/share/oblu-lang-editor/Data/OBLU-German.lng \
        --template OBLU-English.lng -o /tmp/filled.lng >"$work/chroot-fill.log" 2>&1; then
        fail "fill in the minimal root failed: $(cat "$work/chroot-fill.log")"
    fi
}
minimal_root

if [ "$failures" -ne 0 ]; then
    echo "check-package: $failures failure(s)" >&2
    exit 1
fi
echo "check-package: installed layout and package $version are complete"
