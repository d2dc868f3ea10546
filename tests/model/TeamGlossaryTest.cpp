// The team's glossary on a PostgreSQL server: editors adding the same terms
// at once, its tables beside the memory's, a server that goes away.
#include "uLangEditorCore.Glossary.h"

#include "PgCluster.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.Postgres.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <latch>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace {

class TeamGlossary : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString whyNot;
        Cluster = TestSupport::TPgCluster::Shared(&whyNot);
        if (!Cluster)
            GTEST_SKIP() << "no PostgreSQL server to test with: " << whyNot.toStdString();
        Location = Cluster->NewDatabase(&whyNot);
        ASSERT_FALSE(Location.isEmpty()) << whyNot.toStdString();
    }

    // A statement on the database as its owner would run it by hand; the
    // first value of its first row.
    QVariant Sql(const QString &statement)
    {
        const TMemoryServerAddress address = ParseMemoryServerAddress(Location);
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("by-hand"));
            db.setHostName(address.Host);
            db.setUserName(address.User);
            db.setDatabaseName(address.Database);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
            if (query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("by-hand"));
        return value;
    }

    TestSupport::TPgCluster *Cluster = nullptr;
    QString Location;
};

TGlossaryTerm Term(int number)
{
    return {QStringLiteral("en"),
            QStringLiteral("de"),
            QStringLiteral("term %1").arg(number),
            QStringLiteral("Begriff %1").arg(number),
            QString(),
            QString()};
}

} // namespace

// Four editors import the same terms at once, each in an order of its own
// (as four translators import one team file): every term is there once, and
// exactly one of the editors was told it added it.
TEST_F(TeamGlossary, EditorsAddingTheSameTermsAtOnceLeaveEachTermOnce)
{
    constexpr int kEditors = 4;
    constexpr int kTerms = 300;
    {
        TLangEditorGlossary made(Location);
        ASSERT_TRUE(made.IsOpen()) << made.Error().toStdString();
    }
    std::latch start(kEditors);
    TGlossaryCounts counts[kEditors];
    QString errors[kEditors];
    std::vector<std::thread> editors;
    for (int e = 0; e < kEditors; ++e)
        editors.emplace_back([&, e] {
            std::vector<TGlossaryTerm> terms;
            for (int t = 0; t < kTerms; ++t)
                terms.push_back(Term(t));
            std::shuffle(terms.begin(), terms.end(), std::mt19937(unsigned(e)));
            TLangEditorGlossary glossary(Location);
            start.arrive_and_wait();
            // In batches, so that the editors' transactions interleave.
            for (size_t first = 0; first < terms.size(); first += 50) {
                TGlossaryCounts batch;
                if (!glossary.AddTerms(
                        {terms.begin() + qsizetype(first), terms.begin() + qsizetype(first + 50)}, &batch)) {
                    errors[e] = glossary.Error();
                    return;
                }
                counts[e].Added += batch.Added;
                counts[e].Unchanged += batch.Unchanged;
                counts[e].Updated += batch.Updated;
            }
        });
    for (std::thread &editor : editors)
        editor.join();
    qsizetype added = 0;
    qsizetype unchanged = 0;
    for (int e = 0; e < kEditors; ++e) {
        EXPECT_TRUE(errors[e].isEmpty()) << errors[e].toStdString();
        EXPECT_EQ(counts[e].Updated, 0) << e;
        added += counts[e].Added;
        unchanged += counts[e].Unchanged;
    }
    EXPECT_EQ(added, kTerms);
    EXPECT_EQ(unchanged, (kEditors - 1) * kTerms);
    TLangEditorGlossary glossary(Location);
    std::vector<TGlossaryTerm> all;
    ASSERT_TRUE(glossary.ForEachTerm([&](const TGlossaryTerm &term) { all.push_back(term); }));
    EXPECT_EQ(all.size(), size_t(kTerms));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM oblu_glossary_terms")).toInt(), kTerms);
}

// The glossary's tables are its own: a memory made on the database does not
// make them, a reading command makes nothing, and a layout of a later
// version is left as it is.
TEST_F(TeamGlossary, ItsTablesAreMadeApartFromTheMemorysAndALaterLayoutIsLeftAlone)
{
    {
        TLangEditorMemory memory(Location);
        ASSERT_TRUE(memory.IsOpen()) << memory.Error().toStdString();
    }
    {
        TLangEditorGlossary reading(Location, TLangEditorMemoryCreation::ExistingOnly);
        EXPECT_FALSE(reading.IsOpen());
        EXPECT_TRUE(reading.IsMissing());
        EXPECT_TRUE(reading.Error().contains(u"holds no glossary yet")) << reading.Error().toStdString();
    }
    EXPECT_FALSE(Sql(QStringLiteral("SELECT to_regclass('oblu_glossary_terms') IS NOT NULL")).toBool());
    {
        TLangEditorGlossary first(Location);
        ASSERT_TRUE(first.IsOpen()) << first.Error().toStdString();
        ASSERT_TRUE(first.AddTerms({Term(1)}));
    }
    {
        TLangEditorGlossary again(Location, TLangEditorMemoryCreation::ExistingOnly);
        ASSERT_TRUE(again.IsOpen()) << again.Error().toStdString();
        qsizetype terms = 0;
        EXPECT_TRUE(again.ForEachTerm([&](const TGlossaryTerm &) { ++terms; }));
        EXPECT_EQ(terms, 1) << "opening again makes nothing anew";
    }
    EXPECT_EQ(Sql(QStringLiteral("SELECT MAX(version) FROM oblu_glossary_schema")).toInt(), 1);
    Sql(QStringLiteral("INSERT INTO oblu_glossary_schema (version) VALUES (99)"));
    TLangEditorGlossary later(Location);
    EXPECT_FALSE(later.IsOpen());
    EXPECT_FALSE(later.IsMissing());
    EXPECT_TRUE(later.Error().contains(u"later version")) << later.Error().toStdString();
    EXPECT_FALSE(later.AddTerms({Term(2)}));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM oblu_glossary_terms")).toInt(), 1);
}

// A server that is not there: the glossary says so (it is no empty
// glossary), and answers once the server is up again.
TEST_F(TeamGlossary, AGlossaryWhoseServerIsDownSaysSoAndConnectsOnceItIsUp)
{
    {
        TLangEditorGlossary made(Location);
        ASSERT_TRUE(made.AddTerms({Term(1)})) << made.Error().toStdString();
    }
    TLangEditorGlossary glossary(Location);
    ASSERT_TRUE(glossary.IsOpen());
    ASSERT_TRUE(Cluster->Kill());
    qsizetype terms = 0;
    EXPECT_FALSE(glossary.ForEachTerm([&](const TGlossaryTerm &) { ++terms; }));
    EXPECT_TRUE(glossary.Error().contains(u"cannot be reached")) << glossary.Error().toStdString();
    QString checkError;
    EXPECT_FALSE(UseGlossaryForChecks(Location, &checkError));
    EXPECT_TRUE(checkError.contains(u"cannot be reached")) << checkError.toStdString();
    ASSERT_TRUE(Cluster->Start());
    EXPECT_TRUE(glossary.AddTerms({Term(2)})) << glossary.Error().toStdString();
    EXPECT_TRUE(glossary.ForEachTerm([&](const TGlossaryTerm &) { ++terms; }));
    EXPECT_EQ(terms, 2);
    EXPECT_TRUE(glossary.Error().isEmpty());
}
