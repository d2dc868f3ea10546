#pragma once
// The project's settings of the quality checks: a small INI file named
// "oblu-checks.ini" beside the language files or in a folder above them (the
// nearest one counts), UTF-8, a ";" after a blank starting a comment:
//
//   [Checks]
//   Enable=spelling                  ; ids, "all" for every check
//   Disable=unchanged, double-space
//   [Kept]
//   Words=Nimbo, Google Drive        ; kept as they are in every language
//   [Ignore]
//   Common\OK=unchanged              ; one entry exempt from these checks
//   Dialogs\Url=all
//
// An Android file exempts its entries itself, as Android lint does, with the
// attribute tools:ignore="end-punctuation,numbers" of the resource (in the
// translation or the template); the [Ignore] section serves both formats, and
// desktop files, which have no place for such a mark, through it alone.

#include "uLangEditorCore.Checks.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TBRKIniFile;

class TLangEditorCheckConfig {
public:
    static const QString FileName; // "oblu-checks.ini"

    // The settings file of a language file: the nearest FileName in the
    // file's folder or above it (of the current folder for an empty name);
    // empty when there is none.
    static QString Find(const QString &languageFile);
    // Reads a settings file; a missing or empty name gives the defaults.
    // Raises EBRKError for a file that exists but cannot be read.
    static TLangEditorCheckConfig Load(const QString &settingsFile);

    const QString &File() const { return m_file; }
    const TLangEditorCheckSelection &Selection() const { return m_selection; }
    TLangEditorCheckSelection &Selection() { return m_selection; }
    const QStringList &KeptWords() const { return m_keptWords; }
    // The ids the file's Enable line asks for, as written ("all" among them).
    const QStringList &Enabled() const { return m_enabled; }
    // The ids of the file that name no check, "[Checks] Disable: nonsense".
    const QStringList &Unknown() const { return m_unknown; }

    // The checks an entry is exempt from: the [Ignore] line of
    // "Section\Key" (names ignoring case), and for an Android entry the
    // tools:ignore of its resource in the localization or the template.
    QStringList Ignored(QStringView section, QStringView key, TBRKIniFile *localization = nullptr,
                        TBRKIniFile *tmpl = nullptr) const;

    // Exempts an entry from a check in the settings file (made beside the
    // language file when there is none) and in this object. An Android file
    // is exempted there too: a tools:ignore the editor added would need the
    // tools namespace on the file's root, a change the translator did not
    // make. Raises EBRKError when the file cannot be written.
    void AddIgnored(const QString &languageFile, const QString &section, const QString &key,
                    const QString &id);

private:
    QString m_file;
    TLangEditorCheckSelection m_selection;
    QStringList m_keptWords;
    QStringList m_enabled;
    QStringList m_unknown;
    QHash<QString, QStringList> m_ignored; // case-folded "Section\Key"
};

// The quality checks of a document's entries as the window shows them: set
// up for a localization and its template (the settings file of its folder,
// its language and format), each entry's findings computed when first asked
// for and again once its values change. Spelling is left to the window's
// underlines.
class TLangEditorEntryChecks {
public:
    // languageFile: the localization's file name, empty for a new one (whose
    // settings are the defaults until it is saved). The documents must outlive
    // the object or the next Reset. A settings file that cannot be read leaves
    // the defaults and is told by LoadError. The settings file is read again
    // only when it is another one or its time or size changed since it was
    // read: a window refreshes its table far more often.
    void Reset(const QString &languageFile, TBRKIniFile &localization, TBRKIniFile &tmpl);
    const QString &LoadError() const { return m_loadError; }

    // The findings of an entry in state `state`; none unless it is valid.
    const std::vector<TLangEditorCheckFinding> &Findings(QStringView section, QStringView key,
                                                         QStringView translated, QStringView templateValue,
                                                         int state);
    // Whether a check warns of the entry, as Findings would say, without
    // keeping its findings: the counts over every entry of a file.
    bool Warns(QStringView section, QStringView key, QStringView translated, QStringView templateValue,
               int state) const;
    // Exempts the entry from the check in the settings file (see
    // TLangEditorCheckConfig::AddIgnored); its findings are computed anew.
    void Ignore(const QString &section, const QString &key, const QString &id);

private:
    std::vector<TLangEditorCheckFinding> Compute(QStringView section, QStringView key, QStringView translated,
                                                 QStringView templateValue) const;

    struct TCached {
        bool Computed = false;
        QString Translated;
        QString Template;
        std::vector<TLangEditorCheckFinding> Findings;
    };
    QString m_languageFile;
    QString m_loadError;
    TLangEditorCheckConfig m_config;
    // The settings file m_config was read from, as it was then; no file
    // before the first read and after a failed one.
    struct TStamp {
        bool Read = false;
        QString File;
        QDateTime Modified;
        qint64 Size = -1;
        friend bool operator==(const TStamp &, const TStamp &) = default;
    };
    TStamp m_read;
    TBRKIniFile *m_localization = nullptr;
    TBRKIniFile *m_template = nullptr;
    bool m_android = false;
    QString m_language;
    QHash<QString, TCached> m_cache; // by case-folded "Section\Key"
};
