// Reading the localization file for the window's document. What an Android
// string-resource file holds that a save cannot give back (the rest of a file
// whose XML breaks part-way, a resource named twice, ...), and a file in an
// encoding that was not recognised (which reads as nothing), is told when the
// file is opened, because the save would otherwise drop it silently. A file
// read only in part is remembered as such: the window keeps it read-only.
// After a save, the strings Android's resource compiler will refuse are named.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.PartialRead.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
        note += QCoreApplication::translate("TOBLULangEditorForm",
                                            ", where the XML is broken. Only the %n entries before that "
                                            "point have been loaded.",
                                            nullptr, int(result.EntryCount));
        notes.append(note);
    }
    if (!result.RefusedEntries.isEmpty())
        notes.append(RefusedEntriesText(result.RefusedEntries));
    notes.append(result.Losses);
    return notes;
}

} // namespace

std::unique_ptr<TOBLULangEditorForm::TReadDocument>
TOBLULangEditorForm::ReadDocument(const QString &fileName, const TLocalizationFormat *format)
{
    auto read = std::make_unique<TReadDocument>();
    read->FileName = fileName;
    const QFileInfo info(fileName);
    read->DiskTime = info.lastModified();
    read->DiskSize = info.size();
    TLangIniFile &doc = read->Document;
    TLangPartialRead &partialRead = read->PartialRead;
    QStringList &notes = read->Notes;
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    if (format != android) {
        format->Import(doc, fileName);
        partialRead = IniPartialRead(fileName, doc);
    } else {
        TAndroidImportResult result;
        android->Import(doc, fileName, &result);
        notes = AndroidImportNotes(result);
        partialRead = AndroidPartialRead(fileName, result);
    }
    if (ContentYieldsNoEntries(doc, fileName)) {
        notes.append(tr("The file has content, but no entry could be read from it: it may be in an encoding "
                        "that was not recognised. Saving it would leave the file empty."));
    } else if (partialRead.IsPartial() && format != android) {
        notes.append(tr("Line %1, column %2 starts text that stands before the first section header: it "
                        "belongs to no section and has not been loaded. Only the %3 lines of the sections "
                        "have been loaded.")
                         .arg(partialRead.Line)
                         .arg(partialRead.Column)
                         .arg(partialRead.EntriesRead));
    }
    if (partialRead.IsPartial()) {
        notes.append(tr("The file is open read-only, so that it is not saved over with only a part of its "
                        "content: Save is refused, Save as writes what was loaded to another file."));
    }
    return read;
}

void TOBLULangEditorForm::ReportRead(const TReadDocument &read)
{
    if (read.Notes.isEmpty())
        return;
    // One box for everything, shown before the table: the user decides with
    // it in mind whether to edit and save this file.
    BRKUserDialogs().MessageBox(this, windowTitle(),
                                tr("Not everything in \"%1\" could be loaded.\n\n").arg(read.FileName) +
                                    read.Notes.join(QStringLiteral("\n\n")),
                                QMessageBox::Warning, QMessageBox::Ok);
}

void TOBLULangEditorForm::ReportCompilerRefusals()
{
    if (m_format != TLocalizationFormatAndroid::Instance())
        return;
    const QStringList refusals = AndroidResources::CompilerRefusals(m_localization);
    if (refusals.isEmpty())
        return;
    // The save wrote them as they are (the editor adds no attribute the
    // translator did not ask for); the app's build would stop at them.
    BRKUserDialogs().MessageBox(
        this, windowTitle(),
        tr("\"%1\" has been saved as it is, but Android's resource compiler will refuse it:\n\n")
                .arg(QDir::toNativeSeparators(m_fileName)) +
            refusals.join(QStringLiteral("\n\n")),
        QMessageBox::Warning, QMessageBox::Ok);
}
