// Open + save of Android string resources, refereed by Android's resource
// compiler: each fixture is compiled before and after a pass through the
// format, and the compiled resources (texts, spans, plural and array items,
// references) must be the same. The files whose own text a save keeps (line
// ends, indentation, comments, a DOCTYPE, ...) are also compiled after one
// string was edited: only that string differs, and it holds the new text.
// Skipped where aapt2 is not installed.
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
#include <ostream>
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

// A fixture: its folder under android/ and its name.
struct TFixture {
    const char *Folder;
    const char *File;
};

void PrintTo(const TFixture &fixture, std::ostream *out)
{
    *out << fixture.Folder << fixture.File;
}

QString FixturePath(const TFixture &fixture)
{
    return TestSupport::Fixture(QStringLiteral("android/") + QString::fromLatin1(fixture.Folder) +
                                QString::fromLatin1(fixture.File));
}

std::string FixtureName(const ::testing::TestParamInfo<TFixture> &param)
{
    std::string name;
    for (const char *c = param.param.File; *c && *c != '.'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class AndroidCompilerRoundTrip : public ::testing::TestWithParam<TFixture> {};

TEST_P(AndroidCompilerRoundTrip, SavedFileCompilesToTheSameResources)
{
    const QString aapt2 = QStandardPaths::findExecutable(QStringLiteral("aapt2"));
    if (aapt2.isEmpty())
        GTEST_SKIP() << "aapt2 is not installed";
    TestSupport::TempDir dir;
    const QString input = FixturePath(GetParam());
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
                         ::testing::Values(TFixture{"aapt2/", "quoting-whitespace-and-escapes.xml"},
                                           TFixture{"aapt2/", "inline-markup-and-placeholders.xml"},
                                           TFixture{"aapt2/", "cdata-and-escaped-markup.xml"},
                                           TFixture{"aapt2/", "plurals-arrays-notes-and-attributes.xml"},
                                           TFixture{"aapt2/", "references-and-at-texts.xml"},
                                           TFixture{"aapt2/values-ru/", "plural-categories-of-russian.xml"}),
                         FixtureName);

// Another app's files, each with a string "edit_me", which a save keeps as
// they were but for what the translator changed.
const TFixture kKeptText[] = {
    {"", "line-ends-lf.xml"},
    {"", "line-ends-crlf.xml"},
    {"", "no-final-newline.xml"},
    {"", "indent-two-spaces.xml"},
    {"", "indent-tabs.xml"},
    {"", "blank-lines-between-resources.xml"},
    {"", "adjacent-comments.xml"},
    {"", "licence-header.xml"},
    {"", "doctype-with-entities.xml"},
    {"", "cdata.xml"},
    {"", "attributes-in-odd-order.xml"},
    {"", "plurals-and-arrays-with-empty-items.xml"},
};

INSTANTIATE_TEST_SUITE_P(KeptText, AndroidCompilerRoundTrip, ::testing::ValuesIn(kKeptText), FixtureName);

class AndroidCompilerEdit : public ::testing::TestWithParam<TFixture> {};

// An edit writes its string anew in the file's style: what the compiler
// makes of the file is what it made before but for that string, which
// holds the new text (an apostrophe, quotes and an ampersand among it).
TEST_P(AndroidCompilerEdit, AnEditedStringCompilesAndNothingElseChanges)
{
    const QString aapt2 = QStandardPaths::findExecutable(QStringLiteral("aapt2"));
    if (aapt2.isEmpty())
        GTEST_SKIP() << "aapt2 is not installed";
    TestSupport::TempDir dir;
    const QString input = FixturePath(GetParam());
    const TCompiled before = Compile(aapt2, input, dir.File(QStringLiteral("before")));
    ASSERT_TRUE(before.Ok) << before.Errors.toStdString();

    TBRKIniFile doc;
    Android()->Import(doc, input);
    ASSERT_TRUE(doc.ExistsKey(u"General", u"edit_me"));
    doc.WriteString(u"General", u"edit_me", QStringLiteral("Neu: it's \"so\" & more"));
    const QString saved = dir.File(QStringLiteral("saved.xml"));
    Android()->Export(doc, saved);
    const TCompiled after = Compile(aapt2, saved, dir.File(QStringLiteral("after")));
    ASSERT_TRUE(after.Ok) << after.Errors.toStdString() << TestSupport::ReadBytes(saved).toStdString();

    const auto isEdited = [](const std::string &resource) {
        return resource.rfind("string/edit_me\n", 0) == 0;
    };
    std::vector<std::string> othersBefore;
    std::vector<std::string> othersAfter;
    std::string edited;
    for (const std::string &resource : before.Resources)
        if (!isEdited(resource))
            othersBefore.push_back(resource);
    for (const std::string &resource : after.Resources) {
        if (isEdited(resource))
            edited = resource;
        else
            othersAfter.push_back(resource);
    }
    EXPECT_EQ(othersAfter, othersBefore) << TestSupport::ReadBytes(saved).toStdString();
    EXPECT_NE(edited.find("\"Neu: it's \"so\" & more\""), std::string::npos)
        << edited << TestSupport::ReadBytes(saved).toStdString();
}

INSTANTIATE_TEST_SUITE_P(KeptText, AndroidCompilerEdit, ::testing::ValuesIn(kKeptText), FixtureName);

} // namespace
