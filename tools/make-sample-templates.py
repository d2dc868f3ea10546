#!/usr/bin/env python3
"""Generates the templates in Data/: the reference language files the editor
offers for new localizations and matches opened files against.

The .lng files are written exactly as the editor saves a localization: UTF-16
little-endian with the mark FF FE, CR LF line ends, the "File" section first,
the other sections and every section's lines in natural, case-insensitive
order, an empty line after every section. Keys are letters and trailing digits
only, so that the order below is the editor's order too (tests/model checks
every .lng byte for byte against the editor's own save).

The .xml file is an Android string-resource file as the Android edition ships
it, with its build number as "langInfo_VersionId".

Run it again after changing the texts; the output is committed.
"""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "Data"
VERSION_ID = 6000


def default_icon(name):
    for line in (ROOT / "resources" / "DEFAULTICONS").read_text(encoding="ascii").splitlines():
        key, _, value = line.partition("=")
        if key == name:
            return value
    raise KeyError(name)


def natural_key(text):
    """Natural, case-insensitive order of names made of letters and digits:
    digit runs by value, digits before letters, a shorter name before a longer
    one it begins (the "=" after a key sorts before any letter or digit)."""
    parts = []
    for run in re.findall(r"\d+|\D", text):
        parts.append((0, int(run), "") if run.isdigit() else (1, 0, run.casefold()))
    return parts


def write_lng(name, info, sections):
    """info: list of (key, value) for "File"; sections: {name: [(key, value)]}."""
    lines = []

    def section(title, entries):
        if not entries:
            return
        lines.append("[" + title + "]")
        for key, value in sorted(entries, key=lambda e: natural_key(e[0])):
            assert re.fullmatch(r"[A-Za-z]+\d*", key), key
            lines.append(key + "=" + value)
        lines.append("")

    section("File", info)
    for title in sorted(sections, key=natural_key):
        section(title, sections[title])
    text = "".join(line + "\r\n" for line in lines)
    (DATA / name).write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))


def info_section(language, author, lang_id, icon, help_file=None):
    info = [("Name", language), ("Author", author), ("LangId", str(lang_id)), ("ANSICP", "1252"),
            ("Icon", default_icon(icon)), ("VersionId", str(VERSION_ID))]
    if help_file:
        info.append(("Help", help_file))
    return info


# ---------------------------------------------------------------------------
# OBLU, the desktop player: section -> [(key, English, German)]

OBLU = {
    "Common": [
        ("OK", "OK", "OK"),
        ("Cancel", "Cancel", "Abbrechen"),
        ("Apply", "Apply", "Übernehmen"),
        ("Close", "Close", "Schließen"),
        ("Yes", "Yes", "Ja"),
        ("No", "No", "Nein"),
        ("Help", "Help", "Hilfe"),
        ("Browse", "Browse...", "Durchsuchen..."),
        ("Default", "Default", "Standard"),
        ("Reset", "Reset", "Zurücksetzen"),
        ("Unknown", "Unknown", "Unbekannt"),
    ],
    "MainMenu": [
        ("File", "&File", "&Datei"),
        ("OpenFiles", "Open files...", "Dateien öffnen..."),
        ("OpenFolder", "Open folder...", "Ordner öffnen..."),
        ("OpenURL", "Open URL...", "URL öffnen..."),
        ("RecentFiles", "Recent files", "Zuletzt geöffnet"),
        ("Exit", "E&xit", "&Beenden"),
        ("Playback", "&Playback", "&Wiedergabe"),
        ("Play", "Play", "Wiedergabe"),
        ("Pause", "Pause", "Pause"),
        ("Stop", "Stop", "Stopp"),
        ("Next", "Next track", "Nächster Titel"),
        ("Previous", "Previous track", "Vorheriger Titel"),
        ("Shuffle", "Shuffle", "Zufallswiedergabe"),
        ("Repeat", "Repeat: %s", "Wiederholen: %s"),
        ("RepeatModes", "Off|Track|Playlist", "Aus|Titel|Wiedergabeliste"),
        ("View", "&View", "&Ansicht"),
        ("AlwaysOnTop", "Always on top", "Immer im Vordergrund"),
        ("MiniPlayer", "Mini player", "Miniplayer"),
        ("Visualization", "Visualization", "Visualisierung"),
        ("Tools", "&Tools", "E&xtras"),
        ("Preferences", "Preferences...", "Einstellungen..."),
        ("About", "About %s...", "Über %s..."),
    ],
    "Playlist": [
        ("Caption", "Playlist", "Wiedergabeliste"),
        ("Add", "Add files...", "Dateien hinzufügen..."),
        ("AddFolder", "Add folder...", "Ordner hinzufügen..."),
        ("Remove", "Remove selected", "Auswahl entfernen"),
        ("RemoveDead", "Remove missing files", "Fehlende Dateien entfernen"),
        ("Clear", "Clear playlist", "Wiedergabeliste leeren"),
        ("Save", "Save playlist...", "Wiedergabeliste speichern..."),
        ("Load", "Load playlist...", "Wiedergabeliste laden..."),
        ("SortBy", "Sort by", "Sortieren nach"),
        ("SortModes", "Title|Artist|Album|Duration|File name",
         "Titel|Interpret|Album|Dauer|Dateiname"),
        ("Search", "Search in playlist", "In der Wiedergabeliste suchen"),
        ("Summary", "%d tracks, %s", "%d Titel, %s"),
        ("Selected", "%d of %d selected", "%d von %d ausgewählt"),
        ("Empty", "The playlist is empty", "Die Wiedergabeliste ist leer"),
        ("Duration", "Duration", "Dauer"),
        ("Title", "Title", "Titel"),
        ("Artist", "Artist", "Interpret"),
        ("Album", "Album", "Album"),
        ("Queue", "Add to queue", "In Warteschlange"),
        ("QueueCount", "%d in queue", "%d in der Warteschlange"),
    ],
    "Equalizer": [
        ("Caption", "Equalizer", "Equalizer"),
        ("Enabled", "Enable equalizer", "Equalizer aktivieren"),
        ("Preamp", "Preamp", "Vorverstärkung"),
        ("Presets", "Presets", "Voreinstellungen"),
        ("PresetNames", "Flat|Rock|Pop|Jazz|Classical|Bass boost|Vocal",
         "Linear|Rock|Pop|Jazz|Klassik|Bassverstärkung|Gesang"),
        ("SavePreset", "Save preset...", "Voreinstellung speichern..."),
        ("DeletePreset", "Delete preset \"%s\"?", "Voreinstellung \"%s\" löschen?"),
        ("Band", "%d Hz", "%d Hz"),
        ("BandKilo", "%d kHz", "%d kHz"),
        ("Gain", "%s dB", "%s dB"),
        ("Balance", "Balance", "Balance"),
        ("Crossfade", "Crossfade", "Überblenden"),
        ("CrossfadeTime", "%d ms", "%d ms"),
        ("Reset", "Reset", "Zurücksetzen"),
    ],
    "Settings": [
        ("Caption", "Preferences", "Einstellungen"),
        ("General", "General", "Allgemein"),
        ("Language", "Language", "Sprache"),
        ("LanguageHint", "The new language is used after a restart.",
         "Die neue Sprache wird nach einem Neustart verwendet."),
        ("Skin", "Skin", "Oberfläche"),
        ("StartMinimized", "Start minimized", "Minimiert starten"),
        ("TrayIcon", "Show icon in the notification area", "Symbol im Infobereich anzeigen"),
        ("ResumePlayback", "Resume playback on start", "Wiedergabe beim Start fortsetzen"),
        ("OutputDevice", "Output device", "Ausgabegerät"),
        ("BufferSize", "Buffer size: %d ms", "Puffergröße: %d ms"),
        ("SampleRate", "%d Hz, %d bit", "%d Hz, %d Bit"),
        ("Hotkeys", "Hotkeys", "Tastenkürzel"),
        ("HotkeyInUse", "The shortcut %s is used by \"%s\".",
         "Das Tastenkürzel %s wird von \"%s\" verwendet."),
        ("FileTypes", "File types", "Dateitypen"),
        ("Associate", "Associate with %s", "Mit %s verknüpfen"),
        ("Updates", "Check for updates", "Nach Updates suchen"),
        ("UpdateInterval", "Never|Daily|Weekly|Monthly", "Nie|Täglich|Wöchentlich|Monatlich"),
        ("Plugins", "Plug-ins", "Plug-ins"),
        ("PluginVersion", "Version %s", "Version %s"),
        ("Experimental", "", ""),
    ],
    "Dialogs": [
        ("OpenURLCaption", "Open URL", "URL öffnen"),
        ("OpenURLPrompt", "Enter the address of a stream:", "Adresse eines Streams eingeben:"),
        ("ConfirmClear", "Remove all %d tracks from the playlist?",
         "Alle %d Titel aus der Wiedergabeliste entfernen?"),
        ("ConfirmExit", "Playback is running. Exit anyway?", "Die Wiedergabe läuft. Trotzdem beenden?"),
        ("FileNotFound", "The file \"%s\" was not found.", "Die Datei \"%s\" wurde nicht gefunden."),
        ("CannotPlay", "Cannot play \"%s\": %s", "\"%s\" kann nicht wiedergegeben werden: %s"),
        ("UnsupportedFormat", "The format of this file is not supported.",
         "Das Format dieser Datei wird nicht unterstützt."),
        ("SavePlaylistFilter", "Playlists (*.m3u8)|All files (*.*)",
         "Wiedergabelisten (*.m3u8)|Alle Dateien (*.*)"),
        ("Progress", "Reading tags: %d%%", "Tags werden gelesen: %d%%"),
        ("Elapsed", "Elapsed: %s", "Vergangen: %s"),
        ("Remaining", "Remaining: %s", "Verbleibend: %s"),
        ("Bitrate", "%d kbps", "%d kbit/s"),
        ("AboutCopyright", "Copyright %s", "Copyright %s"),
        ("AboutLicense", "", ""),
    ],
    "Hints": [
        ("Play", "Play (%s)", "Wiedergabe (%s)"),
        ("Pause", "Pause (%s)", "Pause (%s)"),
        ("Stop", "Stop (%s)", "Stopp (%s)"),
        ("Volume", "Volume: %d%%", "Lautstärke: %d%%"),
        ("Mute", "Mute", "Stumm"),
        ("Seek", "Seek to %s", "Springe zu %s"),
        ("Rating", "Rating: %d of %d", "Bewertung: %d von %d"),
        ("Track", "Track %1d of %2d", "Titel %1d von %2d"),
    ],
    "Messages": [
        ("Buffering", "Buffering... %d%%", "Puffern... %d%%"),
        ("Connecting", "Connecting to %s...", "Verbindung mit %s..."),
        ("StreamLost", "The connection to the stream was lost.", "Die Verbindung zum Stream wurde getrennt."),
        ("NoDevice", "No output device is available.", "Kein Ausgabegerät verfügbar."),
        ("Scrobbled", "", ""),
        ("Stopped", "Stopped", "Angehalten"),
    ],
}

LOOKDESIGNER = {
    "Common": [("OK", "OK"), ("Cancel", "Cancel"), ("Close", "Close")],
    "MainMenu": [
        ("File", "&File"), ("NewLook", "New look"), ("OpenLook", "Open look..."),
        ("SaveLook", "Save look"), ("SaveLookAs", "Save look as..."), ("Export", "Export to %s..."),
        ("Edit", "&Edit"), ("Undo", "Undo %s"), ("Redo", "Redo %s"), ("Preview", "Preview in player"),
    ],
    "Editor": [
        ("Layers", "Layers"), ("Properties", "Properties"), ("Colors", "Colors"),
        ("Fonts", "Fonts"), ("Anchors", "Left|Top|Right|Bottom"), ("Position", "X: %d, Y: %d"),
        ("Size", "%d x %d"), ("Zoom", "Zoom: %d%%"), ("Grid", "Snap to grid"),
        ("LayerHidden", ""), ("ResetColors", "Reset colors"),
    ],
    "Messages": [
        ("SaveChanges", "Save changes to \"%s\"?"), ("ImageMissing", "The image \"%s\" is missing."),
        ("Exported", "The look was exported to %s."),
    ],
}

NIMBO = {
    "Nimbo": [
        ("Caption", "Nimbo cloud sync"), ("SignIn", "Sign in..."), ("SignOut", "Sign out"),
        ("Account", "Signed in as %s"), ("SyncNow", "Synchronize now"),
        ("LastSync", "Last synchronization: %s"), ("Uploading", "Uploading %d of %d..."),
        ("Conflict", "Keep local|Keep remote|Keep both"), ("Quota", "%s of %s used"),
        ("Offline", "The server cannot be reached."), ("Details", ""),
        ("Settings", "Settings..."),
    ],
    "Options": [
        ("SyncPlaylists", "Synchronize playlists"), ("SyncRatings", "Synchronize ratings"),
        ("SyncInterval", "Every %d minutes"), ("WifiOnly", "Only over Wi-Fi"),
        ("Server", "Server address"), ("Proxy", "No proxy|System proxy|Manual"),
    ],
    "Messages": [
        ("SignInFailed", "Signing in failed: %s"), ("Synced", "%d items synchronized"),
        ("QuotaExceeded", "Your storage is full (%s)."), ("ConfirmSignOut", "Sign out of %s?"),
    ],
}

EPISODIA = {
    "Episodia": [
        ("Caption", "Podcasts"), ("Subscribe", "Subscribe..."), ("Unsubscribe", "Unsubscribe from \"%s\""),
        ("Refresh", "Refresh all"), ("NewEpisodes", "%d new episodes"), ("Download", "Download"),
        ("Downloading", "Downloading %s (%d%%)"), ("MarkPlayed", "Mark as played"),
        ("Filter", "All|Unplayed|Downloaded"), ("Published", "Published %s"),
        ("FeedError", "The feed \"%s\" could not be read: %s"), ("Description", ""),
    ],
    "Options": [
        ("KeepEpisodes", "Keep the last %d episodes"), ("AutoDownload", "Download new episodes"),
        ("Folder", "Download folder"), ("Speed", "Playback speed: %sx"),
        ("SkipIntro", "Skip the first %d seconds"), ("Order", "Newest first|Oldest first"),
    ],
    "Messages": [
        ("Subscribed", "Subscribed to \"%s\""), ("NoEpisodes", "This podcast has no episodes yet."),
        ("DiskFull", "Not enough space to download %s."), ("InvalidAddress", "\"%s\" is not a podcast feed."),
    ],
}

PLAYTRAIL = {
    "Playtrail": [
        ("Caption", "Listening history"), ("Today", "Today"), ("Yesterday", "Yesterday"),
        ("PlayedCount", "Played %d times"), ("LastPlayed", "Last played %s"),
        ("TopArtists", "Top artists"), ("TopTracks", "Top tracks"),
        ("Period", "Week|Month|Year|All time"), ("Export", "Export history..."),
        ("Clear", "Clear history"), ("ConfirmClear", "Delete %d entries?"), ("Note", ""),
        ("Close", "Close"),
    ],
    "Options": [
        ("Enabled", "Record listening history"), ("MinimumTime", "Count a track after %d seconds"),
        ("Exclude", "Exclude folders"), ("KeepDays", "Keep entries for %d days"),
        ("Private", "Pause recording|Resume recording"),
    ],
    "Messages": [
        ("Exported", "%d entries were exported to %s."), ("Empty", "Nothing has been played yet."),
        ("ExportFailed", "The history could not be written to \"%s\"."),
    ],
}

# Android edition: resource name -> English text (Android escaping applied).
ANDROID = [
    ("app_title", "OBLU"),
    ("menu_library", "Library"), ("menu_playlists", "Playlists"), ("menu_equalizer", "Equalizer"),
    ("menu_settings", "Settings"), ("menu_about", "About %s"),
    ("play_play", "Play"), ("play_pause", "Pause"), ("play_next", "Next track"),
    ("play_previous", "Previous track"), ("play_shuffle", "Shuffle"), ("play_repeat", "Repeat: %s"),
    ("play_position", "%1$s of %2$s"),
    ("playlist_empty", "The playlist is empty"), ("playlist_summary", "%d tracks, %s"),
    ("playlist_sort", "Title|Artist|Album|Duration"), ("playlist_clear", "Clear playlist"),
    ("playlist_confirm_clear", "Remove all %d tracks?"),
    ("eq_enabled", "Enable equalizer"), ("eq_presets", "Flat|Rock|Pop|Jazz|Classical"),
    ("eq_band", "%d Hz"), ("eq_preamp", "Preamp"),
    ("settings_language", "Language"), ("settings_theme", "Light|Dark|System"),
    ("settings_headset", "Pause when the headset is unplugged"),
    ("settings_cache", "Cache size: %d MB"), ("settings_experimental", ""),
    ("msg_file_not_found", "The file \\\"%s\\\" was not found."),
    ("msg_cannot_play", "Can\\'t play this file."), ("msg_loading", "Loading&#8230;"),
    ("OK", "OK"), ("Cancel", "Cancel"),
]


def write_android(name, info, strings):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<resources>", "    <!-- Localization Info -->"]
    for key, value in info:
        lines.append('    <string name="langInfo_%s">%s</string>' % (key, value))
    group = None
    for key, value in strings:
        key_group = key.split("_", 1)[0] if "_" in key else "Common"
        if key_group != group:
            lines += ["", "    <!-- %s -->" % key_group]
            group = key_group
        lines.append('    <string name="%s">%s</string>' % (key, value))
    lines.append("</resources>")
    (DATA / name).write_bytes("\r\n".join(lines).encode("utf-8"))


def main():
    DATA.mkdir(exist_ok=True)
    english = {title: [(k, en) for k, en, _ in rows] for title, rows in OBLU.items()}
    german = {title: [(k, de) for k, _, de in rows] for title, rows in OBLU.items()}
    write_lng("OBLU-English.lng", info_section("English", "OBLU team", 1033, "English", "OBLU-English.chm"),
              english)
    write_lng("OBLU-German.lng", info_section("Deutsch", "OBLU team, L. Brenner", 1031, "German",
                                              "OBLU-German.chm"), german)
    for name, sections in (("LookDesigner-English.lng", LOOKDESIGNER), ("Plugin-Nimbo-English.lng", NIMBO),
                           ("Plugin-Episodia-English.lng", EPISODIA),
                           ("Plugin-Playtrail-English.lng", PLAYTRAIL)):
        write_lng(name, info_section("English", "OBLU team", 1033, "English"), sections)
    write_android("OBLU-English.xml",
                  [("Name", "English"), ("Author", "OBLU team"), ("LangId", "1033"),
                   ("VersionId", str(VERSION_ID))],
                  sorted(ANDROID, key=lambda e: ((e[0].split("_", 1)[0] if "_" in e[0] else "Common").casefold(),
                                                 e[0].casefold())))


if __name__ == "__main__":
    main()
