#!/bin/sh
# Times oblu-lang-tool against the tools translation teams use for the same
# jobs, on the same content in each tool's own format:
#   check    oblu-lang-tool check X.lng --template T   vs  msgfmt --check-format X.po
#            (the quality checks on by default; check+ with --checks all)
#   upgrade  oblu-lang-tool upgrade X.lng -o Y.lng     vs  lconvert -i X.ts -o Y.ts
#   floor    the upgrade                              vs  iconv UTF-8 -> UTF-16LE of
#                                                         the same entries (no parsing:
#                                                         the least a rewrite can cost)
# for 10,000, 200,000 and 1,000,000 entries (SIZES): wall-clock means of
# several runs in which the programs of a row take turns (project, peer,
# project, ...; so a change in the machine's load meets both alike), and
# /usr/bin/time -v (peak memory of every row). Then the window
# (bench_ui_window, offscreen): the first paint of the table after opening a
# file with its template, in a fresh process (every run a new one: what the
# user meets) and warm (opened again in the same process), one search
# keystroke until the table is repainted for each search word and the worst
# of them, with the peak memory of the open. Everything runs with a data
# folder of its own (XDG_DATA_HOME), so that no open feeds the user's own
# translation memory. Goals on two cores:
# check and upgrade at most 0.1 of the peer's time, check's peak memory at most
# 0.5 of msgfmt's, the upgrade at most 2.0 times the iconv floor; window
# first paint 100,000 <= 200 ms and 1,000,000 <= 1.0 s (fresh process), a
# keystroke (every word) 5,000 <= 16 ms, 100,000 <= 50 ms, 1,000,000 <= 300 ms.
#
# Run by hand, not in CI (it installs packages and takes a few minutes):
#   bench/peers.sh            # builds build-release/ first
#   TOOL=path/to/oblu-lang-tool bench/peers.sh
# CORES=0,1 (the default) pins every program to those two cores; CORES= runs
# unpinned. RUNS sets the runs of every program (default 10). WINDOW=0 leaves the
# window out (it needs the Qt widgets; BENCH_UI=path/to/bench_ui_window
# uses a built one).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WORK:-$ROOT/build-release/peers}
RUNS=${RUNS:-10}
CORES=${CORES-0,1}
SIZES=${SIZES:-10000 200000 1000000}
WINDOW=${WINDOW:-1}

# The peers come from Debian; they are needed for this script only.
need=""
command -v msgfmt >/dev/null 2>&1 || need="$need gettext"
[ -x /usr/lib/qt6/bin/lconvert ] || command -v lconvert >/dev/null 2>&1 || need="$need qt6-l10n-tools"
command -v iconv >/dev/null 2>&1 || need="$need libc-bin"
/usr/bin/python3 -c 'import lxml' 2>/dev/null || need="$need python3-lxml" # the Android row
[ -x /usr/bin/time ] || need="$need time"
if [ -n "$need" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y $need
fi
LCONVERT=/usr/lib/qt6/bin/lconvert
[ -x "$LCONVERT" ] || LCONVERT=$(command -v lconvert)

if [ -z "${TOOL:-}" ] || { [ "$WINDOW" = 1 ] && [ -z "${BENCH_UI:-}" ]; }; then
    ui=OFF
    targets=oblu-lang-tool
    if [ "$WINDOW" = 1 ]; then
        ui=ON
        targets="$targets bench_ui_window"
    fi
    cmake -S "$ROOT" -B "$ROOT/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DOBLU_BUILD_UI=$ui -DOBLU_BUILD_TESTS=OFF -DOBLU_BUILD_BENCH=$ui >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$ROOT/build-release" --target $targets
    TOOL=${TOOL:-$ROOT/build-release/bin/oblu-lang-tool}
    BENCH_UI=${BENCH_UI:-$ROOT/build-release/bin/bench_ui_window}
fi

PIN=""
if [ -n "$CORES" ] && command -v taskset >/dev/null 2>&1; then
    PIN="taskset -c $CORES"
fi

mkdir -p "$WORK"
# The programs' own data folder, new for every run of this script.
export XDG_DATA_HOME="$WORK/data-home"
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"

# Runs the commands in turns, RUNS rounds after one round of warm-up, and
# writes the mean wall-clock seconds of each, one line per command, to the
# file named first. Exit codes are not looked at (check exits 1 on errors).
cat >"$WORK/alternate.py" <<'PY'
import shlex, subprocess, sys, time
out, runs, commands = sys.argv[1], int(sys.argv[2]), [shlex.split(c) for c in sys.argv[3:]]
totals = [0.0] * len(commands)
for round_ in range(runs + 1):
    for k, command in enumerate(commands):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if round_ > 0:
            totals[k] += time.perf_counter() - start
with open(out, 'w') as f:
    for total in totals:
        f.write('%.4f\n' % (total / runs))
PY
alternate() { # output file, commands...
    out=$1
    shift
    python3 "$WORK/alternate.py" "$out" "$RUNS" "$@"
}

# The same entries four times: a .lng template and localization (UTF-16 LE
# with mark, as the editor writes them), a gettext catalogue and a Qt
# translation file. Sections of 100 keys; every 7th value carries printf
# macros, every 11th "|"-separated parts; 1 in 100 entries is untranslated
# and 1 in 250 has its macros swapped, so both checkers have something to say.
generate() {
    python3 - "$1" "$2" <<'PY'
import sys, os
n, folder = int(sys.argv[1]), sys.argv[2]
os.makedirs(os.path.join(folder, 'Data'), exist_ok=True)

def source(i):
    if i % 7 == 0:
        return 'Copied %%d files of entry %d to %%s' % i
    if i % 11 == 0:
        return 'Yes %d|No|Cancel' % i
    return 'Text of entry %d in the player window' % i

def translation(i):
    if i % 100 == 3:
        return ''
    if i % 7 == 0:
        if i % 250 == 0:
            return '%%s: %%d Dateien von Eintrag %d kopiert' % i
        return '%%d Dateien von Eintrag %d nach %%s kopiert' % i
    if i % 11 == 0:
        return 'Ja %d|Nein|Abbrechen' % i
    return 'Text von Eintrag %d im Abspielfenster' % i

entries = [('Section%05d' % (i // 100), 'Key%03d' % (i % 100), i) for i in range(n)]

def lng(path, version, value):
    lines = ['[File]', 'Name=Deutsch', 'Author=Bench', 'LangId=1031', 'VersionId=%d' % version, '']
    current = None
    for section, key, i in entries:
        if section != current:
            if current is not None:
                lines.append('')
            lines.append('[%s]' % section)
            current = section
        lines.append('%s=%s' % (key, value(i)))
    lines.append('')
    with open(path, 'wb') as f:
        f.write(b'\xff\xfe' + '\r\n'.join(lines).encode('utf-16-le') + b'\r\n')

# The template's product is OBLU, so the upgrade runs a real migration step
# (5400 -> 6000).
lng(os.path.join(folder, 'Data', 'OBLU-Bench.lng'), 6000, source)
lng(os.path.join(folder, 'bench.lng'), 5400, translation)

def po_quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'

with open(os.path.join(folder, 'bench.po'), 'w', encoding='utf-8') as f:
    f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
            '"Language: de\\n"\n"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n\n')
    for section, key, i in entries:
        if i % 7 == 0:
            f.write('#, c-format\n')
        f.write('msgctxt %s\nmsgid %s\nmsgstr %s\n\n' % (po_quote(section + '\\' + key), po_quote(source(i)),
                                                         po_quote(translation(i))))

def xml_escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')

with open(os.path.join(folder, 'bench.ts'), 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="de_DE">\n')
    current = None
    for section, key, i in entries:
        if section != current:
            if current is not None:
                f.write('</context>\n')
            f.write('<context>\n    <name>%s</name>\n' % section)
            current = section
        t = translation(i)
        f.write('    <message>\n        <source>%s</source>\n        <comment>%s</comment>\n' %
                (xml_escape(source(i)), key))
        if t:
            f.write('        <translation>%s</translation>\n' % xml_escape(t))
        else:
            f.write('        <translation type="unfinished"></translation>\n')
        f.write('    </message>\n')
    f.write('</context>\n</TS>\n')
PY
}

# Peak resident memory in MB of one run.
peak_mb() {
    /usr/bin/time -v "$@" >/dev/null 2>"$WORK/time.txt" || true
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$WORK/time.txt"
}

mean_s() { # file of alternate, command index from 0
    sed -n "$(($2 + 1))p" "$1"
}

ratio() { python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }

# The upgrade against the least any rewrite of the entries costs: iconv turning
# the same text from UTF-8 into UTF-16 LE, without parsing it (timed in turns
# with the upgrade). Arguments: the entries, the folder, the upgrade's mean
# time and peak memory, the floor's mean time.
floor_row() {
    # shellcheck disable=SC2086
    mfl=$(peak_mb $floor_cmd)
    fl=$5
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' "$1" floor "$3" "$fl" "$(ratio "$3" "$fl")" "$4" "$mfl" | tee -a "$report"
}

# The window's figures from bench_ui_window (offscreen), in milliseconds: the
# first paint after opening a file with its template, in a fresh process
# (RUNS processes, one open each) and warm (repeated in one process), and the
# search keystroke until repainted for each word (the mean of its keystrokes)
# and the worst word, with the peak memory of a fresh open and first paint.
window_rows() {
    [ "$WINDOW" = 1 ] || return 0
    printf '\n%-8s %-26s %12s %12s\n' entries window "oblu (ms)" "oblu (MB)" | tee -a "$report"
    for n in 5000 100000 1000000; do
        json="$WORK/window-$n.json"
        $PIN "$BENCH_UI" --benchmark_filter="(FirstPaint|SearchKeystroke)/$n/" --benchmark_out_format=json \
            --benchmark_out="$json" >/dev/null 2>&1
        : >"$WORK/fresh-$n.txt"
        run=0
        while [ "$run" -lt "$RUNS" ]; do
            $PIN "$BENCH_UI" --benchmark_filter="FirstOpenFresh/$n/" --benchmark_format=json 2>/dev/null |
                python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["real_time"])' \
                    >>"$WORK/fresh-$n.txt"
            run=$((run + 1))
        done
        # shellcheck disable=SC2086
        mw=$(peak_mb $PIN "$BENCH_UI" --benchmark_filter="FirstOpenFresh/$n/")
        python3 - "$json" "$n" "$mw" "$WORK/fresh-$n.txt" <<'PY' | tee -a "$report"
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
n, memory = sys.argv[2], sys.argv[3]
fresh = [float(line) for line in open(sys.argv[4]) if line.strip()]
def mean(times):
    return "%.1f" % (sum(times) / len(times)) if times else "-"
warm = [r["real_time"] for r in runs if r["name"].startswith("BM_WindowFirstPaint/%s/" % n)]
print("%-8s %-26s %12s %12s" % (n, "first paint, fresh", mean(fresh), memory))
print("%-8s %-26s %12s %12s" % (n, "first paint, warm", mean(warm), "-"))
words = {}
for r in runs:
    if r["name"].startswith("BM_WindowSearchKeystroke/%s/" % n):
        words.setdefault(r.get("label", "?"), []).append(r["real_time"])
for word, times in words.items():
    print("%-8s %-26s %12s %12s" % (n, "keystroke \"%s\"" % word, mean(times), "-"))
if words:
    worst = max(words, key=lambda w: sum(words[w]) / len(words[w]))
    print("%-8s %-26s %12s %12s" % (n, "keystroke, worst (\"%s\")" % worst, mean(words[worst]), "-"))
PY
    done
}

report="$WORK/report.txt"
: >"$report"
printf '%-8s %-8s %12s %12s %8s %12s %12s\n' entries job "oblu (s)" "peer (s)" ratio "oblu (MB)" "peer (MB)" | tee -a "$report"

for n in $SIZES; do
    dir="$WORK/$n"
    rm -rf "$dir"
    generate "$n" "$dir"
    cd "$dir"
    T="$dir/Data/OBLU-Bench.lng"

    check_oblu="$PIN $TOOL check bench.lng --template $T"
    check_peer="$PIN msgfmt --check-format -o /dev/null bench.po"
    upgrade_oblu="$PIN $TOOL upgrade bench.lng --template $T -o out.lng"
    upgrade_peer="$PIN $LCONVERT -i bench.ts -o out.ts"
    fit_oblu="$PIN $TOOL check bench.lng --data $dir/Data"
    all_oblu="$PIN $TOOL check bench.lng --template $T --checks all"
    iconv -f UTF-16LE -t UTF-8 "$dir/bench.lng" >"$dir/bench.utf8.txt"
    floor_cmd="$PIN iconv -f UTF-8 -t UTF-16LE -o $dir/floor.txt $dir/bench.utf8.txt"

    # check exits 1 (the file has errors) and msgfmt may complain: both are
    # expected, the output goes nowhere.
    alternate "$dir/check.txt" "$check_oblu" "$check_peer" "$fit_oblu" "$all_oblu"
    alternate "$dir/upgrade.txt" "$upgrade_oblu" "$upgrade_peer" "$floor_cmd"

    co=$(mean_s "$dir/check.txt" 0); cp_=$(mean_s "$dir/check.txt" 1); cf=$(mean_s "$dir/check.txt" 2)
    ca=$(mean_s "$dir/check.txt" 3)
    uo=$(mean_s "$dir/upgrade.txt" 0); up=$(mean_s "$dir/upgrade.txt" 1); fl=$(mean_s "$dir/upgrade.txt" 2)
    # shellcheck disable=SC2086
    mco=$(peak_mb $check_oblu); mcp=$(peak_mb $check_peer); mcf=$(peak_mb $fit_oblu); mca=$(peak_mb $all_oblu)
    # shellcheck disable=SC2086
    muo=$(peak_mb $upgrade_oblu); mup=$(peak_mb $upgrade_peer)
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' "$n" check "$co" "$cp_" "$(ratio "$co" "$cp_")" "$mco" "$mcp" | tee -a "$report"
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' "$n" "check*" "$cf" "$cp_" "$(ratio "$cf" "$cp_")" "$mcf" "$mcp" | tee -a "$report"
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' "$n" "check+" "$ca" "$cp_" "$(ratio "$ca" "$cp_")" "$mca" "$mcp" | tee -a "$report"
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' "$n" upgrade "$uo" "$up" "$(ratio "$uo" "$up")" "$muo" "$mup" | tee -a "$report"
    floor_row "$n" "$dir" "$uo" "$muo" "$fl"
done
window_rows
# --- Android open + save ----------------------------------------------------
# oblu-lang-tool upgrade of a values-de/strings.xml of 50,000 resources against
# its values/ template (open both, save the translation) vs python3 lxml
# parsing and writing the same translation. Mostly plain strings, every 10th
# in Android quoting, every 20th with markup and an xliff:g placeholder, every
# 100th a plural, every 50th with a developer's note. Goal: oblu under lxml.
android_open_save() {
    dir="$WORK/android"
    rm -rf "$dir"
    mkdir -p "$dir/values" "$dir/values-de"
    python3 - "$dir" <<'PY'
import sys, os
folder = sys.argv[1]
def write(path, word):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<resources xmlns:xliff="urn:oasis:names:tc:xliff:document:1.2">']
    for i in range(50000):
        name = 'group%03d_text_%05d' % (i // 500, i)
        if i % 50 == 0:
            out.append('    <!-- Note for entry %d: shown in the player. -->' % i)
        if i % 100 == 1:
            out.append('    <plurals name="%s"><item quantity="one">%%d %s</item>'
                       '<item quantity="other">%%d %ss</item></plurals>' % (name, word, word))
        elif i % 20 == 2:
            out.append('    <string name="%s">Fetch <xliff:g id="n">%%1$d</xliff:g> <b>%s</b> \\&amp; more</string>'
                       % (name, word))
        elif i % 10 == 3:
            out.append('    <string name="%s">"Don\'t stop" %s %d</string>' % (name, word, i))
        else:
            out.append('    <string name="%s">%s of entry %d in the player window</string>' % (name, word, i))
    out.append('</resources>')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
write(os.path.join(folder, 'values', 'Bench-English.xml'), 'Text')
write(os.path.join(folder, 'values-de', 'strings.xml'), 'Texte')
PY
    cat >"$dir/lxml_open_save.py" <<'PY'
import sys
from lxml import etree
etree.parse(sys.argv[1]).write(sys.argv[2], encoding='utf-8', xml_declaration=True)
PY
    /usr/bin/python3 -c 'import lxml' 2>/dev/null || { echo "android: python3-lxml missing, skipped" | tee -a "$report"; return; }
    cd "$dir"
    a_oblu="$PIN $TOOL upgrade values-de/strings.xml --template values/Bench-English.xml -o out.xml"
    a_peer="$PIN /usr/bin/python3 lxml_open_save.py values-de/strings.xml out-lxml.xml"
    alternate "$dir/android.txt" "$a_oblu" "$a_peer"
    ao=$(mean_s "$dir/android.txt" 0); ap=$(mean_s "$dir/android.txt" 1)
    printf '\n%-8s %-8s %12s %12s %8s %12s %12s\n' entries job "oblu (s)" "lxml (s)" ratio "oblu (MB)" "lxml (MB)" | tee -a "$report"
    # shellcheck disable=SC2086
    mao=$(peak_mb $a_oblu); map=$(peak_mb $a_peer)
    printf '%-8s %-8s %12s %12s %8s %12s %12s\n' 50000 android "$ao" "$ap" \
        "$(python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$ao" "$ap")" \
        "$mao" "$map" | tee -a "$report"
    echo "android: open + save of strings.xml (with its template) against lxml parse + write; goal ratio < 1." | tee -a "$report"
}
android_open_save
# --- end of Android open + save -----------------------------------------------
echo "check*: the template found by the fit test over the data folder (no --template)." | tee -a "$report"
echo "check+: every quality check on (--checks all, spelling with the language's dictionary when installed)." | tee -a "$report"
echo "floor: the upgrade against iconv of the same entries (UTF-8 -> UTF-16LE), goal ratio <= 2.0." | tee -a "$report"
echo "Goals: ratio <= 0.1 for check and upgrade, check's memory <= 0.5 of msgfmt's; window as in the header." | tee -a "$report"
echo "Report: $report"
