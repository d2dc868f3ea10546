// Import and export of Android string-resource files (strings.xml). The
// mapping onto the document is described in uLangEditorFormats.Android.h; the
// texts are turned from Android's form into the editor's and back in
// uLangEditorFormats.AndroidText.cpp.
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.AndroidText.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXml.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

const QString AndroidResources::MetaSection = QStringLiteral("#Android");

namespace {

const QString kFileSection = QStringLiteral("File");
const QString kGeneralSection = QStringLiteral("General");
const QString kInfoPrefix = QStringLiteral("langInfo_");
const QString kNotePrefix = QStringLiteral("note:");
const QString kAttrPrefix = QStringLiteral("attr:");
const QString kRawPrefix = QStringLiteral("raw:");
const QString kEmptyPrefix = QStringLiteral("empty:");
const QString kEntitiesKey = QStringLiteral("entities");
const QString kFormatKey = QStringLiteral("format");
const QString kFolderKey = QStringLiteral("folder");
const QString kHeaderKey = QStringLiteral("header");
const QString kRootKey = QStringLiteral("root");
const QString kTrailerKey = QStringLiteral("trailer");
const QString kOrderKey = QStringLiteral("order");
const QString kInfoKey = QStringLiteral("info");
const QString kXliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
const QString kToolsNamespace = QStringLiteral("http://schemas.android.com/tools");

// Texts of the app's own about box, change log and launcher name come from
// the app build, never from a translation file: they are dropped on import of
// the product's own files (those that hold only what the layout expresses).
const QString kNeverImportedKeys[] = {QStringLiteral("about_text"), QStringLiteral("changelog"),
                                      QStringLiteral("app_name")};

// The export groups strings by the part of the key before the first "_".
QStringView GroupOf(QStringView key)
{
    static const QString common = QStringLiteral("Common");
    const qsizetype underscore = key.indexOf(u'_');
    return underscore < 0 ? QStringView(common) : key.left(underscore);
}

// The layout's order of two resource keys given with their groups: by group,
// then by key; below, at or above 0 as CompareStrings. A read and a save
// judge a file's order alike.
int CompareInLayout(QStringView groupA, QStringView a, QStringView groupB, QStringView b)
{
    const int byGroup = groupA == groupB ? 0 : CompareStrings(groupA, groupB, false);
    return byGroup != 0 ? byGroup : CompareStrings(a, b, false);
}

// Meta values stay one line of the document.
QString EscapeMeta(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case 0x2028:
            out += QStringLiteral("\\L");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString UnescapeMeta(QStringView value)
{
    if (!value.contains(u'\\'))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'L')
            out += QChar(0x2028);
        else
            out += next;
    }
    return out;
}

QString ReadMeta(TBRKIniFile &doc, const QString &key)
{
    return UnescapeMeta(doc.ReadString(AndroidResources::MetaSection, key, QString()));
}

void WriteMeta(TBRKIniFile &doc, const QString &key, const QString &value)
{
    doc.WriteString(AndroidResources::MetaSection, key, EscapeMeta(value));
}

bool IsQuantity(QStringView text)
{
    return AndroidResources::PluralQuantities().contains(text);
}

} // namespace

// --- Keys, notes and attributes ------------------------------------------------

bool AndroidResources::IsMetaSection(QStringView section)
{
    return section.compare(MetaSection, Qt::CaseInsensitive) == 0;
}

bool AndroidResources::HasMeta(TBRKIniFile &doc)
{
    const TBRKIniFileSection *section = doc.GetSection(MetaSection, false);
    if (!section)
        return false;
    for (qsizetype i = 0; i < section->Count(); ++i) {
        const QStringView key = TBRKIniFileSection::KeyOf(section->Strings(i));
        if (key.compare(kFormatKey, Qt::CaseInsensitive) != 0 &&
            key.compare(kFolderKey, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

const QStringList &AndroidResources::PluralQuantities()
{
    static const QStringList quantities = {QStringLiteral("zero"), QStringLiteral("one"),
                                           QStringLiteral("two"),  QStringLiteral("few"),
                                           QStringLiteral("many"), QStringLiteral("other")};
    return quantities;
}

AndroidResources::TEntryKey AndroidResources::ParseKey(QStringView key)
{
    TEntryKey entry;
    QStringView resource = key;
    if (key.endsWith(u']')) {
        const qsizetype open = key.lastIndexOf(u'[');
        if (open > 0) {
            const QStringView inner = key.sliced(open + 1, key.size() - open - 2);
            bool digits = !inner.isEmpty() && inner.size() <= 6;
            for (QChar c : inner)
                digits = digits && c >= u'0' && c <= u'9';
            if (digits) {
                entry.Kind = TEntryKind::ArrayItem;
                entry.Index = inner.toInt();
                resource = key.left(open);
            } else if (IsQuantity(inner)) {
                entry.Kind = TEntryKind::PluralItem;
                entry.Quantity = inner.toString();
                resource = key.left(open);
            }
        }
    }
    entry.Resource = resource.toString();
    entry.Name = entry.Resource;
    if (resource.endsWith(u'}')) {
        const qsizetype open = resource.lastIndexOf(u'{');
        if (open > 0) {
            entry.Name = resource.left(open).toString();
            entry.Product = resource.sliced(open + 1, resource.size() - open - 2).toString();
        }
    }
    return entry;
}

QString AndroidResources::PluralItemKey(const QString &resource, const QString &quantity)
{
    return resource + u'[' + quantity + u']';
}

QString AndroidResources::ArrayItemKey(const QString &resource, int index)
{
    return resource + u'[' + QStringLiteral("%1").arg(index, 2, 10, QChar(u'0')) + u']';
}

QString AndroidResources::Note(TBRKIniFile &doc, QStringView key)
{
    if (!doc.GetSection(MetaSection, false))
        return {};
    return ReadMeta(doc, kNotePrefix + ParseKey(key).Resource);
}

QString AndroidResources::Attribute(TBRKIniFile &doc, QStringView key, QStringView attribute)
{
    if (!doc.GetSection(MetaSection, false))
        return {};
    const QString attributes = ReadMeta(doc, kAttrPrefix + ParseKey(key).Resource);
    return AndroidText::AttributeValue(attributes, attribute);
}

bool AndroidResources::IsTranslatable(TBRKIniFile &doc, QStringView key)
{
    return Attribute(doc, key, u"translatable") != u"false";
}

QString AndroidResources::FolderOf(TBRKIniFile &doc)
{
    return doc.GetSection(MetaSection, false) ? ReadMeta(doc, kFolderKey) : QString();
}

QString AndroidResources::ShownText(QStringView value)
{
    return AndroidText::ShownText(value);
}

// --- Import --------------------------------------------------------------------

namespace {

class TImporter {
public:
    // infoOnly: the "langInfo_" strings alone, nothing else of the file.
    TImporter(TBRKIniFile &doc, const TXmlDocument &xml, TAndroidImportResult &result, bool infoOnly = false)
        : m_doc(doc), m_xml(xml), m_result(result), m_infoOnly(infoOnly)
    {
    }

    void Run(const QString &fileName)
    {
        const TXmlDocument &xml = m_xml;
        if (xml.HasError()) {
            m_result.XmlError = true;
            m_result.ErrorLine = xml.Error().Line;
            m_result.ErrorColumn = xml.Error().Column;
            m_result.ErrorDescription = xml.Error().Description;
        }
        const TXmlElement resources = xml.FindElement(u"resources", true);
        if (resources.IsNull())
            return;
        m_result.ResourcesFound = true;
        ReadEntities();
        if (m_infoOnly) {
            ReadInfo(resources);
            return;
        }

        QString header;
        bool afterRoot = false;
        for (const TXmlNode &node : xml.Nodes()) {
            if (node.Kind() == TXmlNodeKind::Element) {
                if (node.Element().Name() == resources.Name() && !afterRoot) {
                    afterRoot = true;
                    continue;
                }
                Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                 "The element <%1> outside <resources> is not kept.")
                         .arg(node.Element().Name()));
            } else if (node.Kind() == TXmlNodeKind::Comment || node.Kind() == TXmlNodeKind::Other) {
                if (afterRoot)
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "A comment after </resources> is not kept."));
                else
                    header += node.RawXml() + QStringLiteral("\r\n");
            }
        }
        WriteMeta(m_doc, kFormatKey, QStringLiteral("android"));
        const QString folder = fileName.isEmpty() ? QString() : QFileInfo(fileName).dir().dirName();
        if (folder.startsWith(QStringLiteral("values-")))
            WriteMeta(m_doc, kFolderKey, folder);
        if (!header.isEmpty())
            WriteMeta(m_doc, kHeaderKey, header);
        const QString root = resources.RawAttributes();
        if (!root.isEmpty())
            WriteMeta(m_doc, kRootKey, root);

        ReadResources(resources);
    }

private:
    void Lose(const QString &what) { m_result.Losses.append(what); }

    // The entities the DOCTYPE declares. A reference to one stays that
    // reference in the texts, so the document keeps their names; the DOCTYPE
    // itself goes with the header. Nothing outside the file is ever read.
    void ReadEntities()
    {
        const TXmlDocType docType = m_xml.DocType();
        if (!docType.Present)
            return;
        const bool report = !m_infoOnly;
        if (report && docType.ExternalSubset)
            Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                             "The DOCTYPE names a DTD outside the file; it is not read."));
        for (const TXmlEntity &entity : docType.Entities) {
            if (entity.Parameter) {
                if (report)
                    Lose(
                        QCoreApplication::translate("TLocalizationFormatAndroid",
                                                    "The parameter entity \"%1\" of the DOCTYPE is not read.")
                            .arg(entity.Name));
                continue;
            }
            if (report && entity.External)
                Lose(QCoreApplication::translate(
                         "TLocalizationFormatAndroid",
                         "The entity \"%1\" is declared outside the file; its text is not "
                         "read, and its references are kept as they are.")
                         .arg(entity.Name));
            if (!m_entities.contains(entity.Name))
                m_entities.append(entity.Name);
        }
        if (report && !m_entities.isEmpty())
            WriteMeta(m_doc, kEntitiesKey, m_entities.join(u'\t'));
    }

    // A reference to an entity the file does not declare cannot be shown:
    // Android's compiler refuses it, and the editor reads it as text.
    void ReportUndeclaredEntities(const QString &key, const TXmlElement &element)
    {
        if (m_infoOnly)
            return;
        const QString raw = element.RawXml();
        for (qsizetype at = raw.indexOf(u'&'); at >= 0; at = raw.indexOf(u'&', at + 1)) {
            const qsizetype semicolon = raw.indexOf(u';', at + 1);
            if (semicolon < 0)
                break;
            const QString name = raw.mid(at + 1, semicolon - at - 1);
            static const QStringList kPredefined = {QStringLiteral("lt"), QStringLiteral("gt"),
                                                    QStringLiteral("amp"), QStringLiteral("apos"),
                                                    QStringLiteral("quot")};
            if (name.isEmpty() || name.startsWith(u'#') || kPredefined.contains(name) ||
                m_entities.contains(name) || !XmlText::IsName(name))
                continue;
            Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                             "\"%1\" refers to the entity \"&%2;\", which the file does not "
                                             "declare; it is read as the text \"&%2;\".")
                     .arg(key, name));
        }
    }

    // A section the import writes into, looked up once.
    struct TTarget {
        const QString &Name;
        TBRKIniFileSection *Section = nullptr;
    };

    // Writes a text; like the .lng parser, its line keeps the line of the
    // element it was read from, for reports that point into the file. False
    // when the document refuses the name; `replaced` tells whether the key was
    // there already (a resource named twice), `empty` whether the text is.
    bool WriteText(TTarget &target, const QString &key, const TXmlElement &element, bool *replaced = nullptr,
                   bool *empty = nullptr)
    {
        const QString value = AndroidText::Decode(element, m_entities);
        if (value.contains(u'&'))
            ReportUndeclaredEntities(key, element);
        qsizetype index = -1;
        bool added = false;
        try {
            if (!target.Section) {
                // A refused key must not leave a new, empty section behind.
                if (const QString problem = TBRKIniFileSection::KeyProblem(key); !problem.isEmpty())
                    throw EBRKInvalidName(target.Name, key, problem);
                target.Section = m_doc.GetSection(target.Name, true);
                // Room for every resource at once: the list would otherwise
                // move its lines each time it grows by a quarter.
                const qsizetype room = target.Section->Count() + m_resourceCount;
                if (&target == &m_general && room > target.Section->Capacity())
                    target.Section->SetCapacity(room);
            }
            index = target.Section->WriteEntry(key, value, &added);
        } catch (const EBRKInvalidName &error) {
            m_result.RefusedEntries.append(error.Message());
            return false;
        }
        if (replaced)
            *replaced = !added;
        if (empty)
            *empty = value.isEmpty();
        target.Section->SetObject(index, qintptr(m_xml.LineOf(element)));
        return true;
    }

    // White space between resources: blank, and an empty line when it holds
    // two line breaks. Read without a copy unless it holds a reference.
    static bool IsBlankText(const TXmlNode &node, qsizetype &lineBreaks)
    {
        const QByteArrayView raw = node.Utf8Value();
        if (raw.contains('&')) {
            const QString text = node.Value();
            lineBreaks = text.count(u'\n');
            return XmlText::IsBlank(text);
        }
        lineBreaks = raw.count('\n');
        return std::all_of(raw.cbegin(), raw.cend(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    }

    void ReadInfo(const TXmlElement &resources)
    {
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next()) {
            const TXmlElement element = node.Element();
            if (!element.HasName(u"string"))
                continue;
            // Most names are told apart by their first byte, without a
            // string: a name written without references is what it reads.
            const QByteArrayView raw = element.Utf8Attribute(u"name", true);
            if (!raw.contains('&') &&
                (raw.size() < kInfoPrefix.size() || (raw.front() != 'l' && raw.front() != 'L')))
                continue;
            const QString name = element.Attribute(u"name", true);
            if (IsInfoName(name))
                WriteText(m_file, name.mid(kInfoPrefix.size()), element);
        }
    }

    static bool IsInfoName(const QString &name)
    {
        return name.size() >= kInfoPrefix.size() && (name[0] == u'l' || name[0] == u'L') &&
               StartsWith(name, kInfoPrefix, true);
    }

    void ReadResources(const TXmlElement &resources)
    {
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next())
            m_resourceCount += node.Kind() == TXmlNodeKind::Element ? 1 : 0;
        QStringList comments;
        QString rawComments;
        bool blankLine = false;
        for (TXmlNode node = resources.FirstNode(); !node.IsNull(); node = node.Next()) {
            switch (node.Kind()) {
            case TXmlNodeKind::Comment:
                comments.append(node.Value().trimmed());
                rawComments += node.RawXml() + QStringLiteral("\r\n    ");
                break;
            case TXmlNodeKind::Text: {
                qsizetype lineBreaks = 0;
                if (!IsBlankText(node, lineBreaks))
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "Text directly inside <resources> is not kept: \"%1\".")
                             .arg(node.Value().trimmed().left(40)));
                else if (lineBreaks >= 2 && !m_order.isEmpty())
                    blankLine = true;
                break;
            }
            case TXmlNodeKind::CData:
                Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                 "A CDATA section directly inside <resources> is not kept."));
                break;
            case TXmlNodeKind::Element:
                if (blankLine)
                    m_order.append(QString());
                blankLine = false;
                ReadResource(node, comments, rawComments);
                comments.clear();
                rawComments.clear();
                break;
            default:
                break;
            }
        }
        if (!rawComments.isEmpty()) {
            QString trailer = rawComments;
            while (trailer.endsWith(u' '))
                trailer.chop(1);
            WriteMeta(m_doc, kTrailerKey, trailer);
        }
        Finish();
    }

    void ReadResource(const TXmlNode &node, QStringList comments, const QString &rawComments)
    {
        const TXmlElement element = node.Element();
        bool hasName = false;
        const QString name = element.Attribute(u"name", true, &hasName);
        ++m_result.EntryCount;

        const bool isString = element.HasName(u"string");
        const bool isPlurals = !isString && element.HasName(u"plurals");
        const bool isArray = !isString && !isPlurals && element.HasName(u"string-array");
        if (isString && IsInfoName(name)) {
            // The localization information; the comment before it is the
            // layout's own label.
            if (!WriteText(m_file, name.mid(kInfoPrefix.size()), element))
                return;
            m_order.append(kInfoPrefix + name.mid(kInfoPrefix.size()));
            m_hasInfo = true;
            return;
        }
        const bool plainName = IsPlainName(name);
        if ((isString || isPlurals || isArray) && hasName && !plainName) {
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "The resource \"%1\" has a name the editor cannot show as an entry; it is kept "
                     "as it is, untranslated.")
                     .arg(name));
        }
        if ((!isString && !isPlurals && !isArray) || !hasName || name.isEmpty() || !plainName) {
            KeepRaw(node, rawComments);
            return;
        }

        QString resource = name;
        const QString attributes = element.RawAttributes(u"name");
        const QString product = attributes.isEmpty() ? QString() : element.Attribute(u"product");
        if (!product.isEmpty() && product != u"default") {
            if (!IsPlainName(product)) {
                // The product is part of the entry's key, which cannot hold
                // it: this resource alone stays out of the table, and the
                // file keeps it as it was.
                m_result.RefusedEntries.append(
                    QCoreApplication::translate(
                        "TLocalizationFormatAndroid",
                        "The resource \"%1\" with product \"%2\" cannot be an entry (a "
                        "product holds no \"=\", brackets, braces or line breaks); it "
                        "is kept in the file as it is, untranslated.")
                        .arg(name, product));
                KeepRaw(node, rawComments);
                return;
            }
            resource += u'{' + product + u'}';
        }
        // The layout's group label before the first string of a group is no
        // note: the save writes it again where it belongs.
        if (!comments.isEmpty() && comments.first() == GroupOf(resource))
            comments.removeFirst();
        if (!comments.isEmpty())
            WriteMeta(m_doc, kNotePrefix + resource, comments.join(u'\n'));
        if (!attributes.isEmpty())
            WriteMeta(m_doc, kAttrPrefix + resource, attributes);

        bool replaced = false;
        if (isString) {
            // An empty string is a resource of its own (Android shows nothing
            // rather than the default language's text): kept while empty.
            bool empty = false;
            if (WriteText(m_general, resource, element, &replaced, &empty) && empty)
                m_empty.append(resource);
        } else {
            int index = 0;
            for (const TXmlElement &item : element.Children()) {
                if (!item.HasName(u"item")) {
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "The element <%1> in \"%2\" is not kept.")
                             .arg(item.Name(), resource));
                    continue;
                }
                QString key;
                if (isPlurals) {
                    const QString quantity = item.Attribute(u"quantity");
                    if (!IsQuantity(quantity)) {
                        Lose(QCoreApplication::translate(
                                 "TLocalizationFormatAndroid",
                                 "The item of \"%1\" with quantity \"%2\" is not kept.")
                                 .arg(resource, quantity));
                        continue;
                    }
                    key = AndroidResources::PluralItemKey(resource, quantity);
                } else {
                    key = AndroidResources::ArrayItemKey(resource, index++);
                }
                if (!item.RawAttributes(u"quantity").isEmpty())
                    Lose(QCoreApplication::translate("TLocalizationFormatAndroid",
                                                     "The attributes of an item of \"%1\" are not kept.")
                             .arg(resource));
                bool itemReplaced = false;
                bool itemEmpty = false;
                // An empty item is kept as the file had it, as an empty string is.
                if (WriteText(m_general, key, item, &itemReplaced, &itemEmpty) && itemEmpty)
                    m_empty.append(key);
                replaced = replaced || itemReplaced;
            }
        }
        if (replaced) {
            Lose(QCoreApplication::translate(
                     "TLocalizationFormatAndroid",
                     "A second resource named \"%1\" (names are told apart ignoring case); only the last "
                     "one is kept.")
                     .arg(resource));
        }
        m_order.append(resource);
        FollowLayoutOrder(resource);
    }

    // Whether the texts came in the layout's order so far: by group, then by
    // key, each unit against the one before it.
    void FollowLayoutOrder(const QString &resource)
    {
        const QStringView group = GroupOf(resource);
        if (m_layoutOrder && !m_lastUnit.isNull())
            m_layoutOrder = CompareInLayout(m_lastGroup, m_lastUnit, group, resource) <= 0;
        m_lastUnit = resource;
        m_lastGroup = group;
    }

    // Android names are letters, digits, "_" and "."; anything else could not
    // be told apart from the keys of plural and array items.
    static bool IsPlainName(const QString &name)
    {
        return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'=' || c.unicode() < 0x20;
        });
    }

    void KeepRaw(const TXmlNode &node, const QString &rawComments)
    {
        const QString key = kRawPrefix + QStringLiteral("%1").arg(++m_rawCount, 5, 10, QChar(u'0'));
        WriteMeta(m_doc, key, rawComments + node.RawXml());
        m_order.append(key);
    }

    void Finish()
    {
        if (!m_hasInfo)
            WriteMeta(m_doc, kInfoKey, QStringLiteral("none"));
        // The file's own order wins when it is not the layout's: a save then
        // keeps it instead of sorting the file by groups.
        if (m_rawCount > 0 || !m_layoutOrder)
            WriteMeta(m_doc, kOrderKey, m_order.join(u'\t'));
        if (m_hasInfo && !AndroidResources::HasMeta(m_doc)) {
            // The product's own files (with their information, and nothing
            // the layout does not express): the launcher name and the about
            // texts come from the app build, and an empty value is one not
            // translated yet. Other apps' files keep them.
            for (const QString &key : kNeverImportedKeys)
                m_doc.DeleteKey(kGeneralSection, key);
        } else {
            for (const QString &resource : std::as_const(m_empty))
                WriteMeta(m_doc, kEmptyPrefix + resource, QString());
        }
    }

    TBRKIniFile &m_doc;
    const TXmlDocument &m_xml;
    TAndroidImportResult &m_result;
    const bool m_infoOnly;
    qsizetype m_resourceCount = 0; // elements inside <resources>
    TTarget m_general{kGeneralSection};
    TTarget m_file{kFileSection};
    QStringList m_order;
    QString m_lastUnit;      // the last text's resource key (FollowLayoutOrder)
    QStringView m_lastGroup; // its group, a view into m_lastUnit
    bool m_layoutOrder = true;
    QStringList m_empty;    // strings and items the file held empty
    QStringList m_entities; // the entities the DOCTYPE declares
    int m_rawCount = 0;
    bool m_hasInfo = false;
};

void FillDocument(TBRKIniFile &doc, const TXmlDocument &xml, const QString &fileName,
                  TAndroidImportResult &result, bool infoOnly = false)
{
    doc.BeginUpdate();
    try {
        TImporter(doc, xml, result, infoOnly).Run(fileName);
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
    FillDocument(doc, xml, fileName, out);
}

namespace {

// Whether the text can hold a "langInfo_" name at all. Such a name is written
// with "nfo_" in some letter case (under the collation's comparison of its
// first nine characters ignoring case no other character stands for one of
// these four) or with character references. A file that is UTF-8 as it is
// and holds neither has no such string, and its XML need not be read; a file
// in any other encoding is read.
bool MayHoldInfo(QByteArrayView bytes)
{
    const QByteArrayView utf8 = XmlText::Utf8AsItIs(bytes);
    if (!utf8.data())
        return true;
    const char *const begin = utf8.data();
    const char *const end = begin + utf8.size();
    for (const char *p = begin; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        if (!p)
            break;
        if (p + 1 < end && p[1] == '#')
            return true;
    }
    for (const char *p = begin + 3; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '_', size_t(end - p)));
        if (!p)
            return false;
        if ((p[-3] | 0x20) == 'n' && (p[-2] | 0x20) == 'f' && (p[-1] | 0x20) == 'o')
            return true;
    }
    return false;
}

} // namespace

void TLocalizationFormatAndroid::ImportInfo(TBRKIniFile &doc, const QString &fileName) const
{
    std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
    if (!stream)
        return;
    QByteArray bytes;
    try {
        bytes = stream->ReadRest();
    } catch (const EBRKError &) {
        return; // as Import: an unreadable file reads as no file
    }
    if (!MayHoldInfo(bytes))
        return;
    TXmlDocument xml;
    xml.LoadFromBytes(bytes);
    TAndroidImportResult result;
    FillDocument(doc, xml, fileName, result, true);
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
    FillDocument(doc, xml, QString(), out);
}

// --- Export --------------------------------------------------------------------

namespace {

// Appends ASCII markup. A file is mostly short pieces like these, and
// QByteArray's own append of a C string measures it and goes through the
// general insert.
template <qsizetype N> void Append(QByteArray &out, const char (&literal)[N])
{
    const qsizetype at = out.size();
    out.resize(at + N - 1);
    std::memcpy(out.data() + at, literal, N - 1);
}

// Resource names are identifiers and are written as they are; only the
// characters that would end the attribute or the file for the reader are
// written as references (a NUL is left out), so that a name taken from a
// damaged file cannot make a later import lose that entry and every one
// after it.
void AppendName(QByteArray &out, QStringView name)
{
    const auto special = [](QChar c) { return c == u'&' || c == u'"' || c == u'<' || c == u'\0'; };
    if (std::none_of(name.begin(), name.end(), special)) {
        AndroidText::AppendUtf8(out, name);
        return;
    }
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char *reference;
        switch (name[i].unicode()) {
        case u'&':
            reference = "&amp;";
            break;
        case u'"':
            reference = "&quot;";
            break;
        case u'<':
            reference = "&lt;";
            break;
        case 0:
            reference = "";
            break;
        default:
            continue;
        }
        AndroidText::AppendUtf8(out, name.sliced(run, i - run));
        out += reference;
        run = i + 1;
    }
    AndroidText::AppendUtf8(out, name.sliced(run));
}

// A comment line: the group label, or a resource's note. Groups of resource
// names hold no "-"; a name from a damaged file might, and "--" (or "-->")
// would end the comment early and the file for the reader there. The label
// is only a reading aid: such dashes are spaced out. The same holds for notes.
void AppendComment(QByteArray &out, QStringView text)
{
    Append(out, "    <!-- ");
    if (text.contains(u'-')) {
        QString spaced = text.toString();
        while (spaced.contains(QStringLiteral("--")))
            spaced.replace(QStringLiteral("--"), QStringLiteral("- -"));
        if (spaced.endsWith(u'-'))
            spaced += u' ';
        AndroidText::AppendUtf8(out, spaced);
    } else {
        AndroidText::AppendUtf8(out, text);
    }
    Append(out, " -->\r\n");
}

// The note and attributes of a resource as the notes section holds them
// (escaped).
struct TMeta {
    QStringView Note;
    QStringView Attributes;
};

// One resource of the export: a string, or the items of a plural or array.
// The texts are views into the document's lines, which stay as they are
// while the export reads them.
struct TUnit {
    QStringView Resource; // name, or name{product}
    QStringView Group;
    QStringView Name;
    QStringView Value;                              // String
    std::vector<std::pair<int, QStringView>> Items; // plural (quantity index) or array items
    const TMeta *Meta = nullptr;                    // when the notes section has any
    AndroidResources::TEntryKind Kind = AndroidResources::TEntryKind::String;

    // The product: what follows the name in braces.
    QStringView Product() const
    {
        const qsizetype after = Name.size() + 1;
        return after < Resource.size() ? Resource.sliced(after, Resource.size() - after - 1) : QStringView();
    }
};

class TExporter {
public:
    explicit TExporter(TBRKIniFile &doc)
        : m_doc(doc), m_hasMeta(doc.GetSection(AndroidResources::MetaSection, false)),
          m_entities(m_hasMeta ? ReadMeta(doc, kEntitiesKey).split(u'\t', Qt::SkipEmptyParts) : QStringList())
    {
    }

    // The file as it is written: the start up to <resources>, the resources,
    // the end with the comments after them.
    struct TFile {
        QByteArray Start;
        QByteArray Resources;
        QByteArray End;
    };

    void Build(TFile &file)
    {
        CollectUnits();
        // The resources come first: they tell which namespaces the root
        // must declare.
        file.Resources.reserve(m_textSize);
        const QString order = m_hasMeta ? ReadMeta(m_doc, kOrderKey) : QString();
        if (order.isEmpty())
            WriteLayout(file.Resources);
        else
            WriteFileOrder(file.Resources, order.split(u'\t'));

        QString root = m_hasMeta ? ReadMeta(m_doc, kRootKey) : QString();
        if (m_usesXliff && !root.contains(QStringLiteral("xmlns:xliff=")))
            root += QStringLiteral(" xmlns:xliff=\"") + kXliffNamespace + u'"';
        if (m_usesTools && !root.contains(QStringLiteral("xmlns:tools=")))
            root += QStringLiteral(" xmlns:tools=\"") + kToolsNamespace + u'"';
        Append(file.Start, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
        if (m_hasMeta)
            AndroidText::AppendUtf8(file.Start, ReadMeta(m_doc, kHeaderKey));
        Append(file.Start, "<resources");
        AndroidText::AppendUtf8(file.Start, root);
        Append(file.Start, ">\r\n");
        if (m_hasMeta)
            AndroidText::AppendUtf8(file.End, ReadMeta(m_doc, kTrailerKey));
    }

private:
    // The resources of "General" in layout order (by group, then by key),
    // with their notes and attributes. The lines are read directly; of a key
    // written twice the first line counts, as ReadString reads it.
    void CollectUnits()
    {
        // Most documents hold each resource once, in layout order, with the
        // items of a plural or array together: every file this editor wrote
        // and every file read in its layout. Their units come straight from
        // the lines. Only a document that breaks this order has its
        // resources looked up and sorted.
        IndexMeta();
        if (!Collect(false)) {
            Collect(true);
            // Stable: resources the order calls equal keep the document's
            // order, and a document already in order stays as it is.
            std::stable_sort(m_units.begin(), m_units.end(), LayoutOrder);
        }
        for (TUnit &unit : m_units)
            std::sort(unit.Items.begin(), unit.Items.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
    }

    static bool LayoutOrder(const TUnit &a, const TUnit &b)
    {
        return CompareInLayout(a.Group, a.Resource, b.Group, b.Resource) < 0;
    }

    // The units of the lines in their order. With lookUp a line's resource
    // is looked up among all units. Without, it is the last unit's or a new
    // one; false as soon as a new one does not come after the last in layout
    // order. Both ways find the same units: while each unit comes after the
    // one before, every earlier unit comes before the last (the order is
    // transitive), so a line of an earlier unit's resource would not come
    // after the last.
    bool Collect(bool lookUp)
    {
        m_units.clear();
        m_textSize = 0;
        const TBRKIniFileSection *general = m_doc.GetSection(kGeneralSection, false);
        const qsizetype count = general ? general->Count() : 0;
        QHash<QStringView, qsizetype> byResource;
        if (lookUp)
            byResource.reserve(count);
        QSet<QString> seenItems;
        m_units.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const QString &line = general->Strings(i);
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue;
            // Each line becomes a line of XML of about its own length in
            // UTF-8 and the tags around it.
            m_textSize += line.size() + 40;
            const QStringView key = QStringView(line).left(eq);
            const QStringView value = QStringView(line).sliced(eq + 1);
            TUnit next;
            next.Resource = key;
            next.Name = key;
            AndroidResources::TEntryKey entry;
            if (key.endsWith(u']') || key.endsWith(u'}')) {
                // The resource key and the name are the key's beginning, the
                // product what follows the name in braces.
                entry = AndroidResources::ParseKey(key);
                next.Kind = entry.Kind;
                next.Resource = key.left(entry.Resource.size());
                next.Name = key.left(entry.Name.size());
            }
            next.Group = GroupOf(next.Resource);

            TUnit *unit = nullptr;
            if (lookUp) {
                const auto it = byResource.constFind(next.Resource);
                if (it != byResource.constEnd())
                    unit = &m_units[size_t(*it)];
            } else if (!m_units.empty() && m_units.back().Resource == next.Resource) {
                unit = &m_units.back();
            }
            if (!unit) {
                if (!lookUp && !m_units.empty() && !LayoutOrder(m_units.back(), next))
                    return false;
                if (lookUp)
                    byResource.insert(next.Resource, qsizetype(m_units.size()));
                if (!m_meta.isEmpty()) {
                    const auto meta = m_meta.constFind(next.Resource);
                    if (meta != m_meta.constEnd())
                        next.Meta = &*meta;
                }
                unit = &m_units.emplace_back(std::move(next));
                if (unit->Kind == AndroidResources::TEntryKind::String) {
                    unit->Value = value;
                    continue;
                }
            }
            if (entry.Kind == AndroidResources::TEntryKind::String || entry.Kind != unit->Kind)
                continue;
            const QString folded = key.toString().toCaseFolded();
            if (seenItems.contains(folded))
                continue;
            seenItems.insert(folded);
            const int index = entry.Kind == AndroidResources::TEntryKind::PluralItem
                                  ? int(AndroidResources::PluralQuantities().indexOf(entry.Quantity))
                                  : entry.Index;
            unit->Items.emplace_back(index, value);
        }
        return true;
    }

    // The notes and attributes of the resources, as the notes section holds
    // them; of a resource noted twice the last line counts. Most documents
    // have none or few.
    void IndexMeta()
    {
        const TBRKIniFileSection *section = m_doc.GetSection(AndroidResources::MetaSection, false);
        for (qsizetype i = 0; section && i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            const QStringView key = TBRKIniFileSection::KeyOf(line);
            if (key.startsWith(kNotePrefix))
                m_meta[key.sliced(kNotePrefix.size())].Note = QStringView(line).sliced(key.size() + 1);
            else if (key.startsWith(kAttrPrefix))
                m_meta[key.sliced(kAttrPrefix.size())].Attributes = QStringView(line).sliced(key.size() + 1);
        }
    }

    // Empty values are not translated yet and are not written; an empty
    // string the file held is written as it was.
    bool IsEmpty(const TUnit &unit)
    {
        if (unit.Kind == AndroidResources::TEntryKind::String)
            return unit.Value.isEmpty() && !KeptEmpty(unit.Resource);
        return std::all_of(unit.Items.cbegin(), unit.Items.cend(), [&](const auto &item) {
            return item.second.isEmpty() && !KeptEmpty(ItemKey(unit, item.first));
        });
    }

    // A string or item the file held empty, written back while empty.
    bool KeptEmpty(QStringView key)
    {
        return m_hasMeta && m_doc.ExistsKey(AndroidResources::MetaSection, QString(kEmptyPrefix).append(key));
    }

    static QString ItemKey(const TUnit &unit, int index)
    {
        const QString resource = unit.Resource.toString();
        return unit.Kind == AndroidResources::TEntryKind::PluralItem
                   ? AndroidResources::PluralItemKey(resource, AndroidResources::PluralQuantities()[index])
                   : AndroidResources::ArrayItemKey(resource, index);
    }

    bool WritesInfo()
    {
        if (!m_hasMeta || ReadMeta(m_doc, kInfoKey) != u"none")
            return true;
        for (const char16_t *key : {u"Name", u"Author", u"LangId"}) {
            if (!m_doc.ReadString(kFileSection, QString::fromUtf16(key), QString()).isEmpty())
                return true;
        }
        return false;
    }

    void WriteInfoEntry(QByteArray &out, const QString &key)
    {
        Append(out, "    <string name=\"");
        AppendName(out, kInfoPrefix + key);
        Append(out, "\">");
        Encode(m_doc.ReadString(kFileSection, key, QString()), out);
        Append(out, "</string>\r\n");
    }

    void WriteInfo(QByteArray &out)
    {
        Append(out, "    <!-- Localization Info -->\r\n");
        for (const char16_t *key : {u"Name", u"Author", u"LangId"})
            WriteInfoEntry(out, QString::fromUtf16(key));
    }

    void WriteLayout(QByteArray &out)
    {
        if (WritesInfo())
            WriteInfo(out);
        for (size_t i = 0; i < m_units.size(); ++i) {
            const TUnit &unit = m_units[i];
            if (IsEmpty(unit))
                continue;
            // The comment belongs to the group's first key in sorted order, so a
            // group whose first key is empty gets no comment of its own.
            // The empty line parts it from what comes before; at the top of a
            // file without the information block there is nothing to part.
            if (i == 0 || unit.Group != m_units[i - 1].Group) {
                if (!out.isEmpty())
                    Append(out, "\r\n");
                AppendComment(out, unit.Group);
            }
            WriteUnit(out, unit);
        }
    }

    void WriteFileOrder(QByteArray &out, const QStringList &order)
    {
        QHash<QString, const TUnit *> byResource;
        for (const TUnit &unit : m_units)
            byResource.insert(unit.Resource.toString().toCaseFolded(), &unit);
        QSet<const TUnit *> written;
        bool infoWritten = false;
        const bool info = WritesInfo();
        bool infoInOrder = false;
        for (const QString &item : order)
            infoInOrder = infoInOrder || item.startsWith(kInfoPrefix);
        if (info && !infoInOrder) {
            WriteInfo(out);
            infoWritten = true;
        }
        for (const QString &item : order) {
            if (item.isEmpty()) {
                Append(out, "\r\n");
            } else if (item.startsWith(kRawPrefix)) {
                const QString raw = ReadMeta(m_doc, item);
                if (!raw.isEmpty()) {
                    Append(out, "    ");
                    AndroidText::AppendUtf8(out, raw);
                    Append(out, "\r\n");
                }
            } else if (item.startsWith(kInfoPrefix)) {
                if (info && !infoWritten)
                    WriteInfoEntry(out, item.mid(kInfoPrefix.size()));
            } else if (const TUnit *unit = byResource.value(item.toCaseFolded())) {
                written.insert(unit);
                if (!IsEmpty(*unit))
                    WriteUnit(out, *unit);
            }
        }
        for (const TUnit &unit : m_units) {
            if (!written.contains(&unit) && !IsEmpty(unit))
                WriteUnit(out, unit);
        }
    }

    AndroidText::TEncoded Encode(QStringView value, QByteArray &out)
    {
        const AndroidText::TEncoded encoded = AndroidText::Encode(value, out, m_entities);
        m_usesXliff = m_usesXliff || encoded.UsesXliff;
        return encoded;
    }

    void WriteUnit(QByteArray &out, const TUnit &unit)
    {
        const TMeta meta = unit.Meta ? *unit.Meta : TMeta();
        if (!meta.Note.isEmpty())
            AppendComment(out, UnescapeMeta(meta.Note));
        QString attributes = meta.Attributes.isEmpty() ? QString() : UnescapeMeta(meta.Attributes);
        const QStringView product = unit.Product();
        if (!product.isEmpty() && AndroidText::AttributeValue(attributes, u"product").isEmpty()) {
            // The product as the file gets it, read back to join the text of
            // the other attributes.
            QByteArray text = " product=\"";
            AppendName(text, product);
            attributes += QString::fromUtf8(text) + u'"';
        }
        m_usesTools =
            m_usesTools || (!attributes.isEmpty() && attributes.contains(QStringLiteral(" tools:")));
        switch (unit.Kind) {
        case AndroidResources::TEntryKind::String: {
            StartTag(out, "    <string name=\"", unit, attributes);
            const qsizetype tagEnd = out.size();
            Append(out, ">");
            const AndroidText::TEncoded encoded = Encode(unit.Value, out);
            // The resource compiler refuses several arguments without
            // positions unless the string says it is no format; a template
            // that compiled says so already, a new translation gets it here.
            if (!encoded.PositionalFormatOk &&
                AndroidText::AttributeValue(attributes, u"formatted").isEmpty() &&
                AndroidText::AttributeValue(attributes, u"translatable") != u"false")
                out.insert(tagEnd, " formatted=\"false\"");
            Append(out, "</string>\r\n");
            break;
        }
        case AndroidResources::TEntryKind::PluralItem:
            StartTag(out, "    <plurals name=\"", unit, attributes);
            Append(out, ">\r\n");
            for (const auto &[index, value] : unit.Items) {
                if (value.isEmpty() && !KeptEmpty(ItemKey(unit, index)))
                    continue;
                Append(out, "        <item quantity=\"");
                AndroidText::AppendUtf8(out, AndroidResources::PluralQuantities()[index]);
                Append(out, "\">");
                Encode(value, out);
                Append(out, "</item>\r\n");
            }
            Append(out, "    </plurals>\r\n");
            break;
        case AndroidResources::TEntryKind::ArrayItem: {
            // Items are found by their place: one left empty stays in place.
            StartTag(out, "    <string-array name=\"", unit, attributes);
            Append(out, ">\r\n");
            int next = 0;
            for (const auto &[index, value] : unit.Items) {
                for (; next < index; ++next)
                    Append(out, "        <item></item>\r\n");
                Append(out, "        <item>");
                Encode(value, out);
                Append(out, "</item>\r\n");
                next = index + 1;
            }
            Append(out, "    </string-array>\r\n");
            break;
        }
        }
    }

    // The start tag of a resource without its closing ">", from its start
    // ("    <string name=\"").
    template <qsizetype N>
    static void StartTag(QByteArray &out, const char (&start)[N], const TUnit &unit,
                         const QString &attributes)
    {
        Append(out, start);
        AppendName(out, unit.Name);
        Append(out, "\"");
        AndroidText::AppendUtf8(out, attributes);
    }

    TBRKIniFile &m_doc;
    const bool m_hasMeta;
    const QStringList m_entities; // the entities the file declares (references stay references)
    std::vector<TUnit> m_units;
    QHash<QStringView, TMeta> m_meta; // by resource key; unchanged once read
    qsizetype m_textSize = 0;
    bool m_usesXliff = false;
    bool m_usesTools = false;
};

} // namespace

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
    static const QByteArray kClosing = QByteArrayLiteral("</resources>");
    TExporter::TFile file;
    try {
        TExporter(doc).Build(file);
    } catch (...) {
        // The closing line goes out even when building the file failed; the
        // failure follows.
        try {
            WriteBytes(stream, kClosing);
        } catch (...) {
        }
        throw;
    }
    file.End += kClosing;
    for (const QByteArray *part : {&file.Start, &file.Resources, &file.End})
        WriteBytes(stream, *part);
}
