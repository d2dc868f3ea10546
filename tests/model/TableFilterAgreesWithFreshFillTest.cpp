// The window's search filters the rows kept by the last fill through their
// kept normal forms; a table that keeps nothing fills itself from the
// documents and matches each field as it goes. Over random documents, search
// words typed on and erased, the invalid-only option and edits in between,
// both must show the same rows in the same groups and order.

#include "BRK.Platform.Locales.h"
#include "uLangEditorCore.h"
#include "uLangEditorProgress.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Words that take every path of the search's normal form: plain ASCII, the
// characters it drops or spreads ("-", ".", "'", "_", "&"), accented Latin
// letters it folds, letters beyond Latin-1, the Turkish dotted and dotless i,
// macros and the separators of parts.
const char *const kWords[] = {"open",   "File",   "save",   "Öffnen", "über",      "Straße",      "файл",
                              "Ελλάδα", "日本語", "e-mail", "don't",  "user_name", "Tom & Jerry", "%s",
                              "%d",     "|",      "v1.2",   "ÆSIR",   "naïve",     "İstanbul",    "ı",
                              "Ärger",  "quit",   "FILE",   "ﬁle",    "a",         "aa",          "banana"};
const char *const kSections[] = {"Main", "Dialog", "Menu", "Ärger", "Δ"};
const char *const kKeys[] = {"Title", "open_file", "Save", "close", "Über",
                             "key1",  "key10",     "Key2", "İcon",  "x"};

class TRandom {
public:
    explicit TRandom(unsigned seed) : m_engine(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, size_t N> QString Pick(const T (&items)[N])
    {
        return QString::fromUtf8(items[Below(int(N))]);
    }

private:
    std::mt19937 m_engine;
};

QString Value(TRandom &random)
{
    if (random.Chance(10))
        return {};
    QStringList words;
    for (int n = 1 + random.Below(4); n > 0; --n)
        words.append(random.Pick(kWords));
    return words.join(u' ');
}

struct TDocuments {
    TLangIniFile Template;
    TLangIniFile Localization;

    explicit TDocuments(TRandom &random)
    {
        QString tmpl = QStringLiteral("[File]\nName=English\n");
        QString loc = QStringLiteral("[File]\nName=Deutsch\n");
        for (int s = 0; s < 5; ++s) {
            const QString section = QString::fromUtf8(kSections[s]);
            if (random.Chance(80)) {
                tmpl += u'[' + section + QStringLiteral("]\n");
                for (int k = 0; k < 10; ++k) {
                    if (random.Chance(70))
                        tmpl += QString::fromUtf8(kKeys[k]) + u'=' + Value(random) + u'\n';
                }
            }
            // The localization spells some names in another case (none
            // with an i, which Turkish upper-cases apart from the document's
            // own lookup) and has keys and a section of its own.
            loc += u'[' + (random.Chance(30) ? section.toLower() : section) + QStringLiteral("]\n");
            for (int k = 0; k < 10; ++k) {
                if (random.Chance(60)) {
                    const QString key = QString::fromUtf8(kKeys[k]);
                    loc += (random.Chance(20) && !key.contains(u'i') ? key.toUpper() : key) + u'=' +
                           Value(random) + u'\n';
                }
            }
        }
        loc += QStringLiteral("[Own]\nmine=") + Value(random) + u'\n';
        Template.LoadFromText(tmpl);
        Localization.LoadFromText(loc);
    }
};

// A search word a user might type: a piece of a word of the documents in
// either case, at times with a second part or quoted.
QString SearchWord(TRandom &random)
{
    // Parts that overlap where they are found: a later part must be found
    // again past the characters an earlier one claimed.
    static const char *const overlapping[] = {"n*ana", "a*aa",  "aa*a", "a*a*a",
                                              "l*le",  "e*e-m", "ı*i",  "\"tom & j\""};
    if (random.Chance(20))
        return random.Pick(overlapping);
    auto piece = [&] {
        const QString word = random.Pick(kWords) + random.Pick(kKeys);
        const qsizetype start = random.Below(int(word.size()));
        QString text = word.mid(start, 1 + random.Below(5));
        return random.Chance(50) ? text.toUpper() : text.toLower();
    };
    QString word = piece();
    if (random.Chance(25))
        word += u'*' + piece();
    if (random.Chance(10))
        word = u'"' + word + u'"';
    return word;
}

QString Shown(const TLangEditorTable &table)
{
    QStringList lines;
    for (qsizetype g = 0; g < table.GroupCount(); ++g) {
        const TLangEditorTableGroup &group = table.Group(g);
        lines.append(QStringLiteral("[%1] #%2").arg(group.Name).arg(group.Index));
        for (const TLangEditorTableRow &row : group.Rows) {
            lines.append(QStringLiteral("%1/%2=%3|%4 s%5 i%6")
                             .arg(row.Section, row.Key, row.DefaultValue, row.TranslatedValue)
                             .arg(row.State)
                             .arg(row.ImageIndex));
        }
    }
    lines.append(QStringLiteral("rows %1 invalid %2")
                     .arg(table.RowCount())
                     .arg(TLangEditorTableHelper::CountInvalid(table)));
    return lines.join(u'\n');
}

QString FreshFill(TDocuments &docs, const QString &search, bool invalidOnly)
{
    TLangEditorTable fresh;
    TLangEditorTableHelper::Populate(fresh, docs.Localization, search, invalidOnly, docs.Template);
    return Shown(fresh);
}

// An edit of a shown row: the kept rows, their normal forms and the counts
// follow it.
void EditAShownRow(TRandom &random, TLangEditorTable &table, TDocuments &docs)
{
    if (table.IsEmpty())
        return;
    TLangEditorRowPos pos = table.First();
    for (int skip = random.Below(int(table.RowCount())); skip > 0; --skip)
        pos = table.Next(pos);
    TLangEditorTableHelper::SetTranslatedValue(table, pos, docs.Localization, Value(random));
    TLangEditorTable whole;
    TLangEditorTableHelper::Populate(whole, docs.Localization, QString(), false, docs.Template);
    ASSERT_EQ(table.InvalidEntries(), TLangEditorTableHelper::CountInvalid(whole));
    ASSERT_EQ(table.Progress(), CountProgress(whole));
}

} // namespace

TEST(TableFilterAgreesWithFreshFill, RandomDocumentsSearchesAndEdits)
{
    const QString userLocale = BRKUserLocale();
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Turkish upper-cases i to a dotted capital: no ASCII shortcut there.
        const QString locale = seed % 3 == 0 ? QStringLiteral("tr_TR") : QStringLiteral("en_US");
        BRKSetUserLocale(locale);
        TRandom random(seed);
        TDocuments docs(random);
        TLangEditorTable table;
        table.SetKeepEntries(true);
        TLangEditorTableHelper::Populate(table, docs.Localization, QString(), false, docs.Template);
        bool invalidOnly = false;
        for (int round = 0; round < 6; ++round) {
            // At times filled anew (a refresh) and edited before any search.
            if (random.Chance(30)) {
                TLangEditorTableHelper::Populate(table, docs.Localization, QString(), invalidOnly,
                                                 docs.Template);
                EditAShownRow(random, table, docs);
            }
            const QString word = SearchWord(random);
            // Typed letter by letter (each fill narrows the last), then
            // erased again, the option turned at times on the way.
            std::vector<QString> steps;
            for (qsizetype n = 1; n <= word.size(); ++n)
                steps.push_back(word.left(n));
            for (qsizetype n = word.size() - 1; n >= 0; --n)
                steps.push_back(word.left(n));
            for (const QString &search : steps) {
                if (random.Chance(15))
                    invalidOnly = !invalidOnly;
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << " " << locale.toStdString() << " search \""
                             << search.toStdString() << "\" invalid only " << invalidOnly);
                TLangEditorTableHelper::Filter(table, search, invalidOnly);
                ASSERT_EQ(Shown(table).toStdString(), FreshFill(docs, search, invalidOnly).toStdString());
                if (random.Chance(20))
                    EditAShownRow(random, table, docs);
            }
        }
    }
    BRKSetUserLocale(userLocale);
}
