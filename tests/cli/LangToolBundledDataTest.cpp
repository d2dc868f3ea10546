// The tool on the templates that come with the program: the template a new
// translation of them is checked against, and the samples passing their own
// checks.
#include "LangToolTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString SourceData()
{
    return QStringLiteral(OBLU_SOURCE_DIR "/Data");
}

// The first `keys` entries of a bundled .lng template (UTF-16 LE with its
// mark, CR LF), section headers kept, as a new translation holds them.
QByteArray FirstEntriesOf(const QString &templateName, int keys)
{
    const QByteArray bytes = TestSupport::ReadBytes(SourceData() + u'/' + templateName);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QStringList kept;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.contains(u'=') && keys-- == 0)
            break;
        kept << line;
    }
    return QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(kept.join(QStringLiteral("\r\n")));
}

} // namespace

// A translation holding the first entries of the product's large template
// shares none with a small plug-in template, which the fit score alone would
// still prefer (it counts every template entry the file lacks).
TEST(LangToolBundledData, ANewTranslationIsCheckedAgainstTheTemplateItSharesTheMostWith)
{
    TestSupport::TempDir dir;
    TestSupport::WriteBytes(dir.File(QStringLiteral("French.lng")),
                            FirstEntriesOf(QStringLiteral("OBLU-English.lng"), 15));

    const TToolRun check = RunTool({QStringLiteral("check"), QStringLiteral("French.lng"),
                                    QStringLiteral("--data"), SourceData(), QStringLiteral("--json")},
                                   dir.Path());
    EXPECT_EQ(check.ExitCode, 1) << check.Err.toStdString();
    const QJsonObject file = QJsonDocument::fromJson(check.OutBytes)["files"][0].toObject();
    EXPECT_EQ(file["template"].toString(), QStringLiteral("OBLU-English.lng"));
    EXPECT_TRUE(check.Err.contains(QStringLiteral("the best is OBLU-English.lng")))
        << check.Err.toStdString();

    const TToolRun templates = RunTool(
        {QStringLiteral("templates"), QStringLiteral("French.lng"), QStringLiteral("--data"), SourceData()},
        dir.Path());
    EXPECT_EQ(templates.ExitCode, 1);
    EXPECT_TRUE(templates.Out.startsWith(QStringLiteral("OBLU-English.lng\t")))
        << templates.Out.toStdString();
}

// What the program ships passes its own checks: each template checked
// against itself, and the German translation against its English template
// (warnings, such as empty template texts, do not fail a check).
TEST(LangToolBundledData, TheSamplesPassTheirOwnChecks)
{
    const QStringList templates =
        QDir(SourceData()).entryList({QStringLiteral("*.lng"), QStringLiteral("*.xml")});
    ASSERT_FALSE(templates.isEmpty());
    QList<QStringList> runs;
    for (const QString &name : templates)
        runs.append({name, QStringLiteral("--template"), name});
    runs.append({QStringLiteral("OBLU-German.lng"), QStringLiteral("--template"),
                 QStringLiteral("OBLU-English.lng")});
    for (const QStringList &arguments : runs) {
        const TToolRun run = RunTool(QStringList{QStringLiteral("check")} + arguments, SourceData());
        EXPECT_EQ(run.ExitCode, 0) << arguments.join(u' ').toStdString() << "\n"
                                   << run.Out.toStdString() << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral(" 0 errors"))) << run.Out.toStdString();
    }
}
