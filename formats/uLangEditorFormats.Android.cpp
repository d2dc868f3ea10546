// Import and export of Android string-resource files (strings.xml). The
// document has two sections: "File" for the localization information, kept in
// the XML as resources named "langInfo_" + key, and "General" for every other
// string under its resource name.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXml.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <algorithm>
#include <vector>

namespace {

const QString kFileSection = QStringLiteral("File");
const QString kGeneralSection = QStringLiteral("General");
const QString kInfoPrefix = QStringLiteral("langInfo_");

// Texts of the app's own about box, change log and launcher name come from
// the app build, never from a translation file: they are dropped on import.
const QString kNeverImportedKeys[] = {QStringLiteral("about_text"), QStringLiteral("changelog"),
                                      QStringLiteral("app_name")};

// The export groups strings by the part of the key before the first "_".
QString GroupOf(const QString &key)
{
    const qsizetype underscore = key.indexOf(u'_');
    return underscore < 0 ? QStringLiteral("Common") : key.left(underscore);
}

// Android resource escaping as the app's resource compiler expects it. The
// "\&#" step restores character references, the one just made for "..." and
// any the value held. "<" and ">" are escaped last: a raw "<" would end the
// file for the reader at that entry and lose every later one.
QString EscapeValue(QString value)
{
    // A NUL would end the text for the reader there and every later entry
    // would be lost; XML cannot hold one at all, so it is left out.
    value.remove(QChar(u'\0'));
    value.replace(QStringLiteral("..."), QStringLiteral("&#8230;"));
    value.replace(QStringLiteral("&"), QStringLiteral("\\&"));
    value.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    value.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    value.replace(QStringLiteral("\\&#"), QStringLiteral("&#"));
    value.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    value.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    return value;
}

// Resource names are identifiers and are written as they are; only the
// characters that would end the attribute or the file for the reader are
// written as references (a NUL is left out), so that a name taken from a damaged file cannot
// make a later import lose that entry and every one after it.
QString EscapeName(QString name)
{
    name.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    name.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    name.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    name.remove(QChar(u'\0'));
    return name;
}

// An element text laid out over several indented lines is one value: the
// lines are trimmed and joined without a separator.
QString UnescapeValue(const QString &text)
{
    QString value = text;
    if (value.contains(u'\r') || value.contains(u'\n')) {
        TBRKStringList lines;
        lines.SetText(value);
        value.clear();
        for (qsizetype i = 0; i < lines.Count(); ++i)
            value += TrimBlanks(lines.Strings(i));
    }
    value.replace(QStringLiteral("\\&"), QStringLiteral("&"));
    value.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return value;
}

// The group label of a comment line. Groups of resource names hold no "-";
// a name from a damaged file might, and "--" (or "-->") would end the comment
// early and the file for the reader there. The label is only a reading aid
// and is never read back: such dashes are spaced out.
QString CommentText(QString group)
{
    while (group.contains(QStringLiteral("--")))
        group.replace(QStringLiteral("--"), QStringLiteral("- -"));
    return group;
}

void AppendEntry(QString &out, const QString &resourceName, const QString &value)
{
    out += QStringLiteral("    <string name=\"") + EscapeName(resourceName) + QStringLiteral("\">") +
           EscapeValue(value) + QStringLiteral("</string>\r\n");
}

// The whole text except the closing line.
void BuildBody(TBRKIniFile &doc, QString &out)
{
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    out += QStringLiteral("<resources>\r\n");
    out += QStringLiteral("    <!-- Localization Info -->\r\n");
    for (const char16_t *key : {u"Name", u"Author", u"LangId"}) {
        const QString keyText = QString::fromUtf16(key);
        AppendEntry(out, kInfoPrefix + keyText, doc.ReadString(kFileSection, keyText, QString()));
    }

    TBRKStringList keyList;
    doc.ReadKeys(kGeneralSection, keyList);
    struct TKey {
        QString Key;
        QString Group;
    };
    std::vector<TKey> keys;
    keys.reserve(static_cast<size_t>(keyList.Count()));
    for (qsizetype i = 0; i < keyList.Count(); ++i)
        keys.push_back({keyList.Strings(i), GroupOf(keyList.Strings(i))});
    std::stable_sort(keys.begin(), keys.end(), [](const TKey &a, const TKey &b) {
        const int byGroup = CompareStrings(a.Group, b.Group, false);
        if (byGroup != 0)
            return byGroup < 0;
        return CompareStrings(a.Key, b.Key, false) < 0;
    });

    for (size_t i = 0; i < keys.size(); ++i) {
        const QString value = doc.ReadString(kGeneralSection, keys[i].Key, QString());
        if (value.isEmpty())
            continue;
        // The comment belongs to the group's first key in sorted order, so a
        // group whose first key is empty gets no comment of its own.
        if (i == 0 || keys[i].Group != keys[i - 1].Group)
            out += QStringLiteral("\r\n    <!-- ") + CommentText(keys[i].Group) + QStringLiteral(" -->\r\n");
        AppendEntry(out, keys[i].Key, value);
    }
}

void FillDocument(TBRKIniFile &doc, const TXmlDocument &xml, TAndroidImportResult &result)
{
    if (xml.HasError()) {
        result.XmlError = true;
        result.ErrorLine = xml.Error().Line;
        result.ErrorColumn = xml.Error().Column;
        result.ErrorDescription = xml.Error().Description;
    }
    const TXmlElement resources = xml.FindElement(u"resources", true);
    if (resources.IsNull())
        return;
    result.ResourcesFound = true;

    doc.BeginUpdate();
    try {
        for (const TXmlElement &child : resources.Children()) {
            const QString name = child.Attribute(u"name", true);
            const bool isInfo = StartsWith(name, kInfoPrefix, true);
            const QString &section = isInfo ? kFileSection : kGeneralSection;
            const QString key = isInfo ? name.mid(kInfoPrefix.size()) : name;
            try {
                doc.WriteString(section, key, UnescapeValue(child.Text()));
            } catch (const EBRKInvalidName &error) {
                result.RefusedEntries.append(error.Message());
                continue;
            }
            // Like the .lng parser, the entry's line keeps the line it was read
            // from, for reports that point into the file.
            if (TBRKIniFileSection *target = doc.GetSection(section, false)) {
                qsizetype index;
                if (target->FindKey(key, index))
                    target->SetObject(index, qintptr(xml.LineOf(child)));
            }

            ++result.EntryCount;
            const QString kind = child.Name();
            if (!XmlText::EqualsIgnoringAsciiCase(kind, u"string")) {
                ++result.NonStringElementCount;
                if (!result.NonStringElementKinds.contains(kind))
                    result.NonStringElementKinds.append(kind);
            }
            if (child.HasMixedContent())
                ++result.MarkupTextCount;
        }
        for (const QString &key : kNeverImportedKeys)
            doc.DeleteKey(kGeneralSection, key);
    } catch (...) {
        doc.EndUpdate();
        throw;
    }
    doc.EndUpdate();
}

} // namespace

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, const QString &fileName) const
{
    Import(doc, fileName, nullptr);
}

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, const QString &fileName,
                                        TAndroidImportResult *result) const
{
    TAndroidImportResult local;
    TAndroidImportResult &out = result ? *result : local;
    out = {};
    TXmlDocument xml;
    out.FileRead = xml.LoadFromFile(fileName);
    FillDocument(doc, xml, out);
}

void TLocalizationFormatAndroid::Import(TBRKIniFile &doc, TBRKStream &stream,
                                        TAndroidImportResult *result) const
{
    TAndroidImportResult local;
    TAndroidImportResult &out = result ? *result : local;
    out = {};
    TXmlDocument xml;
    xml.LoadFromStream(stream);
    out.FileRead = true;
    FillDocument(doc, xml, out);
}

void TLocalizationFormatAndroid::Export(TBRKIniFile &doc, const QString &fileName) const
{
    // Raises "Cannot open file ..." before anything is written; the target is
    // replaced only by the commit after the last byte.
    TBRKFileStream stream(fileName, TBRKFileMode::Create);
    Export(doc, stream);
    stream.Commit();
}

void TLocalizationFormatAndroid::Export(TBRKIniFile &doc, TBRKStream &stream) const
{
    static const QString kClosing = QStringLiteral("</resources>");
    QString text;
    try {
        BuildBody(doc, text);
    } catch (...) {
        // The closing line goes out even when building the text failed, so
        // what was written is still a complete element; the failure follows.
        try {
            text += kClosing;
            WriteBytes(stream, text.toUtf8());
        } catch (...) {
        }
        throw;
    }
    text += kClosing;
    WriteBytes(stream, text.toUtf8());
}
