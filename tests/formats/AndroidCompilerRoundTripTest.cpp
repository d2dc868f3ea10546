// Open + save of Android string resources, refereed by Android's resource
// compiler: each fixture is compiled before and after a pass through the
// format, and the compiled resources (texts, spans, plural and array items,
// references) must be the same. Skipped where aapt2 is not installed.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.FileFormats.INI.h"

#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

struct TCompiled {
    bool Ok = false;
    QString Errors;
    std::vector<std::string> Resources; // one text per resource, sorted
};

// The compiled resources of one strings.xml as the compiler dumps them, each
// resource with its values, without the source line (which moves).
TCompiled Compile(const QString &aapt2, const QString &xmlFile, const QString &workDir)
{
    TCompiled compiled;
    QDir(workDir).removeRecursively();
    QDir().mkpath(workDir + QStringLiteral("/res/values"));
    const QString source = workDir + QStringLiteral("/res/values/strings.xml");
    QFile::copy(xmlFile, source);
    QProcess compile;
    compile.start(aapt2, {QStringLiteral("compile"), source, QStringLiteral("-o"), workDir});
    compile.waitForFinished(60000);
    compiled.Errors = QString::fromUtf8(compile.readAllStandardError());
    if (compile.exitStatus() != QProcess::NormalExit || compile.exitCode() != 0)
        return compiled;
    QProcess dump;
    dump.start(aapt2, {QStringLiteral("dump"), QStringLiteral("apc"),
                       workDir + QStringLiteral("/values_strings.arsc.flat")});
    dump.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n');
    QString current;
    for (QString line : lines) {
        line.remove(QRegularExpression(QStringLiteral(" src=\\S*")));
        // The one deliberate change: three full stops become the ellipsis.
        line.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
        if (line.trimmed().startsWith(QStringLiteral("resource "))) {
            if (!current.isEmpty())
                compiled.Resources.push_back(current.toStdString());
            current = line.trimmed().section(u' ', 2) + u'\n';
        } else if (!current.isEmpty() && !line.trimmed().startsWith(QStringLiteral("type "))) {
            current += line + u'\n';
        }
    }
    if (!current.isEmpty())
        compiled.Resources.push_back(current.toStdString());
    std::sort(compiled.Resources.begin(), compiled.Resources.end());
    compiled.Ok = true;
    return compiled;
}

class AndroidCompilerRoundTrip : public ::testing::TestWithParam<const char *> {};

TEST_P(AndroidCompilerRoundTrip, SavedFileCompilesToTheSameResources)
{
    const QString aapt2 = QStandardPaths::findExecutable(QStringLiteral("aapt2"));
    if (aapt2.isEmpty())
        GTEST_SKIP() << "aapt2 is not installed";
    TestSupport::TempDir dir;
    const QString input =
        TestSupport::Fixture(QStringLiteral("android/aapt2/") + QString::fromLatin1(GetParam()));
    const TCompiled before = Compile(aapt2, input, dir.File(QStringLiteral("before")));
    ASSERT_TRUE(before.Ok) << before.Errors.toStdString();

    TBRKIniFile doc;
    TAndroidImportResult result;
    Android()->Import(doc, input, &result);
    EXPECT_FALSE(result.XmlError);
    EXPECT_TRUE(result.Losses.isEmpty()) << result.Losses.join(u'\n').toStdString();
    const QString saved = dir.File(QStringLiteral("saved.xml"));
    Android()->Export(doc, saved);

    const TCompiled after = Compile(aapt2, saved, dir.File(QStringLiteral("after")));
    ASSERT_TRUE(after.Ok) << after.Errors.toStdString() << TestSupport::ReadBytes(saved).toStdString();
    EXPECT_EQ(after.Resources, before.Resources) << TestSupport::ReadBytes(saved).toStdString();

    // Opened and saved again, the file stays as it is (once the three full
    // stops have become the ellipsis, which is then written as it is).
    QString previous = saved;
    QByteArray previousBytes;
    for (int pass = 0; pass < 2; ++pass) {
        TBRKIniFile again;
        Android()->Import(again, previous);
        previous = dir.File(QStringLiteral("again%1.xml").arg(pass));
        Android()->Export(again, previous);
        if (pass == 1) {
            EXPECT_EQ(TestSupport::ReadBytes(previous).toStdString(), previousBytes.toStdString());
        }
        previousBytes = TestSupport::ReadBytes(previous);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AndroidCompilerRoundTrip,
                         ::testing::Values("quoting-whitespace-and-escapes.xml",
                                           "inline-markup-and-placeholders.xml",
                                           "cdata-and-escaped-markup.xml",
                                           "plurals-arrays-notes-and-attributes.xml",
                                           "references-and-at-texts.xml",
                                           "values-ru/plural-categories-of-russian.xml"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             std::string name;
                             for (const char *c = param.param; *c && *c != '.'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
