// The walk along the migration table: which steps run for a file's build, a
// product and a template's build, and what the document is stamped with.

#include "ConverterTestUtils.h"
#include "uLangEditorConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// HasStep records only whether a row carries a step. Which function that is stays open here and
// shows in the walk tests through the probes. A row without a step still leads a file from From to
// To.
struct TExpectedRow {
    const char *Product;
    int From;
    int To;
    bool HasStep;
};

// The table as the products' builds define it, in its order.
const TExpectedRow kExpectedTable[] = {
    {"OBLU", 3519, 3550, true},      {"OBLU", 3550, 3600, true},         {"OBLU", 3600, 3601, true},
    {"OBLU", 3601, 4000, true},      {"OBLU", 4000, 4002, true},         {"OBLU", 4002, 4010, true},
    {"OBLU", 4010, 4011, true},      {"OBLU", 4011, 4113, true},         {"OBLU", 4113, 4500, true},
    {"OBLU", 4500, 4510, true},      {"OBLU", 4510, 4600, false},        {"OBLU", 4600, 4700, true},
    {"OBLU", 4700, 5000, true},      {"OBLU", 5000, 5020, false},        {"OBLU", 5020, 5030, false},
    {"OBLU", 5030, 5100, false},     {"OBLU", 5100, 5110, false},        {"OBLU", 5110, 5120, false},
    {"OBLU", 5120, 5130, false},     {"OBLU", 5130, 5300, false},        {"OBLU", 5300, 5400, false},
    {"OBLU", 5400, 6000, true},      {"LookDesigner", 3600, 4000, true}, {"LookDesigner", 3601, 4000, true},
    {"Plugin-Nimbo", 0, 6000, true}, {"Plugin-Episodia", 0, 6000, true}, {"Plugin-Playtrail", 0, 6000, true},
};

// Position matters as much as content, because the probes and the walk cases name rows by their
// one-based place in this table. A row put in the middle shifts each number after it, so
// kExpectedTable, Probes() and kWalkCases have to change together.
TEST(ConverterTable, HoldsTheRowsInOrder)
{
    const QList<TConverterInfo> &table = TOBLULangEditorConverter::Table();
    // A wrong size ends the test here. The loop below runs to the size of the real table while
    // indexing kExpectedTable, so a longer table would read past the end of the array.
    ASSERT_EQ(table.size(), std::size(kExpectedTable));
    for (qsizetype i = 0; i < table.size(); ++i) {
        // Counts from one, so that a failure names the row by the same number the probes use.
        SCOPED_TRACE(i + 1);
        const TExpectedRow &expected = kExpectedTable[i];
        EXPECT_EQ(table[i].Product, QString::fromLatin1(expected.Product));
        EXPECT_EQ(table[i].FromVersionId, expected.From);
        EXPECT_EQ(table[i].ToVersionId, expected.To);
        EXPECT_EQ(table[i].Step != nullptr, expected.HasStep);
        // Each row has to lead to a higher build, so that following rows moves a file forward and
        // cannot bring it back to a build it has left.
        EXPECT_GT(table[i].ToVersionId, table[i].FromVersionId);
    }
    // Both LookDesigner builds take one and the same step.
    EXPECT_EQ(table[22].Step, table[23].Step);
    // The same table object every time.
    EXPECT_EQ(&table, &TOBLULangEditorConverter::Table());
}

// A document that holds, for every step, one thing that only that step
// changes; the probes below tell afterwards which steps ran. Row 23 stands for
// the LookDesigner step of rows 23 and 24.
const char16_t kProbeSections[] = u"[BMForm]\nx=1\n"
                                  u"[MSG]\n21=a\n135=b\n124=c\n"
                                  u"[ATEForm]\nA7=Save all\n"
                                  u"[Templates]\nt=1\n"
                                  u"[OBLUMLPreimageDialog.FilterControl]\nf=1\n"
                                  u"[OptionsFrameMLMain]\nCB5=1\n"
                                  u"[OptionsFrameNet]\nL1=1\n"
                                  u"[InfoBar]\ni=1\n"
                                  u"[Scheduler]\ns=1\n"
                                  u"[ATEOnlineSearchForm]\nbtnSave=1\n"
                                  u"[OBLUFontPropertyEditor]\np=1\n"
                                  u"[Nimbo.frmMain]\nn=1\n"
                                  u"[Episodia.Settings]\ne=1\n"
                                  u"[Playtrail.Auth]\na=1\n";

// Row is the one-based table position. Ran looks at the document after the conversion and answers
// whether the trace of that row's step is there.
struct TProbe {
    int Row;
    std::function<bool(TBRKIniFile &)> Ran;
};

// Absence tells something only because kProbeSections holds the section at the start. A name
// misspelt in a probe would read as gone and report the step as run in each case.
bool Gone(TBRKIniFile &doc, const char *section)
{
    return !doc.ExistsSection(QString::fromLatin1(section));
}

// The form for steps that share a section: rows 2, 8 and 9 all touch "MSG" and are told apart by
// the keys 21, 135 and 124.
bool Gone(TBRKIniFile &doc, const char *section, const char *key)
{
    return !doc.ExistsKey(QString::fromLatin1(section), QString::fromLatin1(key));
}

// Listed by rising row number, which is also the order in which the test collects the rows. Row 11
// and rows 14 to 21 have no probe because they have no step. Row 10 is the one read the other way
// round: the probe text has no key A0 in "ATEForm", so its appearance shows that the step ran.
const std::vector<TProbe> &Probes()
{
    static const std::vector<TProbe> probes = {
        {1, [](TBRKIniFile &d) { return Gone(d, "BMForm"); }},
        {2, [](TBRKIniFile &d) { return Gone(d, "MSG", "21"); }},
        {3, [](TBRKIniFile &d) { return Gone(d, "ATEForm", "A7"); }},
        {4, [](TBRKIniFile &d) { return Gone(d, "Templates"); }},
        {5, [](TBRKIniFile &d) { return Gone(d, "OBLUMLPreimageDialog.FilterControl"); }},
        {6, [](TBRKIniFile &d) { return Gone(d, "OptionsFrameMLMain", "CB5"); }},
        {7, [](TBRKIniFile &d) { return Gone(d, "OptionsFrameNet", "L1"); }},
        {8, [](TBRKIniFile &d) { return Gone(d, "MSG", "135"); }},
        {9, [](TBRKIniFile &d) { return Gone(d, "MSG", "124"); }},
        {10, [](TBRKIniFile &d) { return !Gone(d, "ATEForm", "A0"); }},
        {12, [](TBRKIniFile &d) { return Gone(d, "InfoBar"); }},
        {13, [](TBRKIniFile &d) { return Gone(d, "Scheduler"); }},
        {22, [](TBRKIniFile &d) { return Gone(d, "ATEOnlineSearchForm", "btnSave"); }},
        {23, [](TBRKIniFile &d) { return Gone(d, "OBLUFontPropertyEditor"); }},
        {25, [](TBRKIniFile &d) { return Gone(d, "Nimbo.frmMain"); }},
        {26, [](TBRKIniFile &d) { return Gone(d, "Episodia.Settings"); }},
        {27, [](TBRKIniFile &d) { return Gone(d, "Playtrail.Auth"); }},
    };
    return probes;
}

// Target is the build of the template, and zero stands for a template without one. Name becomes
// part of the gtest name, so it may hold only letters and digits and must be unique among the
// cases.
struct TWalkCase {
    const char *Name;
    const char *FileSection; // the lines of "File"; nullptr = no "File" section at all
    const char *Product;
    int Target;
    // Must be in rising order, as the probes are. The comparison therefore shows which steps ran,
    // not in which sequence they did.
    std::vector<int> StepsRun; // rows whose step ran (see the probes)
    const char *FinalVersionText;
    bool Modified;
};

// A row is taken when its product matches, it starts at the file's present build and it does not
// end beyond the target. From 3519 to 4000 the walk goes 3550, 3600, 3601, 4000 and stops, since
// row 5 would end at 4002. With target 3549 even row 1 is too far. A file without a build counts
// as 0, where the plugin rows start but no OBLU row does. Whatever the walk did, the document ends
// up stamped with the target, even when that is lower than before.
const TWalkCase kWalkCases[] = {
    {"OBLU3519To6000RunsEveryOBLUStep",
     "VersionId=3519",
     "OBLU",
     6000,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 22},
     "6000",
     true},
    {"OBLU3519To4000StopsBeforeOvershooting", "VersionId=3519", "OBLU", 4000, {1, 2, 3, 4}, "4000", true},
    {"OBLU4011To4500", "VersionId=4011", "OBLU", 4500, {8, 9}, "4500", true},
    {"OBLU3519ToBelowFirstRowOnlyRestamps", "VersionId=3519", "OBLU", 3549, {}, "3549", true},
    {"OBLUWithoutVersionIdOnlyRestamps", "Name=Deutsch", "OBLU", 6000, {}, "6000", true},
    {"OBLUWithoutFileSectionOnlyRestamps", nullptr, "OBLU", 6000, {}, "6000", true},
    {"NimboWithoutVersionIdRunsItsStep", "Name=Deutsch", "Plugin-Nimbo", 6000, {25}, "6000", true},
    {"NimboWithoutFileSectionRunsItsStep", nullptr, "Plugin-Nimbo", 6000, {25}, "6000", true},
    {"NimboAgainstOlderTemplateOnlyRestamps", "Name=Deutsch", "Plugin-Nimbo", 5400, {}, "5400", true},
    {"NimboWithNonNumericVersionIdCountsAsZero", "VersionId=abc", "Plugin-Nimbo", 6000, {25}, "6000", true},
    {"EpisodiaWithoutVersionId", "Name=Deutsch", "Plugin-Episodia", 6000, {26}, "6000", true},
    {"PlaytrailWithoutVersionId", "Name=Deutsch", "Plugin-Playtrail", 6000, {27}, "6000", true},
    {"LookDesigner3600", "VersionId=3600", "LookDesigner", 4000, {23}, "4000", true},
    {"LookDesigner3601", "VersionId=3601", "LookDesigner", 4000, {23}, "4000", true},
    {"LookDesignerDoesNotTakeOBLURows", "VersionId=3519", "LookDesigner", 6000, {}, "6000", true},
    {"ProductMatchedIgnoringCase",
     "VersionId=3519",
     "oblu",
     6000,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 22},
     "6000",
     true},
    {"EmptyProductOnlyRestamps", "VersionId=3519", "", 6000, {}, "6000", true},
    {"NewerFileIsStampedDown", "VersionId=6000", "OBLU", 5400, {}, "5400", true},
    {"TemplateWithoutVersionIdStampsZero", "VersionId=5400", "OBLU", 0, {}, "0", true},
    {"AlreadyAtTargetIsNotTouched", "VersionId=6000", "OBLU", 6000, {}, "6000", false},
    {"OBLU5400AgainstTemplate5400IsNotTouched", "VersionId=5400", "OBLU", 5400, {}, "5400", false},
    {"OBLU5400To6000", "VersionId=5400", "OBLU", 6000, {22}, "6000", true},
    {"RowWithoutStepOnlyRenumbers", "VersionId=4510", "OBLU", 4600, {}, "4600", true},
    {"RowsWithoutStepsAreWalked", "VersionId=4700", "OBLU", 5400, {13}, "5400", true},
};

// gtest finds this function by the namespace of its argument, so it has to stay beside TWalkCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TWalkCase &c, std::ostream *os)
{
    *os << c.Name;
}

class ConverterWalk : public ::testing::TestWithParam<TWalkCase> {};

TEST_P(ConverterWalk, RunsTheMatchingRowsAndStampsTheTarget)
{
    const TWalkCase &c = GetParam();
    QString text;
    // A null pointer leaves the section out altogether, which is a different case from a section
    // without a VersionId line: the stamp then has to create the section too.
    if (c.FileSection)
        text = QStringLiteral("[File]\n") + QString::fromLatin1(c.FileSection) + u'\n';
    text += QString::fromUtf16(kProbeSections);

    TBRKIniFile doc;
    ConverterTest::Load(doc, text);
    const bool changed = TOBLULangEditorConverter::Convert(doc, QString::fromLatin1(c.Product), c.Target);

    std::vector<int> ran;
    for (const TProbe &probe : Probes())
        if (probe.Ran(doc))
            ran.push_back(probe.Row);
    EXPECT_EQ(ran, c.StepsRun);
    // Read as text with an empty default, so a stamp of "0" differs from a missing line. Reading a
    // number with default 0 could not tell the two apart.
    EXPECT_EQ(doc.ReadString(QStringLiteral("File"), QStringLiteral("VersionId"), QString()),
              QString::fromLatin1(c.FinalVersionText));
    EXPECT_EQ(changed, c.Modified);
    // Load() cleared the flag, so here it has to agree with the return value. The next test covers
    // a flag that was set beforehand.
    EXPECT_EQ(doc.Modified(), c.Modified);
}

// The prefix turns the suite into "Walks/ConverterWalk". That keeps it apart from the plain TEST
// cases below, which use the bare suite name with another fixture class; gtest fails tests that
// mix fixture classes within one suite.
INSTANTIATE_TEST_SUITE_P(Walks, ConverterWalk, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<TWalkCase> &param) { return param.param.Name; });

// The return value reports what this conversion changed, while the document's flag covers earlier
// edits as well. A conversion with nothing to do returns false and must not clear the flag, or
// unsaved edits would look saved.
TEST(ConverterWalk, KeepsAModifiedFlagThatWasAlreadySet)
{
    TBRKIniFile doc;
    ConverterTest::Load(doc, QStringLiteral("[File]\nVersionId=6000\n[Main]\nk=v\n"));
    doc.SetModified(true);
    EXPECT_FALSE(TOBLULangEditorConverter::Convert(doc, QStringLiteral("OBLU"), 6000));
    EXPECT_TRUE(doc.Modified());
}

// A format that keeps no version (Android) reads every file as unversioned:
// only a step that changed a line is a change, the stamp alone is none, also
// when it has to create the "File" section (a translation without
// information strings), whether a step ran or not.
TEST(ConverterWalk, WithoutAKeptVersionOnlyAChangedLineCounts)
{
    // Holds nothing the Nimbo step changes, so the step runs over it without leaving a trace.
    const char16_t *const untouched = u"[General]\nOK=OK\n";
    // OBLU has no row starting at 0, so no step runs and Changed is false even with the probe
    // sections. Plugin-Nimbo takes its row from 0 to 6000 each time, and the body alone decides
    // whether that counts as a change.
    const struct {
        const char *Product;
        const char *FileSection;
        const char16_t *Body; // nullptr: the probe sections, which every step changes
        bool Changed;
    } cases[] = {
        {"OBLU", "[File]\nName=Deutsch\n", nullptr, false},
        {"Plugin-Nimbo", "[File]\nName=Deutsch\n", nullptr, true},
        {"OBLU", "", nullptr, false},
        {"Plugin-Nimbo", "", nullptr, true},
        {"Plugin-Nimbo", "", untouched, false},
        {"Plugin-Nimbo", "[File]\nName=Deutsch\n", untouched, false},
    };
    for (const auto &c : cases) {
        const QString body = QString::fromUtf16(c.Body ? c.Body : kProbeSections);
        TBRKIniFile doc;
        ConverterTest::Load(doc, QString::fromLatin1(c.FileSection) + body);
        const QString label = QStringLiteral("%1 %2%3").arg(
            QString::fromLatin1(c.Product), QString::fromLatin1(c.FileSection), body.left(20));
        // The last argument, false, says that the format keeps no version. With it left out, as in
        // the walk cases above, the stamp alone makes the result true.
        EXPECT_EQ(TOBLULangEditorConverter::Convert(doc, QString::fromLatin1(c.Product), 6000, false),
                  c.Changed)
            << label.toStdString();
        EXPECT_EQ(doc.Modified(), c.Changed) << label.toStdString();
        // The stamp is written either way: the document states the template's build.
        EXPECT_EQ(doc.ReadInteger(u"File", u"VersionId", 0), 6000) << label.toStdString();
    }
}

TEST(ConverterWalk, StampsAnExistingFileSectionInPlace)
{
    // The stamp rewrites the line where it is and creates nothing else.
    TBRKIniFile doc;
    // Build 4510 to 4600 is row 11, which has no step, so the stamp is the only thing that can
    // alter the text. The lower-case "[file]" checks that the section is found regardless of case;
    // otherwise a second one would appear in the dump. LangId after VersionId shows that the line
    // keeps its place.
    ConverterTest::Load(doc,
                        QStringLiteral("[Main]\nk=v\n[file]\nName=Deutsch\nVersionId=4510\nLangId=1031\n"));
    EXPECT_TRUE(TOBLULangEditorConverter::Convert(doc, QStringLiteral("OBLU"), 4600));
    EXPECT_EQ(ConverterTest::Dump(doc),
              QStringLiteral("[Main]\nk=v\n[file]\nName=Deutsch\nVersionId=4600\nLangId=1031\n"));
}

} // namespace
