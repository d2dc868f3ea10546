// The format framework, the desktop .lng format and the fixed properties of
// the Android format (its reading and writing is in
// uLangEditorFormats.Android.cpp).
#include "uLangEditorFormats.h"

#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Graphics.Icon.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"

#include <QCoreApplication>

// ---------------------------------------------------------------------------
// TLocalizationFormat

bool TLocalizationFormat::IsInfoIncomplete(TBRKIniFile &doc) const
{
    Q_UNUSED(doc);
    return false;
}

void TLocalizationFormat::ImportInfo(TBRKIniFile &doc, const QString &fileName) const
{
    Import(doc, fileName);
}

bool TLocalizationFormat::CanHandle(const QString &fileName) const
{
    // The same mask-list test as the file dialogs use, so a name the dialog
    // offers under a format's filter is always handled by that format.
    const QString maskList = u'*' + GetExt() + u';';
    return FileExtInFilter(maskList, PathGetFileExt(fileName));
}

QString TLocalizationFormat::GetFilter() const
{
    const QString ext = GetExt();
    // Built by concatenation: a description holding "%1" must not be expanded.
    return GetDescription() + QStringLiteral(" (*") + ext + QStringLiteral(";)|*") + ext + u';';
}

// ---------------------------------------------------------------------------
// TLocalizationFormats

QString TLocalizationFormats::GetAllSupportedFilter()
{
    return QCoreApplication::translate("TLocalizationFormats", "All Supported") + QStringLiteral("|*") +
           TLocalizationFormatAndroid::Instance()->GetExt() + QStringLiteral(";*") +
           TLocalizationFormatWindows::Instance()->GetExt() + u';';
}

const TLocalizationFormat *TLocalizationFormats::GetFormat(const QString &fileName)
{
    // Fixed order: the desktop format wins should both ever claim a name.
    if (TLocalizationFormatWindows::Instance()->CanHandle(fileName)) {
        return TLocalizationFormatWindows::Instance();
    }
    if (TLocalizationFormatAndroid::Instance()->CanHandle(fileName)) {
        return TLocalizationFormatAndroid::Instance();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// TLocalizationFormatWindows

const TLocalizationFormatWindows *TLocalizationFormatWindows::Instance()
{
    static const TLocalizationFormatWindows instance;
    return &instance;
}

QString TLocalizationFormatWindows::GetDescription() const
{
    return QCoreApplication::translate("TLocalizationFormatWindows", "OBLU for Windows Localizations");
}

QString TLocalizationFormatWindows::GetExt() const
{
    return QStringLiteral(".lng");
}

bool TLocalizationFormatWindows::IsInfoIncomplete(TBRKIniFile &doc) const
{
    // The desktop program shows the language's icon in its language menu, so a
    // file without a readable one is not complete.
    TBRKLocalizationInfo info;
    TBRKIcon icon;
    LangGetInfo(doc, info, &icon);
    return info.Name.isEmpty() || info.Author.isEmpty() || icon.IsEmpty() || info.LangId == 0;
}

void TLocalizationFormatWindows::Import(TBRKIniFile &doc, const QString &fileName) const
{
    doc.LoadFromFile(fileName);
}

void TLocalizationFormatWindows::ImportInfo(TBRKIniFile &doc, const QString &fileName) const
{
    doc.LoadSectionFromFile(fileName, u"File");
}

void TLocalizationFormatWindows::Export(TBRKIniFile &doc, const QString &fileName) const
{
    // The file is created first so that a place where it cannot be created is
    // reported with the system's reason before anything is written. The
    // document's own SaveToStream (which for a localization puts it into
    // canonical order) then writes into the temporary file in large blocks,
    // with no copy of the whole text in memory. Without Commit() (a write
    // error on the way) an existing file stays as it was.
    TBRKFileStream file(fileName, TBRKFileMode::Create);
    doc.SaveToStream(file, nullptr);
    file.Commit();
}

// ---------------------------------------------------------------------------
// TLocalizationFormatAndroid: fixed properties

const TLocalizationFormatAndroid *TLocalizationFormatAndroid::Instance()
{
    static const TLocalizationFormatAndroid instance;
    return &instance;
}

QString TLocalizationFormatAndroid::GetDescription() const
{
    return QCoreApplication::translate("TLocalizationFormatAndroid", "OBLU for Android Localizations");
}

QString TLocalizationFormatAndroid::GetExt() const
{
    return QStringLiteral(".xml");
}

bool TLocalizationFormatAndroid::IsInfoIncomplete(TBRKIniFile &doc) const
{
    // The Android edition keeps no icon per language.
    TBRKLocalizationInfo info;
    LangGetInfo(doc, info, nullptr);
    return info.Name.isEmpty() || info.Author.isEmpty() || info.LangId == 0;
}
