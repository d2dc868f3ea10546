// Reading the localization file into the window's document. Android
// string-resource files can hold more than the editor's text model takes
// over, and a file in an encoding that was not recognised reads as nothing;
// the window says so when the file is opened, because a later save writes
// only what was read and would otherwise drop the rest silently.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The singular and the plural are two texts of their own, so that each
// reads as a whole sentence part in every translation.
QString PluralText(qsizetype count, const char *one, const char *many)
{
    return QCoreApplication::translate("TOBLULangEditorForm", count == 1 ? one : many).arg(count);
}

// What the user must know about an Android file before editing it; empty when
// it was read completely.
QStringList AndroidImportNotes(const TAndroidImportResult &result)
{
    QStringList notes;
    if (result.XmlError) {
        QString note = QCoreApplication::translate("TOBLULangEditorForm",
                                                   "Reading the file stopped at line %1, column %2")
                           .arg(result.ErrorLine)
                           .arg(result.ErrorColumn);
        if (!result.ErrorDescription.isEmpty())
            note += QStringLiteral(" (%1)").arg(result.ErrorDescription);
        note += QCoreApplication::translate(
            "TOBLULangEditorForm", ", where the XML is broken. Only the entries before that point have been "
                                   "loaded; saving the file will not keep the rest of it.");
        notes.append(note);
    }
    if (result.NonStringElementCount > 0) {
        notes.append(
            PluralText(result.NonStringElementCount,
                       QT_TRANSLATE_NOOP("TOBLULangEditorForm",
                                         "The file holds %1 resource that is not a plain string"),
                       QT_TRANSLATE_NOOP("TOBLULangEditorForm",
                                         "The file holds %1 resources that are not plain strings")) +
            QCoreApplication::translate("TOBLULangEditorForm",
                                        " (%1). The editor cannot show their items, and saving the file will "
                                        "not keep them.")
                .arg(result.NonStringElementKinds.join(QStringLiteral(", "))));
    }
    if (!result.RefusedEntries.isEmpty())
        notes.append(RefusedEntriesText(result.RefusedEntries));
    if (result.MarkupTextCount > 0) {
        notes.append(
            PluralText(result.MarkupTextCount, QT_TRANSLATE_NOOP("TOBLULangEditorForm", "%1 string holds"),
                       QT_TRANSLATE_NOOP("TOBLULangEditorForm", "%1 strings hold")) +
            QCoreApplication::translate("TOBLULangEditorForm",
                                        " formatting markup such as <b>. Only the text after the last markup "
                                        "element has been loaded; saving the file will not keep the rest."));
    }
    return notes;
}

} // namespace

void TOBLULangEditorForm::ImportDocument(const QString &fileName, const TLocalizationFormat *format)
{
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    QStringList notes;
    if (format != android) {
        format->Import(m_localization, fileName);
    } else {
        TAndroidImportResult result;
        android->Import(m_localization, fileName, &result);
        notes = AndroidImportNotes(result);
    }
    if (ContentYieldsNoEntries(m_localization, fileName)) {
        notes.append(tr("The file has content, but no entry could be read from it: it may be in an encoding "
                        "that was not recognised. Saving it would leave the file empty."));
    }
    if (notes.isEmpty())
        return;
    // One box for everything, shown before the table: the user decides with
    // it in mind whether to edit and save this file.
    BRKUserDialogs().MessageBox(this, windowTitle(),
                                tr("Not everything in \"%1\" could be loaded.\n\n").arg(fileName) +
                                    notes.join(QStringLiteral("\n\n")),
                                QMessageBox::Warning, QMessageBox::Ok);
}
