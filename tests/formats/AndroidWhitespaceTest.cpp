// White space at the ends of Android strings, read as Android's resource
// compiler reads it: the raw text of a string without style is trimmed before
// escapes and quotes mean anything, so an escaped space at the end goes and a
// quote that is never closed keeps no spaces before the end. The table holds
// what aapt2 shows for each text; where aapt2 is installed it is asked again,
// for the table and for the editor's own save of every value.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"

#include "TestSupport.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

namespace {

const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

struct TWhitespaceCase {
    const char *Name;  // the resource name
    const char *Xml;   // the element's content as written in the file
    const char *Shown; // what aapt2 compiles it to
};

std::ostream &operator<<(std::ostream &out, const TWhitespaceCase &c)
{
    return out << c.Name << ": " << c.Xml;
}

// aapt2's answers (aapt2 compile, then dump apc).
const TWhitespaceCase kCases[] = {
    {"escaped_space_at_end", R"(abc\ )", "abc"},
    {"escaped_space_then_spaces", R"(abc\   )", "abc"},
    {"two_escaped_spaces_at_end", R"(abc\ \ )", "abc "},
    {"space_then_escaped_space", R"(abc \ )", "abc "},
    {"escaped_space_then_line_break", "abc \\\n", "abc "},
    {"escaped_space_at_start", R"(\ abc)", " abc"},
    {"spaces_then_escaped_space_at_start", R"(  \ abc)", " abc"},
    {"unicode_space_at_start", R"(\u0020abc)", " abc"},
    {"character_reference_space_at_end", "abc&#32;", "abc"},
    {"unclosed_quote_at_start", R"("abc  )", "abc"},
    {"unclosed_quote_after_text", R"(x "abc  )", "x abc"},
    {"unclosed_quote_keeps_inner_spaces", R"("abc  def)", "abc  def"},
    {"spaces_after_unclosed_quote", R"(abc "  )", "abc "},
    {"closed_quote_then_spaces", R"("  abc  "  )", "  abc  "},
    {"spaces_inside_and_outside_quotes", R"(  "  abc  " x )", "  abc   x"},
    {"escaped_space_inside_quotes", R"("abc\ "  )", "abc "},
    {"empty_quotes_then_spaces", R"(""  abc)", " abc"},
    {"spaces_then_empty_quotes", R"(abc  "")", "abc "},
    {"escaped_tab_at_end", R"(abc\t)", "abc\t"},
    {"escaped_tab_then_spaces", R"(abc\t  )", "abc\t"},
    {"tabs_around", "\tabc\t", "abc"},
    {"line_break_and_indent_at_end", "abc\n   ", "abc"},
    {"escaped_line_break_then_line_break", "abc\\n\n  ", "abc\n"},
    {"space_escaped_line_break_space", R"(abc \n )", "abc \n"},
    {"inner_spaces_collapse", "a  \t b", "a b"},
    {"comment_does_not_split_the_text", R"(abc<!-- note --> \ )", "abc "},
    {"style_keeps_spaces_at_end", R"(<b>x</b> \ )", "x  "},
    {"placeholder_then_escaped_space", R"(<xliff:g id="n">%d</xliff:g> \ )", "%d "},
    {"placeholder_between_trimmed_runs", R"( <xliff:g id="n">%d</xliff:g> left\ )", "%d left"},
};

QByteArray FileOf(const QList<TWhitespaceCase> &cases)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<resources xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
    for (const TWhitespaceCase &c : cases)
        xml += QByteArray("<string name=\"") + c.Name + "\">" + c.Xml + "</string>\n";
    return xml + "</resources>\n";
}

QString ValueOf(const TWhitespaceCase &c)
{
    TBRKIniFile doc;
    TBRKMemoryStream stream(FileOf({c}));
    Android()->Import(doc, stream, nullptr);
    return doc.ReadString(QStringLiteral("General"), QString::fromLatin1(c.Name),
                          QStringLiteral("<missing>"));
}

class AndroidWhitespace : public ::testing::TestWithParam<TWhitespaceCase> {};

TEST_P(AndroidWhitespace, ReadsWhatTheCompilerShows)
{
    const TWhitespaceCase &c = GetParam();
    const QString value = ValueOf(c);
    EXPECT_EQ(AndroidResources::ShownText(value).toStdString(), std::string(c.Shown))
        << "value: " << value.toStdString();
}

TEST_P(AndroidWhitespace, SavedValueReadsBackTheSame)
{
    // Written anew (a document made in the editor), the value must survive
    // the trim of the next read: spaces at the ends go into quotes.
    const TWhitespaceCase &c = GetParam();
    const QString value = ValueOf(c);
    TBRKIniFile doc;
    doc.WriteString(QStringLiteral("General"), QString::fromLatin1(c.Name), value);
    TBRKMemoryStream saved;
    Android()->Export(doc, saved);
    TBRKIniFile again;
    TBRKMemoryStream reread(saved.Bytes());
    Android()->Import(again, reread, nullptr);
    EXPECT_EQ(again.ReadString(QStringLiteral("General"), QString::fromLatin1(c.Name), {}).toStdString(),
              value.toStdString())
        << saved.Bytes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, AndroidWhitespace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TWhitespaceCase> &param) {
                             return std::string(param.param.Name);
                         });

// The texts aapt2 compiles a values file to, by resource name. The dump ends
// each value with its source; a value holding a line break goes on over the
// next lines, indented like the first.
QMap<QString, QString> CompiledTexts(const QString &aapt2, const QByteArray &xml, const QString &workDir,
                                     QString &errors)
{
    QMap<QString, QString> texts;
    QDir().mkpath(workDir + QStringLiteral("/res/values"));
    const QString source = workDir + QStringLiteral("/res/values/strings.xml");
    TestSupport::WriteBytes(source, xml);
    QProcess compile;
    compile.start(aapt2, {QStringLiteral("compile"), source, QStringLiteral("-o"), workDir});
    compile.waitForFinished(60000);
    errors = QString::fromUtf8(compile.readAllStandardError());
    if (compile.exitStatus() != QProcess::NormalExit || compile.exitCode() != 0)
        return texts;
    QProcess dump;
    dump.start(aapt2, {QStringLiteral("dump"), QStringLiteral("apc"),
                       workDir + QStringLiteral("/values_strings.arsc.flat")});
    dump.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (!trimmed.startsWith(QStringLiteral("resource ")) || !trimmed.contains(QStringLiteral("string/")))
            continue;
        const QString name = trimmed.section(QStringLiteral("string/"), 1);
        if (++i >= lines.size())
            break;
        const QString first = lines[i];
        qsizetype indent = 0;
        while (indent < first.size() && first[indent] == u' ')
            ++indent;
        // «() "text" src=...», «() (styled string) "text" b:0,0 src=...»
        QString value = first.mid(first.indexOf(u'"') + 1);
        while (!value.contains(QStringLiteral(" src=")) && i + 1 < lines.size())
            value += u'\n' + lines[++i].mid(indent);
        value.truncate(value.lastIndexOf(QStringLiteral(" src=")));
        value.truncate(value.lastIndexOf(u'"'));
        texts.insert(name, value);
    }
    return texts;
}

TEST(AndroidWhitespaceReferee, CompilerAgreesWithTheTableAndTheSave)
{
    const QString aapt2 = QStandardPaths::findExecutable(QStringLiteral("aapt2"));
    if (aapt2.isEmpty())
        GTEST_SKIP() << "aapt2 is not installed";
    TestSupport::TempDir dir;
    const QList<TWhitespaceCase> cases(std::begin(kCases), std::end(kCases));
    QString errors;
    const QMap<QString, QString> table =
        CompiledTexts(aapt2, FileOf(cases), dir.File(QStringLiteral("table")), errors);
    ASSERT_FALSE(table.isEmpty()) << errors.toStdString();

    // The editor's values written anew, as a document made in the editor.
    TBRKIniFile doc;
    for (const TWhitespaceCase &c : cases)
        doc.WriteString(QStringLiteral("General"), QString::fromLatin1(c.Name), ValueOf(c));
    TBRKMemoryStream saved;
    Android()->Export(doc, saved);
    const QMap<QString, QString> save =
        CompiledTexts(aapt2, saved.Bytes(), dir.File(QStringLiteral("save")), errors);
    ASSERT_FALSE(save.isEmpty()) << errors.toStdString() << saved.Bytes().toStdString();

    for (const TWhitespaceCase &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(table.value(name, QStringLiteral("<missing>")).toStdString(), std::string(c.Shown)) << c;
        EXPECT_EQ(save.value(name, QStringLiteral("<missing>")).toStdString(), std::string(c.Shown)) << c;
    }
}

} // namespace
