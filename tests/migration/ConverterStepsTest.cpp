// The upgrade step of every row on a small document holding its sections and
// keys, and on a document holding none of them.

#include "ConverterTestUtils.h"
#include "uLangEditorConverter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The step of a row, numbered from 1 as in the table.
TConverterStep StepOfRow(int row)
{
    // Rows count from 1 while the table counts from 0, so row 10 is entry 9. The result may be
    // null for a row that has no step; both tests check for that before they call it.
    return TOBLULangEditorConverter::Table().at(row - 1).Step;
}

// One case for a row's step. Name also becomes part of the test's name, so it must be unique among
// the cases and hold only letters, digits and underscores. The texts are plain pointers to
// literals and end at their first null character.
struct TStepCase {
    const char *Name;
    int Row;
    const char16_t *Input;
    const char16_t *Expected; // Dump() after the step
};

// A case must make its step change something, because the test also expects Modified to be set;
// input that a step should ignore belongs in the second suite. In Expected a deleted section loses
// its header, but one that merely lost its keys keeps it: row 9 ends with a bare [MSG]. Sections a
// step creates come last. In the second case of row 10, taking (xx) and (%s) out of A1 and
// trimming the ends gives A0, with the two blanks in the middle kept.
const TStepCase kStepCases[] = {
    {"OBLU3519DeletesSections", 1,
     u"[BMForm]\nCaption=Bookmarks\n[BMForm.TableView]\nc1=Name\n[OptionsFrameSoundEffects]\nL1=x\n"
     u"[radiocat]\nC=Radio\n[RadioCat.lvView]\nc=1\n[Keep]\nk=v\n",
     u"[Keep]\nk=v\n"},
    {"OBLU3550DeletesKeysIgnoringCase", 2,
     u"[MSG]\n20=keep\n21=a\n28=b\n41=c\n98=d\n99=keep\n[oblu]\ntrayCotnrol=x\nacOther=y\n"
     u"[OptionsFrameTray]\nCB3=z\nCB4=w\n",
     u"[MSG]\n20=keep\n99=keep\n[oblu]\nacOther=y\n[OptionsFrameTray]\nCB4=w\n"},
    // SA exists already: the moved value replaces it in its place; SN is new.
    {"OBLU3600MovesOverwriteAndDeletes", 3,
     u"[ATEForm]\nA1=t\nA7=Save all\nA8=Save none\n[CommonDialogs]\nSA=old\nOK=OK\n"
     u"[ATEAutoTagForm]\nbSave=Save\nbClose=Close\n[Actions]\nForm.Maximize=Max\nForm.Visible=Vis\n"
     u"Form.Close=Close\n[OBLU]\nacPlayerRadioCapture.h=a\nacPlayerRepeat=b\nacPlayerShuffle.h=c\n"
     u"acMainStayOnTop=d\nacKeep=e\n[MSG]\n15=a\n16=b\n81=c\n82=keep\n",
     u"[ATEForm]\nA1=t\nA4=Save\n[CommonDialogs]\nSA=Save all\nOK=OK\nSN=Save none\n"
     u"[ATEAutoTagForm]\nbClose=Close\n[Actions]\nForm.Close=Close\n[OBLU]\nacKeep=e\n[MSG]\n82=keep\n"},
    {"OBLU3600MissingSourceKeepsDestination", 3, u"[ATEForm]\nA8=Save none\n[CommonDialogs]\nSA=old\n",
     u"[ATEForm]\n[CommonDialogs]\nSA=old\nSN=Save none\n"},
    {"OBLU3601", 4, u"[MSG]\n3=a\n15=b\n34=c\n35=d\n36=e\n73=f\n4=keep\n[Templates]\nT1=x\n",
     u"[MSG]\n4=keep\n"},
    {"OBLU4000RenamesSectionInPlace", 5,
     u"[A]\na=1\n[OBLUMLPreimageDialog.FilterControl]\nacApply=Apply\n[Other]\nk=v\n",
     u"[A]\na=1\n[OBLUMLFilterEditorDialog.FilterControl]\nacApply=Apply\n[Other]\nk=v\n"},
    {"OBLU4002", 6, u"[OptionsFrameMLMain]\nCB4=a\nCB5=b\n", u"[OptionsFrameMLMain]\nCB4=a\n"},
    {"OBLU4010MovesIntoNewSection", 7, u"[OptionsFrameNet]\nL1=Proxy\nL81=Port\nL2=keep\n",
     u"[OptionsFrameNet]\nL2=keep\n[OptionsFrameRadioCap]\nL2=Proxy\nL3=Port\n"},
    {"OBLU4011", 8, u"[MSG]\n135=a\n136=b\n", u"[MSG]\n136=b\n"},
    {"OBLU4113", 9, u"[OBLU]\nacVisualFullScreen=a\nacVisualNormal=b\nacVisualX=c\n[MSG]\n124=d\n",
     u"[OBLU]\nacVisualX=c\n[MSG]\n"},
    {"OBLU4500Placeholder", 10, u"[ATEForm]\nA1=Tags found (XX)\n",
     u"[ATEForm]\nA1=Tags found (%s)\nA0=Tags found\n"},
    // Lower-case placeholder replaced; one already in the new form stays in A1
    // and is removed from A0 as well.
    {"OBLU4500LowerCaseAndNewPlaceholder", 10, u"[ATEForm]\nA0=old\nA1=\t Found (xx) tags (%s) \n",
     u"[ATEForm]\nA0=Found  tags\nA1=\t Found (%s) tags (%s) \n"},
    {"OBLU4500WritesEmptyKeysIntoNewSection", 10, u"[Other]\nk=v\n", u"[Other]\nk=v\n[ATEForm]\nA0=\nA1=\n"},
    {"OBLU4600DeletesFromRenamedSection", 12,
     u"[InfoBar]\nx=1\n[OptionsFrameTrackList]\nL25=a\nL26=b\n[OptionsFramePlaylistView]\nCaption=c\n"
     u"C1=d\nC2=e\n",
     u"[PlaylistExportSettings]\nL25=a\n[OptionsFramePlaylistView]\nC2=e\n"},
    {"OBLU4700", 13,
     u"[OBLUMLMissedFilesDialog]\nCaption=Missed\n[BookmarkEditDialog]\na=1\n[BookmarksManagerDialog]\nb=1\n"
     u"[BookmarksManagerDialog.lvItems]\nc=1\n[Scheduler]\nd=1\n",
     u"[OBLUFindMissedFilesDialog]\nCaption=Missed\n"},
    {"OBLU5400Full", 22,
     u"[OBLUPlaylistFoldersPreimageDialog]\nCaption=Folders\nacAdd=Add\nacDeleteSelected=Delete\n"
     u"acDeleteAll=Delete all\n[OBLUPlaylistFoldersPreimageDialog.tlPaths]\nc0=Path\n"
     u"[OBLUMLMonitoringSettingsDialog]\nacUpdate=Update\nacAdd=Add\nacDeleteSelected=Del\n"
     u"acDeleteAll=DelAll\nCaption=Monitoring\n[OBLUMLMonitoringSettingsDialog.tlPaths]\nc0=Path\n"
     u"[ATEOnlineSearchForm]\nbtnSave=Save\nbtnSearch=Search\n[OBLU]\nacPlaylistUndo=Undo\n"
     u"[OptionsFrameInterface.cbNightMode]\ni[0]=Automatic (by system) (default)\ni[1]=On\n",
     u"[OBLUPlaylistFoldersPreimageDialog]\nCaption=Folders\n"
     u"[OBLUSearchPathList]\nc0=Path\nacAdd=Add\nacDelete=Delete\nacDeleteAll=Delete all\n"
     u"[OBLUMLMonitoringSettingsDialog]\nCaption=Monitoring\nbtnUpdate=Update\n"
     u"[ATEOnlineSearchForm]\nbtnSearch=Search\n[OBLU]\nacPlaylistUndo=Undo\n"
     u"[OptionsFrameInterface.cbNightMode]\ni[0]=Automatic\ni[1]=On\n[CommonDialogs]\nB5=Undo\n"},
    // No folder list to rename: the moves create the section at the end. No
    // undo text: B5 is not written. No bracket: i[0] stays as it is.
    {"OBLU5400WithoutFolderListUndoOrBracket", 22,
     u"[OBLUPlaylistFoldersPreimageDialog]\nacAdd=Add\n[OBLU]\nacOther=x\n"
     u"[OptionsFrameInterface.cbNightMode]\ni[0]=  Automatic  \n",
     u"[OBLUPlaylistFoldersPreimageDialog]\n[OBLU]\nacOther=x\n"
     u"[OptionsFrameInterface.cbNightMode]\ni[0]=  Automatic  \n[OBLUSearchPathList]\nacAdd=Add\n"},
    // The second acAdd move carries a second acAdd line over the first.
    {"OBLU5400TwoAddLines", 22, u"[OBLUPlaylistFoldersPreimageDialog]\nacAdd=First\nacAdd=Second\n",
     u"[OBLUPlaylistFoldersPreimageDialog]\n[OBLUSearchPathList]\nacAdd=Second\n"},
    {"OBLU5400EmptyUndoIsCopied", 22, u"[OBLU]\nacPlaylistUndo=\n",
     u"[OBLU]\nacPlaylistUndo=\n[CommonDialogs]\nB5=\n"},
    {"LookDesigner3600", 23,
     u"[MSG]\n4=a\n15=b\n59=c\n60=d\n68=e\n5=keep\n[OBLU]\nacFormsTogglePlaylistVisibility=t\n"
     u"[OBLUFontPropertyEditor]\nx=1\n[PlaylistsManagerDialog]\nlbPreimageNotes=n\nlbPreimage=p\nlbName="
     u"Name\n",
     u"[MSG]\n5=keep\n[OBLU]\n[PlaylistsManagerDialog]\nlbName=Name\n"},
    // Exact replacement: another letter case is not the plug-in's prefix.
    {"NimboRenamesFormSections", 25,
     u"[Nimbo.frmSettings]\na=1\n[Nimbo.FRMAbout]\nb=1\n[Nimbo.frm]\nc=1\n[Nimbo.frmA.Nimbo.frmB]\nd=1\n"
     u"[Other]\ne=1\n",
     u"[frmSettings]\na=1\n[Nimbo.FRMAbout]\nb=1\n[frm]\nc=1\n[frmA.frmB]\nd=1\n[Other]\ne=1\n"},
    // A rename onto a name already present leaves two sections of that name.
    {"EpisodiaRenameDoesNotMerge", 26, u"[Episodia.Settings]\na=1\n[EpisodiaSettings]\nb=2\n",
     u"[EpisodiaSettings]\na=1\n[EpisodiaSettings]\nb=2\n"},
    {"Playtrail", 27,
     u"[Playtrail.Auth]\nCaption=Auth\n[Playtrail.Settings]\nbtnLogOff=Log off\nmiLogIn=Log in\n"
     u"miMyProfile=Profile\nmiMyRecommendations=Recs\nmiSignIn=Sign in\nCaption=Settings\n"
     u"[Playtrail.TrackInfo]\nCaption=Track\n[Playtrail.Settings.spIgnoredPaths]\nc0=Path\n"
     u"[Playtrail.TrayIcon]\nmiPlaytrailing=Playtrailing\nmiSettings=Settings\nmiShowTrackInfo=Show\n"
     u"miErrorInfo=Error\nmiLoveTrack=Love\nmiUnloveTrack=Unlove\nmiExit=Exit\n[Common]\nOK=OK\n",
     u"[frmPlaytrailAuth]\nCaption=Auth\n[frmPlaytrailSettings]\nCaption=Settings\n"
     u"[frmPlaytrailTrackInfo]\nCaption=Track\n[Common]\nOK=OK\n"
     u"oblu.playtrail.menu.logOut=Log off\noblu.playtrail.menu.logIn=Log in\n"
     u"oblu.playtrail.menu.myProfile=Profile\noblu.playtrail.menu.myRecommendations=Recs\n"
     u"oblu.playtrail.menu.signIn=Sign in\noblu.playtrail.menu.miPlaytrailing=Playtrailing\n"
     u"oblu.playtrail.menu.miSettings=Settings\noblu.playtrail.menu.miShowTrackInfo=Show\n"
     u"oblu.playtrail.menu.miErrorInfo=Error\noblu.playtrail.menu.miLoveTrack=Love\n"
     u"oblu.playtrail.menu.miUnloveTrack=Unlove\n"},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of TStepCase. Without it, a failure would show the struct's raw bytes instead
// of the case name.
void PrintTo(const TStepCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Holds no state of its own and only ties the tests to TStepCase. GoogleTest builds a fresh object
// for each case, so nothing carries over from one case to the next.
class ConverterStep : public ::testing::TestWithParam<TStepCase> {};

// Calls the step directly instead of going through Convert, so a case shows the edits of one row
// alone, without those of the rows around it.
TEST_P(ConverterStep, EditsTheDocument)
{
    const TStepCase &c = GetParam();
    const TConverterStep step = StepOfRow(c.Row);
    // A failed ASSERT leaves the test here, so a row without a step ends as a failure and not as a
    // call through a null pointer.
    ASSERT_NE(step, nullptr);
    TBRKIniFile doc;
    // Load clears Modified after filling the document, so the flag checked at the end can only
    // come from the step.
    ConverterTest::Load(doc, QString::fromUtf16(c.Input));
    step(doc);
    // Compared as a dump and not as a saved file: the dump keeps emptied sections and both
    // sections of one name, which the cases for rows 9 and 26 depend on.
    EXPECT_EQ(ConverterTest::Dump(doc), QString::fromUtf16(c.Expected));
    EXPECT_TRUE(doc.Modified());
}

// The lambda makes Name the end of the test name, as in
// Steps/ConverterStep.EditsTheDocument/OBLU4011, so that a single case can be picked with a
// filter. GoogleTest rejects duplicate or empty names when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Steps, ConverterStep, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<TStepCase> &param) { return param.param.Name; });

// Sections the steps know, but none of the keys they edit, and sections of
// names close to theirs.
const char16_t kUnrelated[] = u"[File]\nVersionId=3519\n[MSG]\n999=keep\n[OBLU]\nacOther=1\n"
                              u"[ATEForm]\nA2=x\n[OBLUPlaylistFoldersPreimageDialog]\nCaption=Folders\n"
                              u"[OptionsFrameInterface.cbNightMode]\ni[1]=On\n[Common]\nOK=OK\n"
                              u"[Nimbo.FRMAbout]\nb=1\n[BMForm.Other]\nk=v\n";

// The parameter is the row number. No name function is given below, so GoogleTest numbers these
// tests by position from 0: the one ending in /9 is row 12, not row 9.
class ConverterStepOnUnrelated : public ::testing::TestWithParam<int> {};

// A file may lack whatever a step looks for. The step must then do nothing: a lookup or a move
// without a source may neither create a section nor mark the document as changed.
TEST_P(ConverterStepOnUnrelated, LeavesTheDocumentUnchanged)
{
    const TConverterStep step = StepOfRow(GetParam());
    ASSERT_NE(step, nullptr);
    // The empty text shows up any section that a step creates unasked. The other text holds near
    // misses: [BMForm.Other] must survive row 1, which deletes [BMForm] and [BMForm.TableView],
    // and [Nimbo.FRMAbout] must survive row 25, which matches Nimbo.frm by exact case.
    for (const QString &text : {QString(), QString::fromUtf16(kUnrelated)}) {
        // A new document for each text, so the first pass cannot leave content or a set flag
        // behind for the second.
        TBRKIniFile doc;
        ConverterTest::Load(doc, text);
        // The dump taken before the step is the expected value, so the comparison does not depend
        // on how loading treats the text itself.
        const QString before = ConverterTest::Dump(doc);
        step(doc);
        EXPECT_EQ(ConverterTest::Dump(doc), before);
        // Needed beside the dump: a step that marks the document as changed while leaving its text
        // alone would pass the line above.
        EXPECT_FALSE(doc.Modified());
    }
}

// Every row with a step but 10, whose step always writes.
INSTANTIATE_TEST_SUITE_P(Steps, ConverterStepOnUnrelated,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 22, 23, 24, 25, 26, 27));

} // namespace
