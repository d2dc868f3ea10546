#pragma once
// Spell checking of translated values with the Hunspell dictionary of the
// localization's language, kept apart from the widgets that underline.
//
// Behaviour callers rely on:
// - Only words are checked: runs of letters (with inner apostrophes and
//   hyphens), at least two letters, without digits. Macros and Android
//   placeholders ("%s", "%1$d"), the "|" part separators, escapes such as
//   backslash n, markup tags ("<b>") and character references ("&amp;") are
//   never part of a word.
// - The dictionary of a language is <folder>/<ll_CC>.dic and .aff by the
//   ICU name of its LangId, else <ll>.dic, else the first <ll_*>.dic of the
//   folder in name order. Loading it is deferred to the first check, so
//   opening a file never waits for a dictionary.
// - Words added to the dictionary go into the personal word list
//   (personal-words.txt in the user's data folder, UTF-8, one per line),
//   which every speller of every language accepts.

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class Hunspell;

struct TLangEditorSpellSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
    friend bool operator==(const TLangEditorSpellSpan &, const TLangEditorSpellSpan &) = default;
};

// The words of a value that spell checking looks at, in text order.
std::vector<TLangEditorSpellSpan> LangEditorSpellWords(QStringView text);
// The same words into `words` (emptied first), which keeps those of a usual
// value on the stack: for a check over every entry of a file.
using TLangEditorSpellWordList = QVarLengthArray<TLangEditorSpellSpan, 32>;
void LangEditorSpellWordsInto(QStringView text, TLangEditorSpellWordList &words);

class TLangEditorSpeller {
public:
    ~TLangEditorSpeller();
    TLangEditorSpeller(const TLangEditorSpeller &) = delete;
    TLangEditorSpeller &operator=(const TLangEditorSpeller &) = delete;

    // /usr/share/hunspell/ unless set for testing; ends with "/".
    static QString DictionaryFolder();
    static void SetDictionaryFolderForTesting(const QString &folder);
    static QString PersonalWordListFile();
    // The .dic file for the language; empty when none is installed (or the
    // language is not set).
    static QString DictionaryFor(int langId);
    // A speller for the language; null when no dictionary is installed.
    static std::unique_ptr<TLangEditorSpeller> Create(int langId);

    // The dictionary's base name ("de_DE").
    const QString &DictionaryName() const { return m_name; }
    bool IsCorrect(const QString &word);
    std::vector<TLangEditorSpellSpan> Misspelled(QStringView text);
    QStringList Suggestions(const QString &word);
    // Accepts the word from now on and keeps it in the personal word list.
    void AddToDictionary(const QString &word);

private:
    explicit TLangEditorSpeller(const QString &dictionary);
    Hunspell &Checker();
    std::string Encode(const QString &word) const;
    QString Decode(const std::string &word) const;

    QString m_dictionary;
    QString m_name; // of m_dictionary
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};
