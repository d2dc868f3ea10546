// Reading the localization file into the window's document. What an Android
// string-resource file holds that a save cannot give back (the rest of a file
// whose XML breaks part-way, a resource named twice, ...), and a file in an
// encoding that was not recognised (which reads as nothing), is told when the
// file is opened, because the save would otherwise drop it silently.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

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
    if (!result.RefusedEntries.isEmpty())
        notes.append(RefusedEntriesText(result.RefusedEntries));
    notes.append(result.Losses);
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
