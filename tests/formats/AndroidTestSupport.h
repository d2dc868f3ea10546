#pragma once
// What the Android format's tests share: a document read from and written to
// bytes in memory, and a value of its "General" section.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"

#include <QByteArray>
#include <QString>

namespace AndroidTest {

inline const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

inline TAndroidImportResult ImportBytes(TBRKIniFile &doc, const QByteArray &xml)
{
    TBRKMemoryStream stream(xml);
    TAndroidImportResult result;
    Android()->Import(doc, stream, &result);
    return result;
}

inline QByteArray ExportBytes(TBRKIniFile &doc)
{
    TBRKMemoryStream stream;
    Android()->Export(doc, stream);
    return stream.Bytes();
}

// The value of a "General" key; "<missing>" when the document lacks it.
inline QString General(TBRKIniFile &doc, const QString &key)
{
    return doc.ReadString(QStringLiteral("General"), key, QStringLiteral("<missing>"));
}

} // namespace AndroidTest
