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

namespace {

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

void LangEditorForEachSpellWord(QStringView text, const std::function<bool(TLangEditorSpellSpan)> &word)
{
    const TProse prose = BlankNonWords(text);
    qsizetype i = 0;
    while (i < prose.size()) {
        if (!prose[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool digits = false;
        for (;;) {
            while (end < prose.size() && prose[end].isLetterOrNumber()) {
                digits = digits || prose[end].isDigit();
                ++end;
            }
            // An apostrophe or hyphen between letters stays inside the word.
            if (end + 1 < prose.size() &&
                (prose[end] == u'\'' || prose[end] == u'-' || prose[end] == u'\u2019') &&
                IsWordLetter(prose[end + 1]))
                ++end;
            else
                break;
        }
        if (!digits && end - i >= 2 && !word({i, end - i}))
            return;
        i = end;
    }
}

std::vector<TLangEditorSpellSpan> LangEditorSpellWords(QStringView text)
{
    std::vector<TLangEditorSpellSpan> words;
    LangEditorForEachSpellWord(text, [&words](TLangEditorSpellSpan span) {
        words.push_back(span);
        return true;
    });
    return words;
}

TLangEditorSpeller::TLangEditorSpeller(const QString &dictionary)
    : m_dictionary(dictionary), m_name(QFileInfo(dictionary).completeBaseName())
{
}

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
    DictionaryFolderForTesting() = folder;
}

QString TLangEditorSpeller::PersonalWordListFile()
{
    return LangEditorUserDataFolder() + QStringLiteral("personal-words.txt");
}

QString TLangEditorSpeller::DictionaryFor(int langId)
{
    TBRKLocaleInfo info;
    if (langId <= 0 || !BRKFindLocale(quint32(langId), &info))
        return {};
    const QString folder = DictionaryFolder();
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
    return std::unique_ptr<TLangEditorSpeller>(new TLangEditorSpeller(dictionary));
}

Hunspell &TLangEditorSpeller::Checker()
{
    if (m_hunspell)
        return *m_hunspell;
    QString aff = m_dictionary;
    aff.replace(aff.size() - 4, 4, QStringLiteral(".aff"));
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(m_dictionary).constData());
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
    QFile personal(PersonalWordListFile());
    if (personal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        personal.write((trimmed + u'\n').toUtf8());
}
