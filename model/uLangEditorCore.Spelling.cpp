// Spell checking of translated values. What a word is matters more than the
// dictionary: a value is full of things no dictionary knows (macros, escapes,
// markup), so those are blanked out first and only the remaining letter runs
// are handed to Hunspell.

#include "uLangEditorCore.Spelling.h"

#include "BRK.Platform.Locales.h"
#include "uLangEditorCore.Memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVarLengthArray>

#include <hunspell.hxx>

#include <algorithm>
#include <array>

namespace {

// Finds the words of a translated value and checks them with Hunspell. Text is blanked and split
// into spans, and each span is cut from the original text and put to a checker that loads on first
// use. Loading also settles the dictionary's encoding, which the conversion of words to and from
// Hunspell depends on, so the checker must exist before a word is encoded. The dictionary folder
// is one static string shared by the whole process.
QString &DictionaryFolderForTesting()
{
    static QString folder;
    return folder;
}

bool IsWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// The value with everything that is no prose replaced by blanks, same length
// (on the stack for the usual short value).
using TProse = QVarLengthArray<QChar, 256>;

TProse BlankNonWords(QStringView text)
{
    TProse result(text.size());
    std::copy(text.begin(), text.end(), result.begin());
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < result.size(); ++i)
            result[i] = u' ';
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            blank(i, i + 2); // \n, \t, \" and the like
            ++i;
        } else if (c == u'%') {
            // Macros and placeholders: "%", flags, digits, "$", then a letter.
            qsizetype end = i + 1;
            while (end < text.size() && (text[end].isDigit() || QStringView(u"$.:-+#").contains(text[end])))
                ++end;
            blank(i, end < text.size() && text[end].isLetter() ? end + 1 : end);
            i = end;
        } else if (c == u'<') {
            const qsizetype close = text.indexOf(u'>', i);
            if (close > i) {
                blank(i, close + 1);
                i = close;
            }
        } else if (c == u'&') {
            const qsizetype semicolon = text.indexOf(u';', i);
            if (semicolon > i && semicolon - i <= 10) {
                blank(i, semicolon + 1);
                i = semicolon;
            }
        } else if (c == u'|') {
            result[i] = u' ';
        }
    }
    return result;
}

} // namespace

namespace {

// What the word walk makes of an ASCII character; characters above ASCII
// are asked of Unicode.
enum TWordChar : quint8 { wcOther, wcLetter, wcDigit, wcCode };

constexpr std::array<quint8, 128> kWordChars = [] {
    std::array<quint8, 128> table{};
    for (char16_t u = u'a'; u <= u'z'; ++u)
        table[u] = table[u - u'a' + u'A'] = wcLetter;
    for (char16_t u = u'0'; u <= u'9'; ++u)
        table[u] = wcDigit;
    // What BlankNonWords blanks out begins with one of these.
    for (const char16_t u : {u'\\', u'%', u'<', u'&', u'|'})
        table[u] = wcCode;
    return table;
}();

bool IsLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? kWordChars[u] == wcLetter || kWordChars[u] == wcDigit : c.isLetterOrNumber();
}

bool IsDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? kWordChars[u] == wcDigit : c.isDigit();
}

bool IsJoinedLetter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? kWordChars[u] == wcLetter : IsWordLetter(c);
}

// The words of `prose`; false, with `words` incomplete, when `watchCodes` and
// the text holds something BlankNonWords would blank out.
template <bool watchCodes> bool WalkWords(QStringView prose, TLangEditorSpellWordList &words)
{
    qsizetype i = 0;
    while (i < prose.size()) {
        if (!IsLetterOrDigit(prose[i])) {
            // Every character is passed here or inside a word before any
            // character after it is read, and blanking only ever starts at a
            // code: what was walked before the first code is walked alike in
            // the blanked copy.
            if (watchCodes && prose[i].unicode() < 0x80 && kWordChars[prose[i].unicode()] == wcCode)
                return false;
            ++i;
            continue;
        }
        qsizetype end = i;
        bool digits = false;
        for (;;) {
            while (end < prose.size() && IsLetterOrDigit(prose[end])) {
                digits = digits || IsDigit(prose[end]);
                ++end;
            }
            // An apostrophe or hyphen between letters stays inside the word.
            if (end + 1 < prose.size() &&
                (prose[end] == u'\'' || prose[end] == u'-' || prose[end] == u'\u2019') &&
                IsJoinedLetter(prose[end + 1]))
                ++end;
            else
                break;
        }
        if (!digits && end - i >= 2)
            words.push_back({i, end - i});
        i = end;
    }
    return true;
}

} // namespace

void LangEditorSpellWordsInto(QStringView text, TLangEditorSpellWordList &words)
{
    words.clear();
    // Most values are prose alone: only one that holds a code is copied with
    // the codes blanked out, and walked again.
    if (WalkWords<true>(text, words))
        return;
    words.clear();
    const TProse prose = BlankNonWords(text);
    WalkWords<false>(QStringView(prose.constData(), prose.size()), words);
}

std::vector<TLangEditorSpellSpan> LangEditorSpellWords(QStringView text)
{
    TLangEditorSpellWordList words;
    LangEditorSpellWordsInto(text, words);
    return {words.begin(), words.end()};
}

TLangEditorSpeller::TLangEditorSpeller(const QString &dictionary)
    : m_dictionary(dictionary), m_name(QFileInfo(dictionary).completeBaseName())
{
}

// Defined here because the header only forward-declares Hunspell, and unique_ptr needs the
// complete type to delete it.
TLangEditorSpeller::~TLangEditorSpeller() = default;

QString TLangEditorSpeller::DictionaryFolder()
{
    QString folder = DictionaryFolderForTesting();
    if (folder.isEmpty())
        folder = QStringLiteral("/usr/share/hunspell");
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void TLangEditorSpeller::SetDictionaryFolderForTesting(const QString &folder)
{
    // Affects later lookups only; an existing speller keeps its dictionary path. An empty string
    // brings back the default folder.
    DictionaryFolderForTesting() = folder;
}

QString TLangEditorSpeller::PersonalWordListFile()
{
    return LangEditorUserDataFolder() + QStringLiteral("personal-words.txt");
}

QString TLangEditorSpeller::DictionaryFor(int langId)
{
    TBRKLocaleInfo info;
    // Zero and negative ids must be refused before the cast, which would turn a negative one into
    // a large positive number.
    if (langId <= 0 || !BRKFindLocale(quint32(langId), &info))
        return {};
    const QString folder = DictionaryFolder();
    // Both files are required because the checker derives the .aff path from the .dic path.
    auto usable = [&](const QString &name) {
        return QFileInfo::exists(folder + name + QStringLiteral(".dic")) &&
               QFileInfo::exists(folder + name + QStringLiteral(".aff"));
    };
    const QString language = info.Name.section(u'_', 0, 0);
    for (const QString &name : {info.Name, language})
        if (!name.isEmpty() && usable(name))
            return folder + name + QStringLiteral(".dic");
    const QStringList relatives =
        QDir(folder).entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
    for (const QString &file : relatives)
        if (usable(QFileInfo(file).completeBaseName()))
            return folder + file;
    return {};
}

std::unique_ptr<TLangEditorSpeller> TLangEditorSpeller::Create(int langId)
{
    const QString dictionary = DictionaryFor(langId);
    if (dictionary.isEmpty())
        return nullptr;
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<TLangEditorSpeller>(new TLangEditorSpeller(dictionary));
}

Hunspell &TLangEditorSpeller::Checker()
{
    if (m_hunspell)
        return *m_hunspell;
    QString aff = m_dictionary;
    // Swaps the last four characters, so the stored path must end in ".dic".
    aff.replace(aff.size() - 4, 4, QStringLiteral(".aff"));
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(m_dictionary).constData());
    // Must be set before the personal words are added, since Encode reads it.
    m_utf8 =
        QString::fromStdString(m_hunspell->get_dict_encoding()).compare(u"UTF-8", Qt::CaseInsensitive) == 0;
    QFile personal(PersonalWordListFile());
    if (personal.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&personal);
        in.setEncoding(QStringConverter::Utf8);
        QString word;
        while (in.readLineInto(&word))
            if (!word.trimmed().isEmpty())
                m_hunspell->add(Encode(word.trimmed()));
    }
    return *m_hunspell;
}

// Dictionaries are UTF-8 or, in older ones, Latin-1.
std::string TLangEditorSpeller::Encode(const QString &word) const
{
    return m_utf8 ? word.toStdString() : word.toLatin1().toStdString();
}

QString TLangEditorSpeller::Decode(const std::string &word) const
{
    return m_utf8 ? QString::fromStdString(word) : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

bool TLangEditorSpeller::IsCorrect(const QString &word)
{
    // C++17 and later evaluate Checker() before the argument, so Encode already sees the loaded
    // dictionary's encoding.
    return Checker().spell(Encode(word));
}

std::vector<TLangEditorSpellSpan> TLangEditorSpeller::Misspelled(QStringView text)
{
    std::vector<TLangEditorSpellSpan> wrong;
    for (const TLangEditorSpellSpan &word : LangEditorSpellWords(text))
        if (!IsCorrect(text.mid(word.Start, word.Length).toString()))
            wrong.push_back(word);
    return wrong;
}

QStringList TLangEditorSpeller::Suggestions(const QString &word)
{
    QStringList result;
    for (const std::string &suggestion : Checker().suggest(Encode(word)))
        result << Decode(suggestion);
    return result;
}

void TLangEditorSpeller::AddToDictionary(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return;
    Checker().add(Encode(trimmed));
    // If the file cannot be opened, the word is still accepted by this speller, but is not kept
    // for later ones.
    QFile personal(PersonalWordListFile());
    if (personal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        personal.write((trimmed + u'\n').toUtf8());
}
