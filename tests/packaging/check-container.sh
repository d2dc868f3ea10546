#!/bin/sh
# Checks that the container image's build instructions (Dockerfile) are the
# ones the README's set-up uses, so that the image cannot drift from setup.sh:
#  1. both stages start from debian:12-slim; the build stage installs
#     packages only through ./setup.sh --tool, and the image only the
#     package that stage made (its libraries are the package's dependencies);
#  2. the build turns the window, the tests and the benchmarks off, and what
#     that build's CMake finds (Qt's Core, Gui and Sql, ICU, pugixml,
#     Hunspell, OpenGL and xkbcommon for Qt's GUI package) comes from
#     setup.sh --tool's packages or what they depend on directly;
#  3. setup.sh --tool names no package the full set-up does not.
# Where docker is installed and OBLU_BUILD_IMAGE=1, the image is also built
# and its oblu-lang-tool checks a template against itself.
# Usage: check-container.sh SOURCE_DIR
set -eu
source=$1
dockerfile=$source/Dockerfile
work=$(mktemp -d "${TMPDIR:-/tmp}/oblu-container.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# 1. The stages and what each installs (continued lines joined).
sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$dockerfile" | grep -v '^ *#' >"$work/joined"
froms=$(grep -c '^FROM ' "$work/joined")
[ "$froms" -eq 2 ] || fail "the Dockerfile has $froms stages, not a build stage and the image"
grep '^FROM ' "$work/joined" | grep -qv '^FROM debian:12-slim\( AS [a-z]*\)\{0,1\}$' &&
    fail "a stage does not start from debian:12-slim: $(grep '^FROM ' "$work/joined" | tr '\n' ' ')"
awk '/^FROM /{stage++} {print stage "\t" $0}' "$work/joined" >"$work/staged"
grep -q "^1	RUN \./setup\.sh --tool" "$work/staged" || fail "the build stage does not install through ./setup.sh --tool"
grep "^1	" "$work/staged" | grep -q 'apt-get install' && fail "the build stage installs packages beside setup.sh"
installs=$(grep "^2	" "$work/staged" | grep -o 'apt-get install [^&]*' || true)
[ "$(printf '%s\n' "$installs" | grep -c .)" -eq 1 ] &&
    printf '%s' "$installs" | grep -q '/tmp/oblu-lang-editor_\*\.deb *$' ||
    fail "the image installs more than the package the build stage made: $installs"

# 2. What the build's CMake finds with the Dockerfile's options.
options=$(grep -o -- '-DOBLU_[A-Z_]*=[A-Z]*' "$work/joined" | sort -u | tr '\n' ' ')
for option in -DOBLU_BUILD_UI=OFF -DOBLU_BUILD_TESTS=OFF -DOBLU_BUILD_BENCH=OFF; do
    case " $options" in *" $option "*) ;; *) fail "the image's build does not set $option" ;; esac
done
tool_packages=$("$source/setup.sh" --list --tool)
if command -v dpkg-query >/dev/null 2>&1; then
    # shellcheck disable=SC2086
    if ! cmake -S "$source" -B "$work/build" -G Ninja $options >"$work/cmake.log" 2>&1; then
        fail "the image's configure fails here: $(tail -n 5 "$work/cmake.log")"
    else
        # A package of setup.sh --tool, or one of them depends on it.
        allowed=$(for p in $tool_packages; do
            echo "$p"
            dpkg-query -W -f='${Depends}\n' "$p" 2>/dev/null | tr ',|' '\n\n' | sed 's/^ *//; s/[ :].*//'
        done | sort -u)
        cache=$work/build/CMakeCache.txt
        for entry in Qt6Core_DIR Qt6Gui_DIR Qt6Sql_DIR pugixml_DIR ICU_UC_LIBRARY_RELEASE ICU_I18N_LIBRARY_RELEASE \
            OPENGL_opengl_LIBRARY XKB_LIBRARY; do
            path=$(sed -n "s/^$entry:[A-Z]*=//p" "$cache")
            [ -n "$path" ] || { fail "$entry not found by the configure"; continue; }
            owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
            printf '%s\n' "$allowed" | grep -Fxq "$owner" ||
                fail "$entry ($path) comes from $owner, which setup.sh --tool does not install"
        done
        pc=$(pkg-config --variable=pcfiledir hunspell)/hunspell.pc
        owner=$(dpkg -S "$pc" 2>/dev/null | head -n 1 | cut -d: -f1)
        printf '%s\n' "$allowed" | grep -Fxq "$owner" || fail "hunspell.pc comes from $owner, not setup.sh --tool"
    fi
fi

# 3. A subset of the full set-up.
all_packages=$("$source/setup.sh" --list)
for p in $tool_packages; do
    printf '%s\n' "$all_packages" | grep -Fxq "$p" || fail "setup.sh --tool names $p, the full set-up does not"
done

if [ "${OBLU_BUILD_IMAGE:-0}" = 1 ] && command -v docker >/dev/null 2>&1; then
    docker build -t oblu-lang-tool-test "$source" >"$work/docker.log" 2>&1 ||
        fail "docker build failed: $(tail -n 5 "$work/docker.log")"
    docker run --rm -v "$source/Data:/work:ro" oblu-lang-tool-test check OBLU-English.lng \
        --template OBLU-English.lng >/dev/null || fail "the image's oblu-lang-tool failed"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-container: $failures failure(s)" >&2
    exit 1
fi
echo "check-container: the image is built as setup.sh --tool sets up"
