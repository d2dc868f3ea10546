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
        <source>&quot;%1&quot; is no valid format argument</source>
        <translation>„%1“ ist kein gültiges Formatargument</translation>
    </message>
    <message>
        <source>tag %1 does not end</source>
        <translation>Tag %1 endet nicht</translation>
    </message>
    <message>
        <source>tag %1 closes nothing</source>
        <translation>Tag %1 schließt nichts</translation>
    </message>
    <message>
        <source>tag %1 closes %2</source>
        <translation>Tag %1 schließt %2</translation>
    </message>
    <message>
        <source>tag %1 is not closed</source>
        <translation>Tag %1 wird nicht geschlossen</translation>
    </message>
    <message>
        <source>argument %1 is missing</source>
        <translation>Argument %1 fehlt</translation>
    </message>
    <message>
        <source>argument %1 is not in the template</source>
        <translation>Argument %1 steht nicht in der Vorlage</translation>
    </message>
    <message>
        <source>%1 is %2 in the template</source>
        <translation>%1 ist in der Vorlage %2</translation>
    </message>
    <message>
        <source>placeholder %1</source>
        <translation>Platzhalter %1</translation>
    </message>
    <message>
        <source>tag %1</source>
        <translation>Tag %1</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>%1 is not in the template</source>
        <translation>%1 steht nicht in der Vorlage</translation>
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
    <name>TBRKSaveRecovery</name>
    <message>
        <source>The folder &quot;%1&quot; for the copies of a save cannot be made. %2</source>
        <translation>Der Ordner „%1“ für die Kopien beim Speichern kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not belong to this user.</source>
        <translation>Der Ordner „%1“ gehört nicht diesem Benutzer.</translation>
    </message>
    <message>
        <source>The user has no data folder.</source>
        <translation>Der Benutzer hat keinen Datenordner.</translation>
    </message>
    <message>
        <source>The last save of &quot;%1&quot; was interrupted, and its journal &quot;%2&quot; cannot be read. The file may be incomplete.</source>
        <translation>Das letzte Speichern von „%1“ wurde unterbrochen, und sein Protokoll „%2“ kann nicht gelesen werden. Die Datei ist womöglich unvollständig.</translation>
    </message>
    <message>
        <source>The last save of &quot;%1&quot; was interrupted, and the file has been replaced since. Its content before that save is kept in &quot;%2&quot;.</source>
        <translation>Das letzte Speichern von „%1“ wurde unterbrochen, und die Datei wurde seitdem ersetzt. Ihr Inhalt vor diesem Speichern ist in „%2“ aufbewahrt.</translation>
    </message>
    <message>
        <source>The copy is not whole.</source>
        <translation>Die Kopie ist nicht vollständig.</translation>
    </message>
    <message>
        <source>The last save of &quot;%1&quot; was interrupted, and its previous content could not be restored from &quot;%2&quot;: %3 The file may be incomplete; the copy is kept.</source>
        <translation>Das letzte Speichern von „%1“ wurde unterbrochen, und der vorige Inhalt konnte nicht aus „%2“ wiederhergestellt werden: %3 Die Datei ist womöglich unvollständig; die Kopie bleibt erhalten.</translation>
    </message>
    <message>
        <source>The last save of &quot;%1&quot; was interrupted. Its previous content, kept in &quot;%2&quot;, has been restored.</source>
        <translation>Das letzte Speichern von „%1“ wurde unterbrochen. Der vorige Inhalt, aufbewahrt in „%2“, wurde wiederhergestellt.</translation>
    </message>
    <message>
        <source>The last save of &quot;%1&quot; was interrupted, and the file cannot be written to restore it: %2 The file may be incomplete.</source>
        <translation>Das letzte Speichern von „%1“ wurde unterbrochen, und die Datei kann zum Wiederherstellen nicht geschrieben werden: %2 Die Datei ist womöglich unvollständig.</translation>
    </message>
</context>
<context>
    <name>TLangEditorCheckConfig</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>„%1“ kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>TLangEditorChecks</name>
    <message>
        <source>does not start with a space as the template does</source>
        <translation>beginnt nicht wie die Vorlage mit einem Leerzeichen</translation>
    </message>
    <message>
        <source>starts with a space where the template does not</source>
        <translation>beginnt mit einem Leerzeichen, die Vorlage nicht</translation>
    </message>
    <message>
        <source>does not end with a space as the template does</source>
        <translation>endet nicht wie die Vorlage mit einem Leerzeichen</translation>
    </message>
    <message>
        <source>ends with a space where the template does not</source>
        <translation>endet mit einem Leerzeichen, die Vorlage nicht</translation>
    </message>
    <message>
        <source>holds a double space</source>
        <translation>enthält ein doppeltes Leerzeichen</translation>
    </message>
    <message>
        <source>does not start with a line break as the template does</source>
        <translation>beginnt nicht wie die Vorlage mit einem Zeilenumbruch</translation>
    </message>
    <message>
        <source>starts with a line break where the template does not</source>
        <translation>beginnt mit einem Zeilenumbruch, die Vorlage nicht</translation>
    </message>
    <message>
        <source>does not end with a line break as the template does</source>
        <translation>endet nicht wie die Vorlage mit einem Zeilenumbruch</translation>
    </message>
    <message>
        <source>ends with a line break where the template does not</source>
        <translation>endet mit einem Zeilenumbruch, die Vorlage nicht</translation>
    </message>
    <message>
        <source>has %1 line breaks where the template has %2</source>
        <translation>hat %1 Zeilenumbrüche, die Vorlage %2</translation>
    </message>
    <message>
        <source>ends with &apos;?&apos; but does not open the question with &apos;¿&apos;</source>
        <translation>endet mit ‚?‘, beginnt die Frage aber nicht mit ‚¿‘</translation>
    </message>
    <message>
        <source>ends without punctuation where the template ends with &apos;%1&apos;</source>
        <translation>endet ohne Satzzeichen, die Vorlage mit ‚%1‘</translation>
    </message>
    <message>
        <source>ends with &apos;%1&apos; where the template ends without punctuation</source>
        <translation>endet mit ‚%1‘, die Vorlage ohne Satzzeichen</translation>
    </message>
    <message>
        <source>ends with &apos;%1&apos; where the template ends with &apos;%2&apos;</source>
        <translation>endet mit ‚%1‘, die Vorlage mit ‚%2‘</translation>
    </message>
    <message>
        <source>is the same as the template</source>
        <translation>ist gleich der Vorlage</translation>
    </message>
    <message>
        <source>number %1 of the template is %2 here</source>
        <translation>die Zahl %1 der Vorlage ist hier %2</translation>
    </message>
    <message>
        <source>number %1 is missing</source>
        <translation>die Zahl %1 fehlt</translation>
    </message>
    <message>
        <source>number %1 is not in the template</source>
        <translation>die Zahl %1 steht nicht in der Vorlage</translation>
    </message>
    <message>
        <source>address %1 is missing</source>
        <translation>die Adresse %1 fehlt</translation>
    </message>
    <message>
        <source>URL %1 is missing</source>
        <translation>die URL %1 fehlt</translation>
    </message>
    <message>
        <source>address %1 is not in the template</source>
        <translation>die Adresse %1 steht nicht in der Vorlage</translation>
    </message>
    <message>
        <source>URL %1 is not in the template</source>
        <translation>die URL %1 steht nicht in der Vorlage</translation>
    </message>
    <message>
        <source>bracket &apos;%1&apos; is not closed</source>
        <translation>die Klammer ‚%1‘ wird nicht geschlossen</translation>
    </message>
    <message>
        <source>bracket &apos;%1&apos; closes nothing</source>
        <translation>die Klammer ‚%1‘ schließt nichts</translation>
    </message>
    <message>
        <source>the quotation marks do not come in pairs</source>
        <translation>die Anführungszeichen stehen nicht paarweise</translation>
    </message>
    <message>
        <source>quote &apos;&quot;&apos; is not closed</source>
        <translation>das Anführungszeichen ‚&quot;‘ wird nicht geschlossen</translation>
    </message>
    <message>
        <source>the word &apos;%1&apos; is doubled</source>
        <translation>das Wort ‚%1‘ steht doppelt</translation>
    </message>
    <message>
        <source>placeholder {%1} is missing</source>
        <translation>der Platzhalter {%1} fehlt</translation>
    </message>
    <message>
        <source>placeholder {%1} is not in the template</source>
        <translation>der Platzhalter {%1} steht nicht in der Vorlage</translation>
    </message>
    <message>
        <source>has no accelerator where the template has &apos;%1&apos;</source>
        <translation>hat keine Zugriffstaste, die Vorlage hat ‚%1‘</translation>
    </message>
    <message>
        <source>has %1 accelerators where the template has %2</source>
        <translation>hat %1 Zugriffstasten, die Vorlage %2</translation>
    </message>
    <message>
        <source>is translated, though the template marks it translatable=&quot;false&quot;</source>
        <translation>ist übersetzt, obwohl die Vorlage es als translatable=&quot;false&quot; kennzeichnet</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not in the %2 dictionary</source>
        <translation>‚%1‘ steht nicht im Wörterbuch %2</translation>
    </message>
    <message>
        <source>entity &amp;%1; is missing</source>
        <translation>die Entität &amp;%1; fehlt</translation>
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
    <message>
        <source>%1:%2: unit &quot;%3&quot; translates %4\%5 again, unlike the unit at line %6</source>
        <translation>%1:%2: Einheit „%3“ übersetzt %4\%5 noch einmal, anders als die Einheit in Zeile %6</translation>
    </message>
    <message>
        <source>Two translations of one entry: nothing is imported, as one would be lost.</source>
        <translation>Zwei Übersetzungen eines Eintrags: Es wird nichts importiert, da eine verloren ginge.</translation>
    </message>
    <message>
        <source>XLIFF 2.0, entries to translate</source>
        <translation>XLIFF 2.0, zu übersetzende Einträge</translation>
    </message>
    <message>
        <source>XLIFF 2.0, all entries</source>
        <translation>XLIFF 2.0, alle Einträge</translation>
    </message>
    <message>
        <source>%1:%2: unit &quot;%3&quot;: %4 stands for a code this file does not hold</source>
        <translation>%1:%2: Einheit „%3“: %4 steht für einen Code, den diese Datei nicht enthält</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Markup or placeholders whose original is not known: nothing is imported, as they would be lost.</source>
        <translation>Auszeichnungen oder Platzhalter, deren Original unbekannt ist: Es wird nichts importiert, da sie verloren gingen.</translation>
    </message>
</context>
<context>
    <name>TLangEditorGlossary</name>
    <message>
        <source>The glossary &quot;%1&quot; does not exist.</source>
        <translation>Das Glossar „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; is not a file.</source>
        <translation>Das Glossar „%1“ ist keine Datei.</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; cannot be opened: %2</source>
        <translation>Das Glossar „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; cannot be made: %2</source>
        <translation>Das Glossar „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; is damaged (%2); it is left as it is.</source>
        <translation>Das Glossar „%1“ ist beschädigt (%2); es bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a glossary of this editor (or of a later version); it is left as it is.</source>
        <translation>„%1“ ist kein Glossar dieses Editors (oder einer neueren Version); es bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; is read-only; nothing was added.</source>
        <translation>Das Glossar „%1“ ist schreibgeschützt; es wurde nichts hinzugefügt.</translation>
    </message>
    <message>
        <source>The term &quot;%1&quot; = &quot;%2&quot; (%3 to %4) needs both terms and two language tags; nothing was added.</source>
        <translation>Der Begriff „%1“ = „%2“ (%3 nach %4) braucht beide Begriffe und zwei Sprachkennungen; es wurde nichts hinzugefügt.</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; could not store the terms: %2</source>
        <translation>Das Glossar „%1“ konnte die Begriffe nicht speichern: %2</translation>
    </message>
    <message>
        <source>The glossary &quot;%1&quot; could not be read: %2</source>
        <translation>Das Glossar „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: a glossary file is a .tbx (TBX) or a .csv (CSV) file</source>
        <translation>%1: Eine Glossardatei ist eine .tbx- (TBX) oder eine .csv-Datei (CSV)</translation>
    </message>
    <message>
        <source>%1: the text is not valid UTF-8</source>
        <translation>%1: Der Text ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>%1: the file is empty</source>
        <translation>%1: Die Datei ist leer</translation>
    </message>
    <message>
        <source>%1:1: the column &quot;%2&quot; is not known (source, target, note, part of speech, source language, target language)</source>
        <translation>%1:1: Die Spalte „%2“ ist unbekannt (source, target, note, part of speech, source language, target language)</translation>
    </message>
    <message>
        <source>%1:1: the header names no &quot;source&quot; or no &quot;target&quot; column</source>
        <translation>%1:1: Die Kopfzeile nennt keine Spalte „source“ oder keine Spalte „target“</translation>
    </message>
    <message>
        <source>%1: the file names no languages; give the target language</source>
        <translation>%1: Die Datei nennt keine Sprachen; geben Sie die Zielsprache an</translation>
    </message>
    <message>
        <source>%1 holds no terms of the languages asked for; nothing was imported.</source>
        <translation>%1 enthält keine Begriffe der verlangten Sprachen; es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>The glossary holds no terms; %1 was not written.</source>
        <translation>Das Glossar enthält keine Begriffe; %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is &quot;%2&quot; in the glossary</source>
        <translation>„%1“ ist im Glossar „%2“</translation>
    </message>
    <message>
        <source>The team glossary %1 could not store the terms: %2</source>
        <translation>Das Team-Glossar %1 konnte die Begriffe nicht speichern: %2</translation>
    </message>
    <message>
        <source>The team glossary %1 could not be read: %2</source>
        <translation>Das Team-Glossar %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The team glossary %1 cannot be reached: %2</source>
        <translation>Das Team-Glossar %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The team glossary %1 was written by a later version of the editor; it is left as it is.</source>
        <translation>Das Team-Glossar %1 wurde von einer neueren Version des Editors geschrieben; es bleibt unverändert.</translation>
    </message>
    <message>
        <source>The team memory %1 holds no glossary yet.</source>
        <translation>Der Team-Speicher %1 enthält noch kein Glossar.</translation>
    </message>
    <message>
        <source>The team glossary %1 cannot be opened: %2</source>
        <translation>Das Team-Glossar %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>the entry has no term in the source language &quot;%1&quot;; not taken</source>
        <translation>der Eintrag hat keinen Begriff in der Ausgangssprache „%1“; nicht übernommen</translation>
    </message>
    <message>
        <source>the entry has no term in &quot;%1&quot;; not taken</source>
        <translation>der Eintrag hat keinen Begriff in „%1“; nicht übernommen</translation>
    </message>
    <message>
        <source>the entry has no term in another language; not taken</source>
        <translation>der Eintrag hat keinen Begriff in einer anderen Sprache; nicht übernommen</translation>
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
    <name>TLangEditorMemory</name>
    <message>
        <source>The translation memory &quot;%1&quot; could not be searched: %2</source>
        <translation>Der Übersetzungsspeicher „%1“ konnte nicht durchsucht werden: %2</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is busy: another program holds it locked. Try again when it is done.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist belegt: Ein anderes Programm hält ihn gesperrt. Versuchen Sie es erneut, wenn es fertig ist.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is damaged (%2); it is left as it is.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist beschädigt (%2); er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; cannot be opened: %2</source>
        <translation>Der Übersetzungsspeicher „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; cannot be made: %2</source>
        <translation>Der Übersetzungsspeicher „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; does not exist.</source>
        <translation>Der Übersetzungsspeicher „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; cannot be opened: it is not a file.</source>
        <translation>Der Übersetzungsspeicher „%1“ kann nicht geöffnet werden: Er ist keine Datei.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; was written by a later version of the editor; it is left as it is.</source>
        <translation>Der Übersetzungsspeicher „%1“ wurde von einer neueren Version des Editors geschrieben; er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is damaged (its tables are not the memory&apos;s); it is left as it is.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist beschädigt (seine Tabellen sind nicht die des Übersetzungsspeichers); er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a translation memory of this editor: it holds another program&apos;s data. It is left as it is.</source>
        <translation>„%1“ ist kein Übersetzungsspeicher dieses Editors: Die Datei enthält Daten eines anderen Programms. Sie bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is empty and read-only.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist leer und schreibgeschützt.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is read-only; the translations of %2 were not stored.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist schreibgeschützt; die Übersetzungen aus %2 wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; could not store the translations: %2</source>
        <translation>Der Übersetzungsspeicher „%1“ konnte die Übersetzungen nicht speichern: %2</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; is read-only; nothing was added.</source>
        <translation>Der Übersetzungsspeicher „%1“ ist schreibgeschützt; es wurde nichts hinzugefügt.</translation>
    </message>
    <message>
        <source>The translation memory &quot;%1&quot; could not add the translations: %2</source>
        <translation>Der Übersetzungsspeicher „%1“ konnte die Übersetzungen nicht hinzufügen: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a parameter of a team memory address</source>
        <translation>„%1“ ist kein Parameter einer Adresse des Team-Übersetzungsspeichers</translation>
    </message>
    <message>
        <source>The team memory address cannot be used: %1.</source>
        <translation>Die Adresse des Team-Übersetzungsspeichers kann nicht verwendet werden: %1.</translation>
    </message>
    <message>
        <source>The team memory %1 needs Qt&apos;s PostgreSQL driver (the package libqt6sql6-psql), which is not installed.</source>
        <translation>Der Team-Übersetzungsspeicher %1 braucht den PostgreSQL-Treiber von Qt (das Paket libqt6sql6-psql), der nicht installiert ist.</translation>
    </message>
    <message>
        <source>The team memory %1 cannot be reached: %2</source>
        <translation>Der Team-Übersetzungsspeicher %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The team memory %1 was written by a later version of the editor; it is left as it is.</source>
        <translation>Der Team-Übersetzungsspeicher %1 wurde von einer neueren Version des Editors geschrieben; er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The team memory %1 holds no translation memory yet.</source>
        <translation>Der Team-Übersetzungsspeicher %1 enthält noch keinen Übersetzungsspeicher.</translation>
    </message>
    <message>
        <source>The team memory %1 cannot be made: %2</source>
        <translation>Der Team-Übersetzungsspeicher %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The team memory %1 cannot be opened: %2</source>
        <translation>Der Team-Übersetzungsspeicher %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>a service name consists of letters, digits, &quot;_&quot;, &quot;.&quot; and &quot;-&quot;</source>
        <translation>ein Dienstname besteht aus Buchstaben, Ziffern, „_“, „.“ und „-“</translation>
    </message>
    <message>
        <source>it holds a password; the password belongs in ~/.pgpass or the libpq service file</source>
        <translation>sie enthält ein Kennwort; das Kennwort gehört in ~/.pgpass oder die libpq-Dienstdatei</translation>
    </message>
    <message>
        <source>the port must be a number from 1 to 65535</source>
        <translation>der Port muss eine Zahl von 1 bis 65535 sein</translation>
    </message>
    <message>
        <source>The translations of &quot;%1&quot; are stored once it answers again.</source>
        <translation>Die Übersetzungen von „%1“ werden gespeichert, sobald er wieder antwortet.</translation>
    </message>
    <message>
        <source>the store was cancelled</source>
        <translation>das Speichern wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>TLangEditorMemorySettingsForm</name>
    <message>
        <source>Memory</source>
        <translation>Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>Local file</source>
        <translation>Lokale Datei</translation>
    </message>
    <message>
        <source>Team server</source>
        <translation>Team-Server</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>The password is taken from ~/.pgpass or the libpq service file; the editor never stores it.</source>
        <translation>Das Kennwort wird aus ~/.pgpass oder der libpq-Dienstdatei genommen; der Editor speichert es nie.</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>Datenbank:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <source>Team server from the service file</source>
        <translation>Team-Server aus der Dienstdatei</translation>
    </message>
    <message>
        <source>an entry of ~/.pg_service.conf</source>
        <translation>ein Eintrag aus ~/.pg_service.conf</translation>
    </message>
    <message>
        <source>Service:</source>
        <translation>Dienst:</translation>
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
    <message>
        <source>To review: taken from a fuzzy match of the translation memory</source>
        <translation>Zu prüfen: aus einem unscharfen Treffer des Übersetzungsspeichers übernommen</translation>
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
    <message>
        <source>The DOCTYPE names a DTD outside the file; it is not read.</source>
        <translation>Die DOCTYPE-Angabe nennt eine DTD außerhalb der Datei; sie wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The parameter entity &quot;%1&quot; of the DOCTYPE is not read.</source>
        <translation>Die Parameter-Entität „%1“ der DOCTYPE-Angabe wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The entity &quot;%1&quot; is declared outside the file; its text is not read, and its references are kept as they are.</source>
        <translation>Die Entität „%1“ ist außerhalb der Datei deklariert; ihr Text wird nicht gelesen, und Verweise auf sie bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; refers to the entity &quot;&amp;%2;&quot;, which the file does not declare; it is read as the text &quot;&amp;%2;&quot;.</source>
        <translation>„%1“ verweist auf die Entität „&amp;%2;“, die die Datei nicht deklariert; sie wird als der Text „&amp;%2;“ gelesen.</translation>
    </message>
    <message>
        <source>The resource &quot;%1&quot; with product &quot;%2&quot; cannot be an entry (a product holds no &quot;=&quot;, brackets, braces or line breaks); it is kept in the file as it is, untranslated.</source>
        <translation>Die Ressource „%1“ mit dem Produkt „%2“ kann kein Eintrag sein (ein Produkt enthält kein „=“, keine Klammern und keine Zeilenumbrüche); sie bleibt unübersetzt so in der Datei, wie sie ist.</translation>
    </message>
    <message>
        <source>An element without a readable name is not kept.</source>
        <translation>Ein Element ohne lesbaren Namen wird nicht übernommen.</translation>
    </message>
    <message>
        <source>The resource &quot;%1&quot; holds no item the editor can show; it is kept as it is, untranslated.</source>
        <translation>Die Ressource „%1“ enthält kein Element, das der Editor zeigen kann; sie bleibt unverändert und unübersetzt erhalten.</translation>
    </message>
    <message>
        <source>The resource &quot;%1&quot; holds an element without a readable name; it is not kept.</source>
        <translation>Die Ressource „%1“ enthält ein Element ohne lesbaren Namen; sie wird nicht behalten.</translation>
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
    <name>TMemoryTmx</name>
    <message>
        <source>The translation memory holds no translations; %1 was not written.</source>
        <translation>Der Übersetzungsspeicher enthält keine Übersetzungen; %1 wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>%1 holds no translation units; nothing was imported.</source>
        <translation>%1 enthält keine Übersetzungseinheiten; es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>the unit and the header name no source language (srclang)</source>
        <translation>Einheit und Kopf nennen keine Ausgangssprache (srclang)</translation>
    </message>
    <message>
        <source>the source language is &quot;%1&quot;; the memory&apos;s template texts are English</source>
        <translation>die Ausgangssprache ist „%1“; die Vorlagentexte des Übersetzungsspeichers sind englisch</translation>
    </message>
    <message>
        <source>the usagecount %1 is more than the %2 the memory takes</source>
        <translation>der usagecount %1 ist größer als die %2, die der Übersetzungsspeicher annimmt</translation>
    </message>
    <message>
        <source>the language &quot;%1&quot; has no Windows locale identifier here</source>
        <translation>die Sprache „%1“ hat hier keine Windows-Gebietsschemakennung</translation>
    </message>
    <message>
        <source>the unit has no English text; not taken</source>
        <translation>die Einheit hat keinen englischen Text; nicht übernommen</translation>
    </message>
    <message>
        <source>the unit has no text in its source language &quot;%1&quot;; not taken</source>
        <translation>die Einheit hat keinen Text in ihrer Ausgangssprache „%1“; nicht übernommen</translation>
    </message>
    <message>
        <source>the unit has no translation of its source text; not taken</source>
        <translation>die Einheit hat keine Übersetzung ihres Ausgangstexts; nicht übernommen</translation>
    </message>
    <message>
        <source>No unit of %1 could be taken into the memory; nothing was imported.</source>
        <translation>Keine Einheit aus %1 konnte in den Speicher übernommen werden; es wurde nichts importiert.</translation>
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
        <source>No template can be offered: there is no template of the format &quot;%1&quot; in %2.</source>
        <translation>Es kann keine Vorlage angeboten werden: In %2 gibt es keine Vorlage des Formats „%1“.</translation>
    </message>
    <message>
        <source>The file holds no entries yet. Choose the template to start its translation from.</source>
        <translation>Die Datei enthält noch keine Einträge. Wählen Sie die Vorlage, aus der ihre Übersetzung beginnen soll.</translation>
    </message>
    <message>
        <source>The file shares no entry with any template of its format. You can start a translation in it from a chosen template; the entries it holds stay and show as unused.</source>
        <translation>Die Datei hat keinen Eintrag mit einer Vorlage ihres Formats gemeinsam. Sie können darin eine Übersetzung aus einer gewählten Vorlage beginnen; die Einträge, die sie enthält, bleiben erhalten und werden als unbenutzt angezeigt.</translation>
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
        <source>Suggestions from the translation memory</source>
        <translation>Vorschläge aus dem Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>Take suggestion %1</source>
        <translation>Vorschlag %1 übernehmen</translation>
    </message>
    <message>
        <source>&amp;Fill from memory</source>
        <translation>Aus dem Übersetzungsspeicher &amp;füllen</translation>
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
        <translation>Aus dem Übersetzungsspeicher füllen</translation>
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
    <message numerus="yes">
        <source>, where the XML is broken. Only the %n entries before that point have been loaded.</source>
        <translation>
            <numerusform>, wo das XML beschädigt ist. Nur der %n Eintrag vor dieser Stelle wurde geladen.</numerusform>
            <numerusform>, wo das XML beschädigt ist. Nur die %n Einträge vor dieser Stelle wurden geladen.</numerusform>
        </translation>
    </message>
    <message>
        <source>(the memory holds no translations into this language yet; they are remembered as files are saved)</source>
        <translation>(der Übersetzungsspeicher enthält noch keine Übersetzungen in diese Sprache; sie werden beim Speichern von Dateien gemerkt)</translation>
    </message>
    <message>
        <source>(no entry still to translate has its template text in the memory)</source>
        <translation>(kein noch zu übersetzender Eintrag hat seinen Vorlagentext im Übersetzungsspeicher)</translation>
    </message>
    <message numerus="yes">
        <source>The localization contains %n non-translated or deprecated entries</source>
        <translation>
            <numerusform>Die Lokalisierung enthält %n nicht übersetzten oder veralteten Eintrag</numerusform>
            <numerusform>Die Lokalisierung enthält %n nicht übersetzte oder veraltete Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>valid values hidden, click to show them</source>
        <translation>gültige Werte ausgeblendet, klicken, um sie anzuzeigen</translation>
    </message>
    <message>
        <source>Show &amp;quality warnings only</source>
        <translation>Nur &amp;Qualitätswarnungen anzeigen</translation>
    </message>
    <message>
        <source>Ignore this check here</source>
        <translation>Diese Prüfung hier ignorieren</translation>
    </message>
    <message>
        <source>Save the localization first: the checks it ignores are kept in %1 beside it</source>
        <translation>Speichern Sie zuerst die Lokalisierung: Die Prüfungen, die sie ignoriert, werden in %1 daneben aufbewahrt</translation>
    </message>
    <message>
        <source>%1 is no longer checked for %2\%3</source>
        <translation>%2\%3 wird nicht mehr auf %1 geprüft</translation>
    </message>
    <message>
        <source>No entry to export: &quot;%1&quot; was not written</source>
        <translation>Kein Eintrag zu exportieren: „%1“ wurde nicht geschrieben</translation>
    </message>
    <message>
        <source>%1 entries written to &quot;%2&quot;</source>
        <translation>%1 Einträge nach „%2“ geschrieben</translation>
    </message>
    <message>
        <source>%1 entries read from &quot;%2&quot;</source>
        <translation>%1 Einträge aus „%2“ gelesen</translation>
    </message>
    <message>
        <source>Glossary terms of the text</source>
        <translation>Glossarbegriffe des Textes</translation>
    </message>
    <message>
        <source>&amp;Export memory as TMX...</source>
        <translation>Übersetzungsspeicher als TMX &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Import TMX into memory...</source>
        <translation>TMX in den Übersetzungsspeicher &amp;importieren...</translation>
    </message>
    <message>
        <source>Import &amp;glossary (TBX, CSV)...</source>
        <translation>&amp;Glossar importieren (TBX, CSV)...</translation>
    </message>
    <message>
        <source>Export g&amp;lossary (TBX, CSV)...</source>
        <translation>G&amp;lossar exportieren (TBX, CSV)...</translation>
    </message>
    <message>
        <source>Glossary: %1</source>
        <translation>Glossar: %1</translation>
    </message>
    <message>
        <source>%1 units of the translation memory written to %2</source>
        <translation>%1 Einheiten des Übersetzungsspeichers nach %2 geschrieben</translation>
    </message>
    <message>
        <source>%1 units read from %2, %3 uses added to the translation memory</source>
        <translation>%1 Einheiten aus %2 gelesen, %3 Verwendungen zum Übersetzungsspeicher hinzugefügt</translation>
    </message>
    <message>
        <source>CSV glossary</source>
        <translation>CSV-Glossar</translation>
    </message>
    <message>
        <source>%1 glossary terms read from %2: %3 added, %4 updated</source>
        <translation>%1 Glossarbegriffe aus %2 gelesen: %3 hinzugefügt, %4 aktualisiert</translation>
    </message>
    <message>
        <source>%1 glossary terms written to %2</source>
        <translation>%1 Glossarbegriffe nach %2 geschrieben</translation>
    </message>
    <message numerus="yes">
        <source>%n matches found</source>
        <translation>
            <numerusform>%n Treffer gefunden</numerusform>
            <numerusform>%n Treffer gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Jump to next spelling error</source>
        <translation>Zum nächsten Rechts&amp;chreibfehler</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a localization file (.lng or .xml) and cannot be opened.</source>
        <translation>„%1“ ist keine Lokalisierungsdatei (.lng oder .xml) und kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Start a new translation for it from a chosen template? You give it its name, in the folder of this file, when you first save it.</source>
        <translation>Dafür eine neue Übersetzung aus einer gewählten Vorlage beginnen? Den Namen geben Sie ihr im Ordner dieser Datei beim ersten Speichern.</translation>
    </message>
    <message>
        <source>If not: %1</source>
        <translation>Wenn nicht: %1</translation>
    </message>
    <message>
        <source>&amp;Memory settings...</source>
        <translation>&amp;Einstellungen des Übersetzungsspeichers...</translation>
    </message>
    <message>
        <source>Translation memory: %1</source>
        <translation>Übersetzungsspeicher: %1</translation>
    </message>
    <message>
        <source>The last localization, &quot;%1&quot;, opens instead.</source>
        <translation>Stattdessen öffnet sich die zuletzt bearbeitete Lokalisierung „%1“.</translation>
    </message>
    <message>
        <source>A new localization starts instead.</source>
        <translation>Stattdessen beginnt eine neue Lokalisierung.</translation>
    </message>
    <message>
        <source>The localization open now stays as it is.</source>
        <translation>Die jetzt geöffnete Lokalisierung bleibt, wie sie ist.</translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n Fehler</numerusform>
            <numerusform>%n Fehler</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n Warnung</numerusform>
            <numerusform>%n Warnungen</numerusform>
        </translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be written; the translation memory in use stays.</source>
        <translation>Die Einstellungsdatei „%1“ kann nicht geschrieben werden; der Übersetzungsspeicher bleibt der bisherige.</translation>
    </message>
    <message>
        <source>Uses added to the translation memory: %1. These units of %2 were left out:</source>
        <translation>Dem Übersetzungsspeicher hinzugefügte Verwendungen: %1. Diese Einheiten aus %2 wurden ausgelassen:</translation>
    </message>
    <message>
        <source>Glossary terms added: %1. These entries of %2 were left out:</source>
        <translation>Hinzugefügte Glossarbegriffe: %1. Diese Einträge aus %2 wurden ausgelassen:</translation>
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
    <name>TStrictXmlReader</name>
    <message>
        <source>%1:%2: the text is not valid UTF-8 (byte 0x%3)</source>
        <translation>%1:%2: Der Text ist kein gültiges UTF-8 (Byte 0x%3)</translation>
    </message>
    <message>
        <source>%1: the encoding &quot;%2&quot; it declares is not known</source>
        <translation>%1: Die angegebene Kodierung „%2“ ist unbekannt</translation>
    </message>
    <message>
        <source>%1: the text cannot be read as &quot;%2&quot;</source>
        <translation>%1: Der Text kann nicht als „%2“ gelesen werden</translation>
    </message>
    <message>
        <source>%1:%2: not well-formed XML: %3</source>
        <translation>%1:%2: kein wohlgeformtes XML: %3</translation>
    </message>
    <message>
        <source>%1:%2: a second root element &lt;%3&gt;; an XML file has one</source>
        <translation>%1:%2: ein zweites Wurzelelement &lt;%3&gt;; eine XML-Datei hat nur eines</translation>
    </message>
    <message>
        <source>%1: the file holds no XML element</source>
        <translation>%1: Die Datei enthält kein XML-Element</translation>
    </message>
    <message>
        <source>the attribute %1 is %2 bytes long; at most %3 are read</source>
        <translation>das Attribut %1 ist %2 Bytes lang; höchstens %3 werden gelesen</translation>
    </message>
    <message>
        <source> (in the attribute %1)</source>
        <translation> (im Attribut %1)</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>%1 is a character XML does not allow</source>
        <translation>%1 ist ein Zeichen, das XML nicht erlaubt</translation>
    </message>
    <message>
        <source>an &quot;&amp;&quot; that starts no reference (write &amp;amp;)</source>
        <translation>ein „&amp;“, das keinen Verweis beginnt (schreiben Sie &amp;amp;)</translation>
    </message>
    <message>
        <source>the entity &amp;%1; is not read: only the five of XML and character references are</source>
        <translation>die Entität &amp;%1; wird nicht gelesen: nur die fünf von XML und Zeichenverweise</translation>
    </message>
    <message>
        <source>&amp;%1; refers to no character XML allows</source>
        <translation>&amp;%1; verweist auf kein Zeichen, das XML erlaubt</translation>
    </message>
    <message>
        <source>%1:%2: the text holds an unpaired surrogate (%3)</source>
        <translation>%1:%2: der Text enthält ein ungepaartes Surrogat (%3)</translation>
    </message>
    <message>
        <source>%1: it declares &quot;%2&quot;, but its text is in single bytes</source>
        <translation>%1: die Datei gibt „%2“ an, ihr Text besteht aber aus einzelnen Bytes</translation>
    </message>
</context>
<context>
    <name>TTbxFormat</name>
    <message>
        <source>%1: not a TBX file (its root element is &lt;%2&gt;)</source>
        <translation>%1: keine TBX-Datei (ihr Wurzelelement ist &lt;%2&gt;)</translation>
    </message>
    <message>
        <source>TBX terminology</source>
        <translation>TBX-Terminologie</translation>
    </message>
    <message>
        <source>%1 was not written: the text &quot;%2&quot; holds %3, which XML cannot carry</source>
        <translation>%1 wurde nicht geschrieben: der Text „%2“ enthält %3, das XML nicht aufnehmen kann</translation>
    </message>
</context>
<context>
    <name>TTmxFormat</name>
    <message>
        <source>%1: not a TMX file (its root element is &lt;%2&gt;)</source>
        <translation>%1: keine TMX-Datei (ihr Wurzelelement ist &lt;%2&gt;)</translation>
    </message>
    <message>
        <source>%1: TMX version &quot;%2&quot; is not read (1.1 to 1.4 are)</source>
        <translation>%1: TMX-Version „%2“ wird nicht gelesen (1.1 bis 1.4 werden es)</translation>
    </message>
    <message>
        <source>the usagecount &quot;%1&quot; is not a whole number from 0 up</source>
        <translation>der usagecount „%1“ ist keine ganze Zahl ab 0</translation>
    </message>
    <message>
        <source>&lt;ph type=&quot;x-char&quot;&gt; holds &quot;%1&quot;, not a character code</source>
        <translation>&lt;ph type=&quot;x-char&quot;&gt; enthält „%1“, keinen Zeichencode</translation>
    </message>
    <message>
        <source>TMX translation memory</source>
        <translation>TMX-Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>%1 was not written: the %2 &quot;%3&quot; holds %4, which XML cannot carry there</source>
        <translation>%1 wurde nicht geschrieben: der Wert „%3“ von %2 enthält %4, das XML dort nicht aufnehmen kann</translation>
    </message>
</context>
<context>
    <name>TXliffFormat</name>
    <message>
        <source>XLIFF</source>
        <translation>XLIFF</translation>
    </message>
    <message>
        <source>%1: not an XLIFF file (its root element is &lt;%2&gt;)</source>
        <translation>%1: keine XLIFF-Datei (ihr Wurzelelement ist &lt;%2&gt;)</translation>
    </message>
    <message>
        <source>%1:%2: a second root element &lt;%3&gt; after &lt;%4&gt;; an XML file has one</source>
        <translation>%1:%2: ein zweites Wurzelelement &lt;%3&gt; nach &lt;%4&gt;; eine XML-Datei hat nur eines</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>unit &quot;%1&quot;: </source>
        <translation>Einheit „%1“: </translation>
    </message>
    <message>
        <source>control character %1 in the text</source>
        <translation>Steuerzeichen %1 im Text</translation>
    </message>
    <message>
        <source>%1 is not a character</source>
        <translation>%1 ist kein Zeichen</translation>
    </message>
    <message>
        <source>an &quot;&amp;&quot; that starts no reference (write &amp;amp;)</source>
        <translation>ein „&amp;“, das keinen Verweis beginnt (schreiben Sie &amp;amp;)</translation>
    </message>
    <message>
        <source>the entity &amp;%1; is not read: only the five of XML and character references are</source>
        <translation>die Entität &amp;%1; wird nicht gelesen: nur die fünf von XML und Zeichenverweise</translation>
    </message>
    <message>
        <source>%1 is no character reference</source>
        <translation>%1 ist kein Zeichenverweis</translation>
    </message>
    <message>
        <source>%1 refers to the character NUL, which XML does not allow</source>
        <translation>%1 verweist auf das Zeichen NUL, das XML nicht erlaubt</translation>
    </message>
    <message>
        <source>%1 refers to a surrogate, which is no character</source>
        <translation>%1 verweist auf ein Surrogat, das kein Zeichen ist</translation>
    </message>
    <message>
        <source>%1 refers to the control character %2, which XML does not allow</source>
        <translation>%1 verweist auf das Steuerzeichen %2, das XML nicht erlaubt</translation>
    </message>
    <message>
        <source>%1 refers to no character XML allows</source>
        <translation>%1 verweist auf kein Zeichen, das XML erlaubt</translation>
    </message>
    <message>
        <source> (in the attribute %1)</source>
        <translation> (im Attribut %1)</translation>
    </message>
    <message>
        <source>%1:%2: not well-formed XML: %3</source>
        <translation>%1:%2: kein wohlgeformtes XML: %3</translation>
    </message>
    <message>
        <source>%1: XLIFF %2 is not read (versions 1.0 to 1.2, 2.0 and 2.1 are)</source>
        <translation>%1: XLIFF %2 wird nicht gelesen (die Versionen 1.0 bis 1.2, 2.0 und 2.1 werden es)</translation>
    </message>
    <message>
        <source>%1: the XLIFF %2 file holds no translation unit</source>
        <translation>%1: Die XLIFF-%2-Datei enthält keine Übersetzungseinheit</translation>
    </message>
    <message>
        <source>&lt;cp hex=&quot;%1&quot;/&gt; names no character</source>
        <translation>&lt;cp hex=&quot;%1&quot;/&gt; nennt kein Zeichen</translation>
    </message>
    <message>
        <source>The XLIFF file was not written: the text &quot;%1&quot; holds &quot;%2&quot;, which an XLIFF reader takes for the character %3</source>
        <translation>Die XLIFF-Datei wurde nicht geschrieben: der Text „%1“ enthält „%2“, was ein XLIFF-Leser für das Zeichen %3 hält</translation>
    </message>
</context>
</TS>
