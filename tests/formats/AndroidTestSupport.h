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

// The example document of the layout (Name Deutsch, Author A. Zivu, LangId
// 1031; app_title, OK, play_next "Next...", play_stop and an empty
// about_info) as the layout writes it, byte for byte.
inline const QByteArray kLayoutExample = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                         "<resources>\r\n"
                                         "    <!-- Localization Info -->\r\n"
                                         "    <string name=\"langInfo_Name\">Deutsch</string>\r\n"
                                         "    <string name=\"langInfo_Author\">A. Zivu</string>\r\n"
                                         "    <string name=\"langInfo_LangId\">1031</string>\r\n"
                                         "\r\n"
                                         "    <!-- app -->\r\n"
                                         "    <string name=\"app_title\">Player</string>\r\n"
                                         "\r\n"
                                         "    <!-- Common -->\r\n"
                                         "    <string name=\"OK\">OK</string>\r\n"
                                         "\r\n"
                                         "    <!-- play -->\r\n"
                                         "    <string name=\"play_next\">Next&#8230;</string>\r\n"
                                         "    <string name=\"play_stop\">Stop</string>\r\n"
                                         "</resources>";

} // namespace AndroidTest
