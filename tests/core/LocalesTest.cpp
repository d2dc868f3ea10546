// The platform's locale layer: switching the user locale, root collation for
// C/POSIX, upper-casing rules, the list of locale identifiers, and the table
// comparison of plain ASCII strings against the collator itself.
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Strings.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Switches the user locale for one test and back to the tests' English.
class ScopedLocale {
public:
    explicit ScopedLocale(const QString &name) { BRKSetUserLocale(name); }
    ~ScopedLocale() { BRKSetUserLocale(QStringLiteral("en_US")); }
};

TEST(Locales, NamesAreCanonicalised)
{
    struct Case {
        const char *Given;
        const char *Expected;
    };
    const Case cases[] = {
        {"en_US", "en_US"}, {"de_DE.UTF-8", "de_DE"},
        {"de-DE", "de_DE"}, {"sr_RS@latin", "sr_RS"},
        {"C", ""},          {"POSIX", ""},
        {"C.UTF-8", ""},    {"en_US_POSIX", ""},
        {"", ""},           {"de@collation=phonebook", "de@collation=phonebook"},
    };
    for (const Case &c : cases) {
        ScopedLocale locale(QString::fromLatin1(c.Given));
        EXPECT_EQ(BRKUserLocale(), QString::fromLatin1(c.Expected)) << c.Given;
    }
    EXPECT_EQ(BRKUserLocale(), u"en_US");
}

TEST(Locales, PosixLocaleUsesRootCollation)
{
    for (const char *name : {"C", "POSIX", "en_US_POSIX"}) {
        ScopedLocale locale(QString::fromLatin1(name));
        // The POSIX collation would keep these apart even ignoring case and
        // sort by code point ("B" before "a").
        EXPECT_EQ(BRKCompareUserLocale(u"a", u"A", true), 0) << name;
        EXPECT_EQ(BRKCompareUserLocale(u"\u00E9t\u00E9", u"\u00C9T\u00C9", true), 0) << name;
        EXPECT_EQ(BRKCompareUserLocale(u"a", u"B", false), -1) << name;
        EXPECT_TRUE(EqualsIgnoringCase(u"Caption", u"CAPTION")) << name;
    }
}

TEST(Locales, IgnoreCaseKeepsAccents)
{
    EXPECT_EQ(BRKCompareUserLocale(u"a", u"A", true), 0);
    EXPECT_NE(BRKCompareUserLocale(u"a", u"A", false), 0);
    EXPECT_NE(BRKCompareUserLocale(u"a", u"\u00E1", true), 0);
    EXPECT_NE(BRKCompareUserLocale(u"A", u"\u00E1", true), 0);
}

TEST(Locales, OrderFollowsTheLocale)
{
    // Swedish sorts "ä" after "z"; English sorts it with "a".
    EXPECT_EQ(BRKCompareUserLocale(u"\u00E4", u"z", false), -1);
    ScopedLocale swedish(QStringLiteral("sv_SE"));
    EXPECT_EQ(BRKCompareUserLocale(u"\u00E4", u"z", false), 1);
}

TEST(Locales, SwitchReachesRunningThreads)
{
    // A worker that compared before the switch must use the new locale after it.
    std::mutex lock;
    std::condition_variable wake;
    int step = 0;
    int before = 0;
    int after = 0;
    std::thread worker([&] {
        before = BRKCompareUserLocale(u"\u00E4", u"z", false);
        std::unique_lock guard(lock);
        step = 1;
        wake.notify_all();
        wake.wait(guard, [&] { return step == 2; });
        after = BRKCompareUserLocale(u"\u00E4", u"z", false);
    });
    {
        std::unique_lock guard(lock);
        wake.wait(guard, [&] { return step == 1; });
    }
    {
        ScopedLocale swedish(QStringLiteral("sv_SE"));
        {
            std::lock_guard guard(lock);
            step = 2;
        }
        wake.notify_all();
        worker.join();
    }
    EXPECT_EQ(before, -1);
    EXPECT_EQ(after, 1);
}

TEST(Locales, UpperCasing)
{
    EXPECT_EQ(BRKUpperCase(u"Caption 1"), u"CAPTION 1");
    EXPECT_EQ(BRKUpperCase(u"stra\u00DFe"), u"STRASSE");
    EXPECT_EQ(BRKUpperCase(u"\u0451\u043B\u043A\u0430"), u"\u0401\u041B\u041A\u0410");
    EXPECT_EQ(BRKUpperCase(u"i"), u"I");
    EXPECT_EQ(BRKUpperCase(u""), u"");
    ScopedLocale turkish(QStringLiteral("tr_TR"));
    EXPECT_EQ(BRKUpperCase(u"i"), u"\u0130");
    EXPECT_EQ(NameHash(u"i", true), 0x130u); // names follow the locale's upper-casing too
}

TEST(Locales, LocaleDisplayNames)
{
    struct Case {
        quint32 Lcid;
        const char *Expected;
        bool Known;
    };
    const Case cases[] = {
        {1049, "Russian (Russia)", true},
        {1031, "German (Germany)", true},
        {1033, "English (United States)", true},
        {2057, "English (United Kingdom)", true},
        {7, "German", true},
        {0, "Unknown Language", false},
        {0x5407, "Unknown Language", false}, // a sublanguage ICU does not know
        {0xFFFF, "Unknown Language", false},
    };
    for (const Case &c : cases) {
        bool known = !c.Known;
        EXPECT_EQ(BRKLocaleDisplayName(c.Lcid, &known), QString::fromUtf8(c.Expected)) << c.Lcid;
        EXPECT_EQ(known, c.Known) << c.Lcid;
    }
    // Not in ICU's list of locales, but ICU maps the identifier both ways.
    bool known = false;
    EXPECT_TRUE(BRKLocaleDisplayName(1034, &known).startsWith(u"Spanish (Spain"));
    EXPECT_TRUE(known);
    EXPECT_EQ(BRKUnknownLocaleName(), u"Unknown Language");
}

TEST(Locales, LocaleDisplayNamesInTheWindowsLanguage)
{
    struct Case {
        quint32 Lcid;
        const char *DisplayLocale;
        const char *Expected;
    };
    const Case cases[] = {
        {1049, "de_DE", "Russisch (Russland)"}, {1031, "de", "Deutsch (Deutschland)"},
        {1031, "ru_RU", "немецкий (Германия)"}, {1031, "en_GB", "German (Germany)"},
        {1031, "C", "German (Germany)"},        {1031, "", "German (Germany)"},
        {0xFFFF, "de_DE", "Unknown Language"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BRKLocaleDisplayNameIn(c.Lcid, QString::fromUtf8(c.DisplayLocale)),
                  QString::fromUtf8(c.Expected))
            << c.Lcid << " in " << c.DisplayLocale;
    }
}

TEST(Locales, SystemLocaleList)
{
    const QList<TBRKLocaleInfo> &locales = BRKSystemLocales();
    ASSERT_GT(locales.size(), 100);
    QSet<quint32> seen;
    quint32 previous = 0;
    for (const TBRKLocaleInfo &info : locales) {
        EXPECT_NE(info.Lcid, 0u);
        EXPECT_GT(info.Lcid, previous) << "ascending, one entry per identifier";
        previous = info.Lcid;
        EXPECT_FALSE(info.DisplayName.isEmpty()) << info.Name.toStdString();
        seen.insert(info.Lcid);
    }
    EXPECT_EQ(seen.size(), locales.size());

    TBRKLocaleInfo german;
    ASSERT_TRUE(BRKFindLocale(1031, &german));
    EXPECT_EQ(german.Name, u"de_DE");
    EXPECT_EQ(german.DisplayName, u"German (Germany)");
    TBRKLocaleInfo russian;
    ASSERT_TRUE(BRKFindLocale(1049, &russian));
    EXPECT_EQ(russian.Name, u"ru_RU");
    EXPECT_FALSE(BRKFindLocale(0x5407));
}

// Random strings of plain ASCII (with case pairs, digits, punctuation and the
// white-space controls) must compare the same through the table and through
// the collator.
// The table is allowed for the root collation without listing its
// contractions when its version is one that was checked; on such a version
// listing them must still say that no contraction is made of plain ASCII.
TEST(Locales, CheckedRootVersionsHaveNoPlainAsciiContraction)
{
    bool avoidsAscii = false;
    if (BRKRootCollationIsCheckedForTesting(&avoidsAscii))
        EXPECT_TRUE(avoidsAscii);
    else
        GTEST_SKIP() << "this ICU's root collation is not one of the checked versions";
}

TEST(Locales, AsciiTableMatchesCollator)
{
    static const char16_t alphabet[] = u"aAbBzZ09 -_.,'\"!~\t\r\n@[]^`{|}eE";
    const qsizetype letters = std::size(alphabet) - 1;
    QRandomGenerator random(20240307);
    for (const char *name : {"en_US", "C", "de_DE", "da_DK", "tr_TR"}) {
        ScopedLocale locale(QString::fromLatin1(name));
        // The untailored collations must really take the table path, or this
        // test would compare the collator with itself.
        const QByteArray id(name);
        if (id == "en_US" || id == "C" || id == "de_DE") {
            EXPECT_TRUE(BRKAsciiCollationTableAvailable()) << name;
        }
        int differences = 0;
        for (int i = 0; i < 4000; ++i) {
            QString a;
            QString b;
            const int length = random.bounded(1, 6);
            for (int k = 0; k < length; ++k) {
                a.append(QChar(alphabet[random.bounded(letters)]));
                // Mostly near-equal pairs, where the lower levels decide.
                b.append(random.bounded(3) == 0 ? QChar(alphabet[random.bounded(letters)]) : a.back());
            }
            if (random.bounded(4) == 0)
                b.append(QChar(alphabet[random.bounded(letters)]));
            for (bool ignoreCase : {false, true}) {
                BRKSetAsciiCollationFastPathForTesting(true);
                const int fast = BRKCompareUserLocale(a, b, ignoreCase);
                BRKSetAsciiCollationFastPathForTesting(false);
                const int slow = BRKCompareUserLocale(a, b, ignoreCase);
                if (fast != slow && ++differences < 5)
                    ADD_FAILURE() << name << ": \"" << a.toStdString() << "\" / \"" << b.toStdString()
                                  << "\" " << (ignoreCase ? "ignoring case" : "with case") << ": table "
                                  << fast << ", collator " << slow;
            }
        }
        BRKSetAsciiCollationFastPathForTesting(true);
        EXPECT_EQ(differences, 0) << name;
    }
}

} // namespace
