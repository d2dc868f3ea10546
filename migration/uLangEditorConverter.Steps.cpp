// The upgrade steps. Most of them are plain scripts of section and key edits,
// kept as tables of operations so that each reads like the list of layout
// changes of its build; only the steps that rewrite values have code.

#include "uLangEditorConverter.Steps.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.h"

#include <span>

namespace OBLUConverterSteps {

namespace {

enum class TEditKind { DeleteSection, DeleteKey, RenameSection, MoveKey, RenameKey };

// One edit of a step. Unused names stay empty.
struct TEdit {
    TEditKind Kind;
    QStringView Section;
    QStringView Key;
    QStringView NewSection;
    QStringView NewKey;
};

constexpr TEdit DeleteSection(QStringView section)
{
    return {TEditKind::DeleteSection, section, {}, {}, {}};
}

constexpr TEdit DeleteKey(QStringView section, QStringView key)
{
    return {TEditKind::DeleteKey, section, key, {}, {}};
}

constexpr TEdit RenameSection(QStringView section, QStringView newSection)
{
    return {TEditKind::RenameSection, section, {}, newSection, {}};
}

constexpr TEdit MoveKey(QStringView section, QStringView key, QStringView newSection, QStringView newKey)
{
    return {TEditKind::MoveKey, section, key, newSection, newKey};
}

constexpr TEdit RenameKey(QStringView section, QStringView key, QStringView newKey)
{
    return {TEditKind::RenameKey, section, key, {}, newKey};
}

// Runs the edits in their order; a later edit sees the result of the earlier
// ones (a key is moved out of a section that was renamed just before). The
// document operations themselves skip missing sections and keys without
// touching Modified.
void Apply(TBRKIniFile &doc, std::span<const TEdit> edits)
{
    for (const TEdit &edit : edits) {
        const QString section = edit.Section.toString();
        switch (edit.Kind) {
        case TEditKind::DeleteSection:
            doc.DeleteSection(section);
            break;
        case TEditKind::DeleteKey:
            doc.DeleteKey(section, edit.Key.toString());
            break;
        case TEditKind::RenameSection:
            doc.RenameSection(section, edit.NewSection.toString());
            break;
        case TEditKind::MoveKey:
            doc.MoveKey(section, edit.Key.toString(), edit.NewSection.toString(), edit.NewKey.toString());
            break;
        case TEditKind::RenameKey:
            doc.RenameKey(section, edit.Key.toString(), edit.NewKey.toString());
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// OBLU

constexpr TEdit kOBLU3519To3550[] = {
    DeleteSection(u"BMForm"),
    DeleteSection(u"BMForm.TableView"),
    DeleteSection(u"OptionsFrameSoundEffects"),
    DeleteSection(u"RadioCat"),
    DeleteSection(u"RadioCat.lvView"),
};

constexpr TEdit kOBLU3550To3600[] = {
    DeleteKey(u"MSG", u"21"),
    DeleteKey(u"MSG", u"28"),
    DeleteKey(u"MSG", u"41"),
    DeleteKey(u"MSG", u"98"),
    // The key was spelled this way in the files of that build.
    DeleteKey(u"OBLU", u"TrayCotnrol"),
    DeleteKey(u"OptionsFrameTray", u"CB3"),
};

constexpr TEdit kOBLU3600To3601[] = {
    // The tag editor's save prompts became shared dialog texts.
    MoveKey(u"ATEForm", u"A7", u"CommonDialogs", u"SA"),
    MoveKey(u"ATEForm", u"A8", u"CommonDialogs", u"SN"),
    MoveKey(u"ATEAutoTagForm", u"bSave", u"ATEForm", u"A4"),
    DeleteKey(u"Actions", u"Form.Maximize"),
    DeleteKey(u"Actions", u"Form.Visible"),
    DeleteKey(u"OBLU", u"acPlayerRadioCapture.h"),
    DeleteKey(u"OBLU", u"acPlayerRepeat"),
    DeleteKey(u"OBLU", u"acPlayerShuffle.h"),
    DeleteKey(u"OBLU", u"acMainStayOnTop"),
    DeleteKey(u"MSG", u"15"),
    DeleteKey(u"MSG", u"16"),
    DeleteKey(u"MSG", u"81"),
};

constexpr TEdit kOBLU3601To4000[] = {
    DeleteKey(u"MSG", u"3"),  DeleteKey(u"MSG", u"15"), DeleteKey(u"MSG", u"34"),    DeleteKey(u"MSG", u"35"),
    DeleteKey(u"MSG", u"36"), DeleteKey(u"MSG", u"73"), DeleteSection(u"Templates"),
};

constexpr TEdit kOBLU4000To4002[] = {
    RenameSection(u"OBLUMLPreimageDialog.FilterControl", u"OBLUMLFilterEditorDialog.FilterControl"),
};

constexpr TEdit kOBLU4002To4010[] = {
    DeleteKey(u"OptionsFrameMLMain", u"CB5"),
};

constexpr TEdit kOBLU4010To4011[] = {
    MoveKey(u"OptionsFrameNet", u"L1", u"OptionsFrameRadioCap", u"L2"),
    MoveKey(u"OptionsFrameNet", u"L81", u"OptionsFrameRadioCap", u"L3"),
};

constexpr TEdit kOBLU4011To4113[] = {
    DeleteKey(u"MSG", u"135"),
};

constexpr TEdit kOBLU4113To4500[] = {
    DeleteKey(u"OBLU", u"acVisualFullScreen"),
    DeleteKey(u"OBLU", u"acVisualNormal"),
    DeleteKey(u"MSG", u"124"),
};

constexpr TEdit kOBLU4600To4700[] = {
    DeleteSection(u"InfoBar"),
    RenameSection(u"OptionsFrameTrackList", u"PlaylistExportSettings"),
    // Works on the section just renamed.
    DeleteKey(u"PlaylistExportSettings", u"L26"),
    DeleteKey(u"OptionsFramePlaylistView", u"Caption"),
    DeleteKey(u"OptionsFramePlaylistView", u"C1"),
};

constexpr TEdit kOBLU4700To5000[] = {
    RenameSection(u"OBLUMLMissedFilesDialog", u"OBLUFindMissedFilesDialog"),
    DeleteSection(u"BookmarkEditDialog"),
    DeleteSection(u"BookmarksManagerDialog"),
    DeleteSection(u"BookmarksManagerDialog.lvItems"),
    DeleteSection(u"Scheduler"),
};

// The section and key edits of 5400 to 6000; the value rewrites follow in code.
constexpr TEdit kOBLU5400To6000[] = {
    // The folder list of the playlist dialog became the shared search path
    // list; its actions move with it. When the dialog had no folder list, the
    // moves create "OBLUSearchPathList" at the end of the document.
    RenameSection(u"OBLUPlaylistFoldersPreimageDialog.tlPaths", u"OBLUSearchPathList"),
    MoveKey(u"OBLUPlaylistFoldersPreimageDialog", u"acAdd", u"OBLUSearchPathList", u"acAdd"),
    MoveKey(u"OBLUPlaylistFoldersPreimageDialog", u"acDeleteSelected", u"OBLUSearchPathList", u"acDelete"),
    MoveKey(u"OBLUPlaylistFoldersPreimageDialog", u"acDeleteAll", u"OBLUSearchPathList", u"acDeleteAll"),
    // A second "acAdd": the first move took only the first line of that key.
    // A dialog section that held two "acAdd" lines thus hands over the second
    // value as well, which replaces the first; otherwise this finds nothing.
    MoveKey(u"OBLUPlaylistFoldersPreimageDialog", u"acAdd", u"OBLUSearchPathList", u"acAdd"),
    RenameKey(u"OBLUMLMonitoringSettingsDialog", u"acUpdate", u"btnUpdate"),
    DeleteSection(u"OBLUMLMonitoringSettingsDialog.tlPaths"),
    DeleteKey(u"OBLUMLMonitoringSettingsDialog", u"acDeleteSelected"),
    DeleteKey(u"OBLUMLMonitoringSettingsDialog", u"acDeleteAll"),
    DeleteKey(u"OBLUMLMonitoringSettingsDialog", u"acAdd"),
    DeleteKey(u"ATEOnlineSearchForm", u"btnSave"),
};

// ---------------------------------------------------------------------------
// LookDesigner

constexpr TEdit kLookDesigner3600To4000[] = {
    DeleteKey(u"MSG", u"4"),
    DeleteKey(u"MSG", u"15"),
    DeleteKey(u"MSG", u"59"),
    DeleteKey(u"MSG", u"60"),
    DeleteKey(u"MSG", u"68"),
    DeleteKey(u"OBLU", u"acFormsTogglePlaylistVisibility"),
    DeleteSection(u"OBLUFontPropertyEditor"),
    DeleteKey(u"PlaylistsManagerDialog", u"lbPreimageNotes"),
    DeleteKey(u"PlaylistsManagerDialog", u"lbPreimage"),
};

// ---------------------------------------------------------------------------
// Plug-ins

constexpr TEdit kPluginEpisodia0To6000[] = {
    RenameSection(u"Episodia.Settings", u"EpisodiaSettings"),
};

constexpr TEdit kPluginPlaytrail0To6000[] = {
    RenameSection(u"Playtrail.Auth", u"frmPlaytrailAuth"),
    RenameSection(u"Playtrail.Settings", u"frmPlaytrailSettings"),
    RenameSection(u"Playtrail.TrackInfo", u"frmPlaytrailTrackInfo"),
    DeleteSection(u"Playtrail.Settings.spIgnoredPaths"),
    // The menu texts became shared; the first five come from the settings
    // form under the name it was given just above.
    MoveKey(u"frmPlaytrailSettings", u"btnLogOff", u"Common", u"oblu.playtrail.menu.logOut"),
    MoveKey(u"frmPlaytrailSettings", u"miLogIn", u"Common", u"oblu.playtrail.menu.logIn"),
    MoveKey(u"frmPlaytrailSettings", u"miMyProfile", u"Common", u"oblu.playtrail.menu.myProfile"),
    MoveKey(u"frmPlaytrailSettings", u"miMyRecommendations", u"Common",
            u"oblu.playtrail.menu.myRecommendations"),
    MoveKey(u"frmPlaytrailSettings", u"miSignIn", u"Common", u"oblu.playtrail.menu.signIn"),
    MoveKey(u"Playtrail.TrayIcon", u"miPlaytrailing", u"Common", u"oblu.playtrail.menu.miPlaytrailing"),
    MoveKey(u"Playtrail.TrayIcon", u"miSettings", u"Common", u"oblu.playtrail.menu.miSettings"),
    MoveKey(u"Playtrail.TrayIcon", u"miShowTrackInfo", u"Common", u"oblu.playtrail.menu.miShowTrackInfo"),
    MoveKey(u"Playtrail.TrayIcon", u"miErrorInfo", u"Common", u"oblu.playtrail.menu.miErrorInfo"),
    MoveKey(u"Playtrail.TrayIcon", u"miLoveTrack", u"Common", u"oblu.playtrail.menu.miLoveTrack"),
    MoveKey(u"Playtrail.TrayIcon", u"miUnloveTrack", u"Common", u"oblu.playtrail.menu.miUnloveTrack"),
    // Whatever the tray menu still holds has no place in the new layout.
    DeleteSection(u"Playtrail.TrayIcon"),
};

} // namespace

// ---------------------------------------------------------------------------
// OBLU

void OBLU3519To3550(TBRKIniFile &doc)
{
    Apply(doc, kOBLU3519To3550);
}

void OBLU3550To3600(TBRKIniFile &doc)
{
    Apply(doc, kOBLU3550To3600);
}

void OBLU3600To3601(TBRKIniFile &doc)
{
    Apply(doc, kOBLU3600To3601);
}

void OBLU3601To4000(TBRKIniFile &doc)
{
    Apply(doc, kOBLU3601To4000);
}

void OBLU4000To4002(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4000To4002);
}

void OBLU4002To4010(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4002To4010);
}

void OBLU4010To4011(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4010To4011);
}

void OBLU4011To4113(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4011To4113);
}

void OBLU4113To4500(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4113To4500);
}

// The tag editor's "tags found" text took a "(%s)" placeholder instead of the
// literal "(XX)", and "A0" became the same text without any count. Both keys
// are written in every case, so a file without them gains them empty.
void OBLU4500To4510(TBRKIniFile &doc)
{
    const QString section = QStringLiteral("ATEForm");
    QString withCount = doc.ReadString(section, QStringLiteral("A1"), QString());
    withCount = ReplaceText(withCount, u"(XX)", u"(%s)", true);
    const QString withoutCount = TrimBlanks(ReplaceText(withCount, u"(%s)", u"", false));
    doc.WriteString(section, QStringLiteral("A0"), withoutCount);
    doc.WriteString(section, QStringLiteral("A1"), withCount);
}

void OBLU4600To4700(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4600To4700);
}

void OBLU4700To5000(TBRKIniFile &doc)
{
    Apply(doc, kOBLU4700To5000);
}

void OBLU5400To6000(TBRKIniFile &doc)
{
    Apply(doc, kOBLU5400To6000);

    // The playlist's undo text is reused by the shared dialogs; the original
    // stays where it is. Copied only when it is there, never as an empty text.
    const QString mainSection = QStringLiteral("OBLU");
    const QString undoKey = QStringLiteral("acPlaylistUndo");
    if (doc.ExistsKey(mainSection, undoKey))
        doc.WriteString(QStringLiteral("CommonDialogs"), QStringLiteral("B5"),
                        doc.ReadString(mainSection, undoKey, QString()));

    // The first night-mode choice lost its explanation in brackets, e.g.
    // "Automatic (by system)" became "Automatic". A value without a bracket
    // was already in the new form and is left exactly as it is.
    const QString nightSection = QStringLiteral("OptionsFrameInterface.cbNightMode");
    const QString firstItem = QStringLiteral("i[0]");
    const QString mode = doc.ReadString(nightSection, firstItem, QString());
    const qsizetype bracket = mode.indexOf(u'(');
    if (bracket >= 0)
        doc.WriteString(nightSection, firstItem, TrimBlanks(QStringView(mode).left(bracket)));
}

// ---------------------------------------------------------------------------
// LookDesigner

void LookDesigner3600To4000(TBRKIniFile &doc)
{
    Apply(doc, kLookDesigner3600To4000);
}

// ---------------------------------------------------------------------------
// Plug-ins

// The plug-in's form sections lost their "Nimbo." prefix: Nimbo.frmSettings
// became frmSettings. The prefix is matched exactly, so a section written in
// another letter case is not a form section of the plug-in and keeps its name.
void PluginNimbo0To6000(TBRKIniFile &doc)
{
    const qsizetype count = doc.SectionCount();
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = doc.SectionName(i);
        const QString newName = ReplaceText(name, u"Nimbo.frm", u"frm", false);
        if (newName != name)
            doc.RenameSection(name, newName);
    }
}

void PluginEpisodia0To6000(TBRKIniFile &doc)
{
    Apply(doc, kPluginEpisodia0To6000);
}

void PluginPlaytrail0To6000(TBRKIniFile &doc)
{
    Apply(doc, kPluginPlaytrail0To6000);
}

} // namespace OBLUConverterSteps
