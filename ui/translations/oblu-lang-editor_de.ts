<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EBRKFileError</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
</context>
<context>
    <name>TAndroidResourceChecks</name>
    <message>
        <source>%1 does not end</source>
        <translation>%1 endet nicht</translation>
    </message>
    <message>
        <source>%1 closes nothing</source>
        <translation>%1 schließt nichts</translation>
    </message>
    <message>
        <source>%1 closes %2</source>
        <translation>%1 schließt %2</translation>
    </message>
    <message>
        <source>%1 is not closed</source>
        <translation>%1 wird nicht geschlossen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid format argument</source>
        <translation>„%1“ ist kein gültiges Formatargument</translation>
    </message>
    <message>
        <source>Argument %1 (&quot;%2&quot; in the template) is missing</source>
        <translation>Argument %1 („%2“ in der Vorlage) fehlt</translation>
    </message>
    <message>
        <source>Argument %1 (&quot;%2&quot;) is not in the template</source>
        <translation>Argument %1 („%2“) ist nicht in der Vorlage</translation>
    </message>
    <message>
        <source>Argument %1 is &quot;%2&quot; in the template but &quot;%3&quot; here</source>
        <translation>Argument %1 ist in der Vorlage „%2“, hier aber „%3“</translation>
    </message>
    <message>
        <source>The markup is broken: %1</source>
        <translation>Das Markup ist fehlerhaft: %1</translation>
    </message>
    <message>
        <source>Missing markup: %1</source>
        <translation>Fehlendes Markup: %1</translation>
    </message>
    <message>
        <source>Markup not in the template: %1</source>
        <translation>Markup, das nicht in der Vorlage steht: %1</translation>
    </message>
</context>
<context>
    <name>TBRKEncodings</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>TBRKLocales</name>
    <message>
        <source>Unknown Language</source>
        <translation>Unbekannte Sprache</translation>
    </message>
</context>
<context>
    <name>TLangEditorDeleteKeyCommand</name>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>„%1“ löschen</translation>
    </message>
</context>
<context>
    <name>TLangEditorExchange</name>
    <message>
        <source>XLIFF, entries to translate</source>
        <translation>XLIFF, zu übersetzende Einträge</translation>
    </message>
    <message>
        <source>XLIFF, all entries</source>
        <translation>XLIFF, alle Einträge</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>... und %1 weitere.</translation>
    </message>
</context>
<context>
    <name>TLangEditorMacroHighlighter</name>
    <message>
        <source>Macros still missing: %1</source>
        <translation>Noch fehlende Makros: %1</translation>
    </message>
    <message>
        <source>Note for translators: %1</source>
        <translation>Hinweis für Übersetzer: %1</translation>
    </message>
</context>
<context>
    <name>TLangEditorProgress</name>
    <message>
        <source>%1 of %2 entries translated (%3%)</source>
        <translation>%1 von %2 Einträgen übersetzt (%3 %)</translation>
    </message>
</context>
<context>
    <name>TLangEditorRecovery</name>
    <message>
        <source>The folder cannot be created.</source>
        <translation>Der Ordner kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>TLangEditorSpelling</name>
    <message>
        <source>No suggestions</source>
        <translation>Keine Vorschläge</translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
</context>
<context>
    <name>TLangEditorTableHelper</name>
    <message>
        <source>Key is not translated</source>
        <translation>Schlüssel ist nicht übersetzt</translation>
    </message>
    <message>
        <source>Key is not translated completely</source>
        <translation>Schlüssel ist nicht vollständig übersetzt</translation>
    </message>
    <message>
        <source>Key is unused</source>
        <translation>Schlüssel wird nicht verwendet</translation>
    </message>
    <message>
        <source>Links are not supported</source>
        <translation>Verweise werden nicht unterstützt</translation>
    </message>
    <message>
        <source>Required macros was not specified</source>
        <translation>Erforderliche Makros fehlen</translation>
    </message>
</context>
<context>
    <name>TLangEditorTableModel</name>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Default Value</source>
        <translation>Standardwert</translation>
    </message>
    <message>
        <source>Translated Value</source>
        <translation>Übersetzter Wert</translation>
    </message>
</context>
<context>
    <name>TLangEditorValueCommand</name>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>„%1“ bearbeiten</translation>
    </message>
</context>
<context>
    <name>TLocalizationFormatAndroid</name>
    <message>
        <source>The string &quot;%1&quot; has several format arguments without positions; the resource compiler refuses it unless they are numbered (%2$s) or the string is marked formatted=&quot;false&quot;.</source>
        <translation>Die Zeichenkette „%1“ hat mehrere Formatargumente ohne Position; der Ressourcen-Compiler lehnt sie ab, solange sie nicht nummeriert sind (%2$s) oder die Zeichenkette nicht mit formatted=&quot;false&quot; gekennzeichnet ist.</translation>
    </message>
    <message>
        <source>OBLU for Android Localizations</source>
        <translation>OBLU-für-Android-Lokalisierungen</translation>
    </message>
    <message>
        <source>The element &lt;%1&gt; outside &lt;resources&gt; is not kept.</source>
        <translation>Das Element &lt;%1&gt; außerhalb von &lt;resources&gt; wird nicht übernommen.</translation>
    </message>
    <message>
        <source>A comment after &lt;/resources&gt; is not kept.</source>
        <translation>Ein Kommentar nach &lt;/resources&gt; wird nicht übernommen.</translation>
    </message>
    <message>
        <source>Text directly inside &lt;resources&gt; is not kept: &quot;%1&quot;.</source>
        <translation>Text direkt in &lt;resources&gt; wird nicht übernommen: „%1“.</translation>
    </message>
    <message>
        <source>A CDATA section directly inside &lt;resources&gt; is not kept.</source>
        <translation>Ein CDATA-Abschnitt direkt in &lt;resources&gt; wird nicht übernommen.</translation>
    </message>
    <message>
        <source>The resource &quot;%1&quot; has a name the editor cannot show as an entry; it is kept as it is, untranslated.</source>
        <translation>Die Ressource „%1“ hat einen Namen, den der Editor nicht als Eintrag zeigen kann; sie bleibt unverändert und unübersetzt erhalten.</translation>
    </message>
    <message>
        <source>The element &lt;%1&gt; in &quot;%2&quot; is not kept.</source>
        <translation>Das Element &lt;%1&gt; in „%2“ wird nicht übernommen.</translation>
    </message>
    <message>
        <source>The item of &quot;%1&quot; with quantity &quot;%2&quot; is not kept.</source>
        <translation>Das Element von „%1“ mit der Menge „%2“ wird nicht übernommen.</translation>
    </message>
    <message>
        <source>The attributes of an item of &quot;%1&quot; are not kept.</source>
        <translation>Die Attribute eines Elements von „%1“ werden nicht übernommen.</translation>
    </message>
    <message>
        <source>A second resource named &quot;%1&quot; (names are told apart ignoring case); only the last one is kept.</source>
        <translation>Eine zweite Ressource namens „%1“ (Groß- und Kleinschreibung zählt bei Namen nicht); nur die letzte wird übernommen.</translation>
    </message>
</context>
<context>
    <name>TLocalizationFormatCSV</name>
    <message>
        <source>Comma Separated File</source>
        <translation>Kommagetrennte Datei</translation>
    </message>
</context>
<context>
    <name>TLocalizationFormatPlainText</name>
    <message>
        <source>Plain Text</source>
        <translation>Reiner Text</translation>
    </message>
</context>
<context>
    <name>TLocalizationFormatWindows</name>
    <message>
        <source>OBLU for Windows Localizations</source>
        <translation>OBLU-für-Windows-Lokalisierungen</translation>
    </message>
</context>
<context>
    <name>TLocalizationFormats</name>
    <message>
        <source>All Supported</source>
        <translation>Alle unterstützten</translation>
    </message>
</context>
<context>
    <name>TOBLULangEditorAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Language files of the OBLU product family</source>
        <translation>Sprachdateien der OBLU-Produktfamilie</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Dokumentation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TOBLULangEditorDefaultLangForm</name>
    <message>
        <source>Language Template</source>
        <translation>Sprachvorlage</translation>
    </message>
    <message>
        <source>Select product and language template:</source>
        <translation>Produkt und Sprachvorlage auswählen:</translation>
    </message>
    <message>
        <source>Product and language templates</source>
        <translation>Produkt- und Sprachvorlagen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>There are no templates in %1.</source>
        <translation>In %1 gibt es keine Vorlagen.</translation>
    </message>
    <message>
        <source>None of the templates fits this file closely. Every template of its format is listed; the one that shares the most entries with it is selected.</source>
        <translation>Keine der Vorlagen passt genau zu dieser Datei. Alle Vorlagen ihres Formats werden angezeigt; die Vorlage mit den meisten gemeinsamen Einträgen ist ausgewählt.</translation>
    </message>
    <message>
        <source>No template can be offered: the file is not a localization file (.lng or .xml).</source>
        <translation>Es kann keine Vorlage angeboten werden: Die Datei ist keine Lokalisierungsdatei (.lng oder .xml).</translation>
    </message>
    <message>
        <source>No template can be offered: the file holds no entries.</source>
        <translation>Es kann keine Vorlage angeboten werden: Die Datei enthält keine Einträge.</translation>
    </message>
    <message>
        <source>No template can be offered: the file is not a text file.</source>
        <translation>Es kann keine Vorlage angeboten werden: Die Datei ist keine Textdatei.</translation>
    </message>
    <message>
        <source>No template can be offered: the file shares no entry with any template of its format.</source>
        <translation>Es kann keine Vorlage angeboten werden: Die Datei hat mit keiner Vorlage ihres Formats einen Eintrag gemeinsam.</translation>
    </message>
    <message>
        <source>No template can be offered: there is no template of the format &quot;%1&quot; in %2.</source>
        <translation>Es kann keine Vorlage angeboten werden: In %2 gibt es keine Vorlage des Formats „%1“.</translation>
    </message>
</context>
<context>
    <name>TOBLULangEditorForm</name>
    <message>
        <source>&quot;%1&quot; has been saved as it is, but Android&apos;s resource compiler will refuse it:

</source>
        <translation>„%1“ wurde unverändert gespeichert, doch Androids Ressourcen-Compiler wird es ablehnen:

</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Information...</source>
        <translation>Informationen...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Copy Original to Translated</source>
        <translation>Original in Übersetzung kopieren</translation>
    </message>
    <message>
        <source>&amp;Start search</source>
        <translation>&amp;Suche starten</translation>
    </message>
    <message>
        <source>Jump to &amp;previous error</source>
        <translation>Zum &amp;vorherigen Fehler</translation>
    </message>
    <message>
        <source>Jump to &amp;next error</source>
        <translation>Zum &amp;nächsten Fehler</translation>
    </message>
    <message>
        <source>Delete key</source>
        <translation>Schlüssel löschen</translation>
    </message>
    <message>
        <source>Show invalid values only</source>
        <translation>Nur ungültige Werte anzeigen</translation>
    </message>
    <message>
        <source>Export errors to text file...</source>
        <translation>Fehler in Textdatei exportieren...</translation>
    </message>
    <message>
        <source>Import translated values from text file...</source>
        <translation>Übersetzte Werte aus Textdatei importieren...</translation>
    </message>
    <message>
        <source>Select template...</source>
        <translation>Vorlage auswählen...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Import translated values from file...</source>
        <translation>Übersetzte Werte aus Datei importieren...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit in Box...</source>
        <translation>Im Fenster bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Move mouse cursor to error glyph to see more information about the error</source>
        <translation>Bewegen Sie den Mauszeiger auf ein Fehlersymbol, um mehr über den Fehler zu erfahren</translation>
    </message>
    <message>
        <source>Information about the localization is not completely defined</source>
        <translation>Die Angaben zur Lokalisierung sind unvollständig</translation>
    </message>
    <message>
        <source>Reading the file stopped at line %1, column %2</source>
        <translation>Das Lesen der Datei endete in Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>Not everything in &quot;%1&quot; could be loaded.

</source>
        <translation>Nicht alles in „%1“ konnte geladen werden.

</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer exists. It has been removed from the list of recent files.</source>
        <translation>Die Datei „%1“ existiert nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has been deleted or moved by another program. The editor keeps its version; Save writes it again.</source>
        <translation>Die Datei „%1“ wurde von einem anderen Programm gelöscht oder verschoben. Der Editor behält seine Fassung; Speichern schreibt sie erneut.</translation>
    </message>
    <message>
        <source> Your unsaved changes will be lost.</source>
        <translation> Ihre ungespeicherten Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has been changed by another program.

Do you want to reload it?%2

No keeps the editor&apos;s version; saving it then overwrites the other program&apos;s changes.</source>
        <translation>Die Datei „%1“ wurde von einem anderen Programm geändert.

Möchten Sie sie neu laden?%2

Nein behält die Fassung des Editors; Speichern überschreibt dann die Änderungen des anderen Programms.</translation>
    </message>
    <message>
        <source>a new localization</source>
        <translation>einer neuen Lokalisierung</translation>
    </message>
    <message>
        <source>The editor did not end normally last time. A recovery copy of %1 with unsaved changes was kept (%2).

Do you want to restore it?</source>
        <translation>Der Editor wurde beim letzten Mal nicht normal beendet. Eine Wiederherstellungskopie von %1 mit ungespeicherten Änderungen wurde aufbewahrt (%2).

Möchten Sie sie wiederherstellen?</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Text Files (*.txt;)</source>
        <translation>Textdateien (*.txt;)</translation>
    </message>
    <message>
        <source>No matches found</source>
        <translation>Keine Treffer gefunden</translation>
    </message>
    <message>
        <source>%1 matches found</source>
        <translation>%1 Treffer gefunden</translation>
    </message>
    <message>
        <source>&amp;Dark style</source>
        <translation>&amp;Dunkler Stil</translation>
    </message>
    <message>
        <source>Search bar</source>
        <translation>Suchleiste</translation>
    </message>
    <message>
        <source>Search text</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Shows only the rows whose key, default value or translated value contains the text</source>
        <translation>Zeigt nur die Zeilen, deren Schlüssel, Standardwert oder übersetzter Wert den Text enthält</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation>Suche abbrechen</translation>
    </message>
    <message>
        <source>Translation table</source>
        <translation>Übersetzungstabelle</translation>
    </message>
    <message>
        <source>Validation result</source>
        <translation>Prüfergebnis</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The path is a folder.</source>
        <translation>Der Pfad ist ein Ordner.</translation>
    </message>
    <message>
        <source>Do you want to save changes?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Your localization has been updated to v%1</source>
        <translation>Ihre Lokalisierung wurde auf v%1 aktualisiert</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>The localization is completely translated</source>
        <translation>Die Lokalisierung ist vollständig übersetzt</translation>
    </message>
    <message>
        <source>The localization contains %1 non-translated or deprecated entries</source>
        <translation>Die Lokalisierung enthält %1 nicht übersetzte oder veraltete Einträge</translation>
    </message>
    <message>
        <source>Editing the &quot;%1&quot; key</source>
        <translation>Schlüssel „%1“ bearbeiten</translation>
    </message>
    <message>
        <source>The file has content, but no entry could be read from it: it may be in an encoding that was not recognised. Saving it would leave the file empty.</source>
        <translation>Die Datei hat Inhalt, aber kein Eintrag konnte daraus gelesen werden: Vielleicht ist sie in einer Kodierung, die nicht erkannt wurde. Speichern würde die Datei leeren.</translation>
    </message>
    <message>
        <source>Not everything in &quot;%1&quot; could be imported.</source>
        <translation>Nicht alles aus „%1“ konnte importiert werden.</translation>
    </message>
    <message>
        <source>The file is not a localization file (.lng or .xml).</source>
        <translation>Die Datei ist keine Lokalisierungsdatei (.lng oder .xml).</translation>
    </message>
    <message>
        <source>Suggestions from the translation memory</source>
        <translation>Vorschläge aus dem Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>Take suggestion %1</source>
        <translation>Vorschlag %1 übernehmen</translation>
    </message>
    <message>
        <source>&amp;Fill from memory</source>
        <translation>Aus dem Speicher &amp;füllen</translation>
    </message>
    <message>
        <source>Show &amp;inconsistent translations only</source>
        <translation>Nur &amp;uneinheitliche Übersetzungen zeigen</translation>
    </message>
    <message>
        <source>used in %1</source>
        <translation>verwendet in %1</translation>
    </message>
    <message>
        <source>Fill from memory</source>
        <translation>Aus dem Speicher füllen</translation>
    </message>
    <message>
        <source>This text is translated differently: %1</source>
        <translation>Dieser Text ist unterschiedlich übersetzt: %1</translation>
    </message>
    <message>
        <source>This translation stands for different texts: %1</source>
        <translation>Diese Übersetzung steht für verschiedene Texte: %1</translation>
    </message>
    <message>
        <source>No spelling dictionary is installed for %1; spelling is not checked</source>
        <translation>Für %1 ist kein Rechtschreibwörterbuch installiert; die Rechtschreibung wird nicht geprüft</translation>
    </message>
    <message>
        <source>filled from the translation memory: %1</source>
        <translation>aus dem Übersetzungsspeicher gefüllt: %1</translation>
    </message>
    <message>
        <source>No suggestions from the translation memory</source>
        <translation>Keine Vorschläge aus dem Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>, where the XML is broken. Only the %1 entries before that point have been loaded.</source>
        <translation>, wo das XML fehlerhaft ist. Nur die %1 Einträge vor dieser Stelle wurden geladen.</translation>
    </message>
    <message>
        <source>Line %1, column %2 starts text that stands before the first section header: it belongs to no section and has not been loaded. Only the %3 lines of the sections have been loaded.</source>
        <translation>Zeile %1, Spalte %2 beginnt Text, der vor der ersten Abschnittsüberschrift steht: Er gehört zu keinem Abschnitt und wurde nicht geladen. Nur die %3 Zeilen der Abschnitte wurden geladen.</translation>
    </message>
    <message>
        <source>The file is open read-only, so that it is not saved over with only a part of its content: Save is refused, Save as writes what was loaded to another file.</source>
        <translation>Die Datei ist schreibgeschützt geöffnet, damit sie nicht mit nur einem Teil ihres Inhalts überschrieben wird: Speichern wird verweigert, Speichern unter schreibt das Geladene in eine andere Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was read only in part and is not saved over.

Do you want to save your changes under another name?</source>
        <translation>„%1“ wurde nur teilweise gelesen und wird nicht überschrieben.

Möchten Sie Ihre Änderungen unter einem anderen Namen speichern?</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; is no .lng or .xml file. It cannot be used.</source>
        <translation>Die Vorlage „%1“ ist keine .lng- oder .xml-Datei. Sie kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; gives no entry: it is empty, holds only a byte-order mark or white space, or is not in its format (%2). It cannot be used.</source>
        <translation>Die Vorlage „%1“ enthält keinen Eintrag: Sie ist leer, enthält nur eine Byte-Order-Markierung oder Leerraum oder ist nicht in ihrem Format (%2). Sie kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; was read only in part: its XML is broken at line %2, column %3 (%4). A template read only in part cannot be used.</source>
        <translation>Die Vorlage „%1“ wurde nur teilweise gelesen: Ihr XML ist in Zeile %2, Spalte %3 fehlerhaft (%4). Eine nur teilweise gelesene Vorlage kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The template &quot;%1&quot; cannot be used: %2</source>
        <translation>Die Vorlage „%1“ kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was read only in part: reading stopped at line %2, column %3. Saving would write over the file with only what was read, so it is not saved.

Use Save as to save what was read to another file.</source>
        <translation>„%1“ wurde nur teilweise gelesen: Das Lesen endete in Zeile %2, Spalte %3. Speichern würde die Datei mit nur dem Gelesenen überschreiben, daher wird nicht gespeichert.

Mit Speichern unter können Sie das Gelesene in eine andere Datei speichern.</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
</context>
<context>
    <name>TOBLULangEditorInfoForm</name>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Lokalisierung</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Display Name:</source>
        <translation>Anzeigename:</translation>
    </message>
    <message>
        <source>Authors:</source>
        <translation>Autoren:</translation>
    </message>
    <message>
        <source>Default Code Page:</source>
        <translation>Standard-Codepage:</translation>
    </message>
    <message>
        <source>Load icon from file</source>
        <translation>Symbol aus Datei laden</translation>
    </message>
    <message>
        <source>Save icon to file</source>
        <translation>Symbol in Datei speichern</translation>
    </message>
    <message>
        <source>Icon:</source>
        <translation>Symbol:</translation>
    </message>
    <message>
        <source>Help File:</source>
        <translation>Hilfedatei:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>(Current)</source>
        <translation>(Aktuell)</translation>
    </message>
    <message>
        <source>Icons (*.ico)</source>
        <translation>Symbole (*.ico)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a valid icon.</source>
        <translation>Die Datei „%1“ ist kein gültiges Symbol.</translation>
    </message>
    <message>
        <source>The Icon should be 16x16</source>
        <translation>Das Symbol muss 16x16 groß sein</translation>
    </message>
</context>
<context>
    <name>TXliffFormat</name>
    <message>
        <source>XLIFF</source>
        <translation>XLIFF</translation>
    </message>
    <message>
        <source>%1:%2:%3: not well-formed XML: %4</source>
        <translation>%1:%2:%3: kein wohlgeformtes XML: %4</translation>
    </message>
    <message>
        <source>%1: not an XLIFF file (its root element is &lt;%2&gt;)</source>
        <translation>%1: keine XLIFF-Datei (ihr Wurzelelement ist &lt;%2&gt;)</translation>
    </message>
</context>
</TS>
