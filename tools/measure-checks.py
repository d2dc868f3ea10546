#!/usr/bin/python3
"""Measures the quality checks of oblu-lang-tool against pofilter.

Writes a set of translation pairs in German, French, Russian and Japanese:
for every base pair (a template text and its correct translation) the pair
itself, harmless variants a careful translator writes, and one slip per kind
the template's text allows (a double space, a lost end punctuation, a changed
number, ...). The same pairs go to a .lng file per language, checked by
`oblu-lang-tool check --json`, and to a .po file per language, checked by
translate-toolkit's `pofilter` with its standard tests for "&" accelerators (--kde). A slip is caught when
the tool says anything of its entry; a clean pair said anything of is a false
alarm. Prints the table per kind.

    tools/measure-checks.py [--tool build/bin/oblu-lang-tool] [--keep DIR]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

LANG_IDS = {"de": 1031, "fr": 1036, "ru": 1049, "ja": 1041}

# (template, translation) per language, each with several things a slip can
# break: macros, accelerators, brackets, a URL, placeholders, tags, numbers,
# line breaks, an address, quotes, end punctuation.
TEMPLATES = [
    "Found %d files in %s.",
    "&Open the file (read only)",
    "See https://oblu.org/help for details.",
    "Hello {name}, you have {0} new messages!",
    "Press <b>Start</b> to begin:",
    "Download 25 songs at 320 kbit/s?",
    "Line one\\nLine two\\n",
    "Write to help@oblu.org if the problem persists.",
    "The \"Playlist\" window shows the current queue.",
    "Save the playlist before you close the window.",
    "Copy %s to the device (%d MB free)?",
    "&Save 3 files to {folder}",
    "Remove {0} of 12 songs from <b>%s</b>?",
    "&Repeat the last 5 songs\\n",
]

TRANSLATIONS = {
    "de": [
        "%d Dateien in %s gefunden.",
        "Datei &öffnen (schreibgeschützt)",
        "Details unter https://oblu.org/help.",
        "Hallo {name}, Sie haben {0} neue Nachrichten!",
        "Drücken Sie <b>Start</b>, um zu beginnen:",
        "25 Titel mit 320 kbit/s herunterladen?",
        "Zeile eins\\nZeile zwei\\n",
        "Schreiben Sie an help@oblu.org, wenn das Problem bleibt.",
        "Das Fenster „Wiedergabeliste“ zeigt die aktuelle Warteschlange.",
        "Speichern Sie die Wiedergabeliste, bevor Sie das Fenster schließen.",
        "%s auf das Gerät kopieren (%d MB frei)?",
        "3 Dateien in {folder} &speichern",
        "{0} von 12 Titeln aus <b>%s</b> entfernen?",
        "Die letzten 5 Titel &wiederholen\\n",
    ],
    "fr": [
        "%d fichiers trouvés dans %s.",
        "&Ouvrir le fichier (lecture seule)",
        "Voir https://oblu.org/help pour les détails.",
        "Bonjour {name}, vous avez {0} nouveaux messages !",
        "Appuyez sur <b>Démarrer</b> pour commencer :",
        "Télécharger 25 titres à 320 kbit/s ?",
        "Ligne un\\nLigne deux\\n",
        "Écrivez à help@oblu.org si le problème persiste.",
        "La fenêtre « Liste de lecture » affiche la file actuelle.",
        "Enregistrez la liste de lecture avant de fermer la fenêtre.",
        "Copier %s sur l’appareil (%d Mo libres) ?",
        "&Enregistrer 3 fichiers dans {folder}",
        "Retirer {0} des 12 titres de <b>%s</b> ?",
        "&Répéter les 5 derniers titres\\n",
    ],
    "ru": [
        "Найдено файлов: %d в %s.",
        "&Открыть файл (только чтение)",
        "Подробности см. на https://oblu.org/help.",
        "Здравствуйте, {name}, у вас {0} новых сообщений!",
        "Нажмите <b>Старт</b>, чтобы начать:",
        "Загрузить 25 песен со скоростью 320 кбит/с?",
        "Строка один\\nСтрока два\\n",
        "Напишите на help@oblu.org, если проблема не исчезнет.",
        "Окно «Список воспроизведения» показывает текущую очередь.",
        "Сохраните список воспроизведения перед закрытием окна.",
        "Скопировать %s на устройство (свободно %d МБ)?",
        "&Сохранить 3 файла в {folder}",
        "Удалить {0} из 12 песен из <b>%s</b>?",
        "&Повторить последние 5 песен\\n",
    ],
    "ja": [
        "%d個のファイルが%sで見つかりました。",
        "ファイルを開く（読み取り専用）(&O)",
        "詳しくは https://oblu.org/help をご覧ください。",
        "{name}さん、新しいメッセージが{0}件あります！",
        "<b>開始</b>を押して始めてください：",
        "320 kbit/sで25曲をダウンロードしますか？",
        "最初の行\\n次の行\\n",
        "問題が解決しない場合は help@oblu.org までご連絡ください。",
        "「プレイリスト」ウィンドウには現在のキューが表示されます。",
        "ウィンドウを閉じる前にプレイリストを保存してください。",
        "%sをデバイスにコピーしますか（空き %d MB）？",
        "3個のファイルを{folder}に保存(&S)",
        "{0}曲（全12曲）を<b>%s</b>から削除しますか？",
        "最後の5曲をリピート(&R)\\n",
    ],
}

# Correct translations that look like slips to a careless rule: the
# language's own punctuation, spacing, number format, words the same in both
# languages, reordered placeholders.
HARMLESS = {
    "de": [
        ("1,000 items", "1.000 Elemente"), ("OK", "OK"), ("Album", "Album"), ("Version %s", "Version %s"),
        ("{0} of {1}", "{1} von {0}"), ("Settings...", "Einstellungen…"), ("Name:", "Name:"),
        ("Nimbo Player", "Nimbo Player"), ("Volume: %d%%", "Lautstärke: %d %%"),
        ("Bye bye!", "Tschüss!"),
    ],
    "fr": [
        ("Name:", "Nom :"), ("Delete?", "Supprimer ?"), ("1,000 items", "1 000 éléments"),
        ("Done!", "Terminé !"), ("OK", "OK"), ("Album", "Album"), ("{0} of {1}", "{0} sur {1}"),
        ("We meet again.", "Nous nous revoyons."), ("Nimbo Player", "Nimbo Player"),
        ("\"Open\"", "« Ouvrir »"),
    ],
    "ru": [
        ("Name:", "Имя:"), ("1,000 items", "1 000 элементов"), ("OK", "OK"), ("MP3", "MP3"),
        ("{count, plural, one {# file} other {# files}}",
         "{count, plural, one {# файл} few {# файла} many {# файлов} other {# файла}}"),
        ("\"Open\"", "«Открыть»"), ("Settings...", "Настройки…"), ("Nimbo Player", "Nimbo Player"),
        ("{0} of {1}", "{1} из {0}"), ("Pause", "Пауза"),
    ],
    "ja": [
        ("Name:", "名前："), ("Saved.", "保存しました。"), ("(new)", "（新規）"), ("Settings...", "設定…"),
        ("Delete?", "削除しますか？"), ("Done!", "完了！"), ("\"Open\"", "「開く」"), ("OK", "OK"),
        ("Name: ", "名前："), ("Nimbo Player", "Nimbo Player"),
    ],
}


def slips(template, translation, lang):
    """(kind, slipped translation) for every kind the pair allows."""
    out = []

    def add(kind, value):
        if value is not None and value != translation:
            out.append((kind, value))

    # white space
    add("whitespace", translation + " ")
    # double space: where a space is, else in the middle
    if " " in translation:
        add("double-space", translation.replace(" ", "  ", 1))
    else:
        mid = len(translation) // 2
        add("double-space", translation[:mid] + "  " + translation[mid:])
    # end punctuation
    body = translation[:-2] if translation.endswith("\\n") else translation
    tail = translation[len(body):]
    if body and body[-1] in ".:?!。：？！":
        add("end-punctuation", body[:-1] + tail)
    # unchanged
    add("unchanged", template)
    # numbers
    m = re.search(r"\d+", re.sub(r"%\d*[a-z]|\{\d+\}", "", translation))
    if m and m.group(0) in translation:
        number = m.group(0)
        add("numbers", translation.replace(number, str(int(number) + 1), 1))
    # URLs and addresses
    if "https://" in translation:
        add("urls", translation.replace("oblu.org/help", "oblu.org/hlep"))
    if "@" in translation:
        add("urls", translation.replace("help@", "hepl@"))
    # brackets and quotes
    for close in [")", "）", "」", "»", "“", "\""]:
        if close in translation:
            index = translation.rfind(close)
            add("brackets", translation[:index] + translation[index + 1:])
            break
    # doubled words (not Japanese, which sets no spaces)
    words = translation.split(" ")
    if lang != "ja" and len(words) > 2:
        words.insert(1, words[1])
        add("doubled-words", " ".join(words))
    # line breaks: the last one lost
    if translation.endswith("\\n"):
        add("line-breaks", translation[:-2])
    # placeholders
    for placeholder in ["{name}", "{0}"]:
        if placeholder in translation:
            add("placeholders", translation.replace(placeholder, "", 1))
            break
    # tags
    if "</b>" in translation:
        add("xml-tags", translation.replace("</b>", "", 1))
    # macros
    if "%s" in translation:
        add("macros", translation.replace("%s", "", 1))
    # accelerators
    if "&" in translation:
        add("accelerators", translation.replace("&", "", 1))
    return out


def pairs():
    """(language, kind, template, translation, is_slip)"""
    result = []
    for lang, translations in TRANSLATIONS.items():
        for template, translation in zip(TEMPLATES, translations):
            result.append((lang, "clean", template, translation, False))
            for kind, slipped in slips(template, translation, lang):
                result.append((lang, kind, template, slipped, True))
        for template, translation in HARMLESS[lang]:
            result.append((lang, "harmless", template, translation, False))
    return result


def po_string(text):
    # The .lng "\n" is a line break; PO writes it the same way.
    return '"' + text.replace('"', '\\"') + '"'


def write_files(folder, all_pairs):
    by_lang = {}
    for index, p in enumerate(all_pairs):
        by_lang.setdefault(p[0], []).append((index, p))
    for lang, items in by_lang.items():
        key = lambda index: "K%04d" % index
        with open(os.path.join(folder, "Measure-English-%s.lng" % lang), "w", encoding="utf-16") as f:
            f.write("[File]\r\nLangId=1033\r\nVersionId=1\r\n[Test]\r\n")
            for index, p in items:
                f.write("%s=%s\r\n" % (key(index), p[2]))
        with open(os.path.join(folder, "%s.lng" % lang), "w", encoding="utf-16") as f:
            f.write("[File]\r\nLangId=%d\r\nVersionId=1\r\n[Test]\r\n" % LANG_IDS[lang])
            for index, p in items:
                f.write("%s=%s\r\n" % (key(index), p[3]))
        with open(os.path.join(folder, "%s.po" % lang), "w", encoding="utf-8") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: %s\\n"\n\n' % lang)
            for index, p in items:
                f.write("msgctxt \"%s\"\nmsgid %s\nmsgstr %s\n\n" % (key(index), po_string(p[2]), po_string(p[3])))
    # The project keeps its product's name in every language.
    with open(os.path.join(folder, "oblu-checks.ini"), "w", encoding="utf-8") as f:
        f.write("[Kept]\nWords=Nimbo\n")
    return by_lang


def oblu_flags(tool, folder, lang):
    run = subprocess.run([tool, "check", os.path.join(folder, "%s.lng" % lang), "--template",
                          os.path.join(folder, "Measure-English-%s.lng" % lang), "--json"],
                         capture_output=True, text=True)
    report = json.loads(run.stdout)
    return {int(e["key"][1:]) for e in report["files"][0]["entries"]}


def pofilter_flags(folder, lang):
    out = os.path.join(folder, "%s.pofilter.po" % lang)
    subprocess.run(["pofilter", "--language=" + lang, "--kde", "-i",
                    os.path.join(folder, "%s.po" % lang), "-o", out], capture_output=True, text=True)
    flagged = set()
    with open(out, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'msgctxt "K(\d+)"', line)
            if m:
                flagged.add(int(m.group(1)))
    return flagged


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin",
                                                       "oblu-lang-tool"))
    parser.add_argument("--keep", help="write the files into this folder and keep them")
    args = parser.parse_args()
    all_pairs = pairs()
    folder = args.keep or tempfile.mkdtemp(prefix="oblu-measure-")
    os.makedirs(folder, exist_ok=True)
    by_lang = write_files(folder, all_pairs)
    oblu = set()
    peer = set()
    for lang in by_lang:
        oblu |= oblu_flags(args.tool, folder, lang)
        peer |= pofilter_flags(folder, lang)

    kinds = []
    for p in all_pairs:
        if p[1] not in kinds:
            kinds.append(p[1])
    print("%-16s %6s %14s %14s" % ("kind", "pairs", "oblu-lang-tool", "pofilter"))
    totals = {"slips": 0, "oblu": 0, "peer": 0, "clean": 0, "oblu_fa": 0, "peer_fa": 0}
    for kind in kinds:
        indexes = [i for i, p in enumerate(all_pairs) if p[1] == kind]
        slip = all_pairs[indexes[0]][4]
        o = sum(1 for i in indexes if i in oblu)
        q = sum(1 for i in indexes if i in peer)
        label = "caught" if slip else "false alarms"
        print("%-16s %6d %8d %-5s %8d %-5s  (%s)" % (kind, len(indexes), o, "", q, "", label))
        if slip:
            totals["slips"] += len(indexes)
            totals["oblu"] += o
            totals["peer"] += q
        else:
            totals["clean"] += len(indexes)
            totals["oblu_fa"] += o
            totals["peer_fa"] += q
    print("slips caught: oblu-lang-tool %d of %d, pofilter %d of %d" %
          (totals["oblu"], totals["slips"], totals["peer"], totals["slips"]))
    print("false alarms: oblu-lang-tool %d of %d, pofilter %d of %d" %
          (totals["oblu_fa"], totals["clean"], totals["peer_fa"], totals["clean"]))
    print("pairs: %d" % len(all_pairs) + (" (files in %s)" % folder if args.keep else ""))
    if not args.keep:
        shutil.rmtree(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
