#pragma once
// Named quality checks of a translated value beside the validation states: a
// state says whether an entry can be used at all, a check warns of a slip a
// reviewer would point out (a double space, a lost full stop, a changed
// number). Every check has a stable id, which the settings file, the command
// line, the Android attribute tools:ignore and the reports name it by.
//
// Behaviour callers rely on:
// - Checks look at entries whose state is valid only; an entry that is not
//   translated, unused or in error has that to say first.
// - A check says nothing where the template itself shows what it looks for
//   (a template with a double space allows one) and accepts what the target
//   language writes in its own way (a French space before "?", Japanese
//   "。" for "."); its message names what differs.
// - The checks run in registration order, each at most once per entry, and
//   allocate only for what they find; values are in the editor's escaping of
//   their format (backslash n for a line break in both formats).
// - Register adds a check (a glossary, a house rule) to every later run; the
//   built-in ones are registered first.
//
// The reasons behind an error state live here too (ExplainState): what
// differs in the format arguments or the markup of an Android value, so that
// a finding says "argument 2 is missing" instead of the state's own text.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <set>
#include <vector>

class TBRKIniFile;
class TLangEditorSpeller;

// The entry a check looks at.
struct TLangEditorCheckSubject {
    QStringView Translated; // the localization's value
    QStringView Template;   // the template's value
    // The language of the translation as an ICU locale id ("de_DE", "fr",
    // "ja"); empty when it is not known, which turns the language rules off.
    QString Language;
    bool Android = false;        // an Android string resource (markup, entities, no accelerators)
    bool Untranslatable = false; // the template marks it translatable="false"
    // Words the project keeps as they are in every language (brand names):
    // a text of such words alone is no "unchanged" slip. Null for none.
    const QStringList *KeptWords = nullptr;
    // The dictionary of the translation's language, for "spelling"; null when
    // none is installed.
    TLangEditorSpeller *Speller = nullptr;
    // What characters each value holds, read once by Run so that the checks
    // can pass over values without what they look for; 0 when not read.
    unsigned TranslatedTraits = 0;
    unsigned TemplateTraits = 0;
};

struct TLangEditorCheck {
    QString Id;          // stable: "double-space", "end-punctuation", ...
    QString Description; // one English sentence of what it looks for
    bool OnByDefault = true;
    // The message of what is wrong ("ends with '.' where the template ends
    // with ':'"); empty when the check has nothing to say.
    std::function<QString(const TLangEditorCheckSubject &)> Run;
};

struct TLangEditorCheckFinding {
    QString Id;
    QString Message;
};

// Which checks run: the ones on by default, changed by a settings file and
// the command line, in that order.
class TLangEditorCheckSelection {
public:
    TLangEditorCheckSelection(); // every check on by default
    // Exactly these checks ("all" for every one).
    void SetOnly(const QStringList &ids);
    void Enable(const QStringList &ids);
    void Disable(const QStringList &ids);
    bool IsOn(const QString &id) const;
    // The checks that are on, in the order they run (kept until the
    // selection or the registry changes: Run asks for them for every entry).
    const std::vector<const TLangEditorCheck *> &Running() const;
    // The ids of the list that name no check, for the caller to refuse.
    static QStringList Unknown(const QStringList &ids);

private:
    std::set<QString> m_on;
    mutable std::vector<const TLangEditorCheck *> m_running;
    mutable size_t m_runningOf = size_t(-1); // the registry's size m_running was made of
};

class TLangEditorChecks {
public:
    TLangEditorChecks() = delete;

    // Every check, in the order they run.
    static const std::vector<TLangEditorCheck> &All();
    static const TLangEditorCheck *Find(QStringView id);
    // Adds a check; false (and nothing added) when its id is taken or empty.
    static bool Register(TLangEditorCheck check);

    // The findings of the selected checks, leaving out those in `ignored`
    // (ids the entry is exempt from; "all" exempts it from every check).
    static std::vector<TLangEditorCheckFinding> Run(const TLangEditorCheckSubject &subject,
                                                    const TLangEditorCheckSelection &selection,
                                                    const QStringList &ignored = {});

    // What differs for an entry in an error state: for an Android value whose
    // format arguments, markup or entities differ, which ones ("argument %2$d
    // is missing", "tag <b> is not closed"); the state's own text otherwise.
    static QString ExplainState(int state, QStringView translated, QStringView templateValue, bool android);

    // The check ids of a comma- or blank-separated list ("numbers, urls").
    static QStringList ParseIds(QStringView list);

    // The language of a localization as an ICU locale id: that of its LangId,
    // else that of the values-xx folder of an Android file; empty when neither
    // tells.
    static QString DocumentLanguage(TBRKIniFile &localization);
};
