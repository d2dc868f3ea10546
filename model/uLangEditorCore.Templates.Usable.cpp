// Reading a template and judging whether it can be used.
#include "uLangEditorCore.Templates.Usable.h"

#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXml.h"

// Stops at the first line found in a section that counts. A section header with no lines under it
// gives no row, so a file of bare headers is judged like an empty one.
bool TemplateGivesEntries(TLangIniFile &doc)
{
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const TBRKIniFileSection *section = doc.Sections().Items(s);
        if (EqualsIgnoringCase(section->Name(), u"File") || AndroidResources::IsMetaSection(section->Name()))
            continue;
        if (section->Count() > 0)
            return true;
    }
    return false;
}

TLangTemplateUse ReadTemplate(TLangIniFile &doc, const QString &path, const TLocalizationFormat &format)
{
    // Cleared before the probe, so when the probe throws, the caller's document is empty instead
    // of still holding an earlier template.
    doc.Clear();
    {
        // The formats read a file they cannot open as an empty one; the
        // system's reason says more than "gives no entry" would.
        TBRKFileStream probe(path, TBRKFileMode::Read);
    }
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    // Only the Android import fills this. For other formats it stays as constructed, so BrokenXml
    // is meant for Android templates alone.
    TAndroidImportResult result;
    if (&format == android)
        android->ImportForReading(doc, path, &result); // a template is never saved
    else
        format.Import(doc, path);
    // Filling the document must not count as an edit by the user.
    doc.SetModified(false);
    TLangTemplateUse use;
    // XML that breaks before its first entry ends here with Line and Column still 0; a break after
    // one entry reaches the next branch and reports its position.
    if (!TemplateGivesEntries(doc)) {
        use.Fault = TLangTemplateUse::TFault::NoEntries;
    } else if (result.XmlError) {
        use.Fault = TLangTemplateUse::TFault::BrokenXml;
        use.Line = result.ErrorLine;
        use.Column = result.ErrorColumn;
        use.XmlError = result.ErrorDescription;
    }
    return use;
}

// The content is already in memory, so no file is probed and the only possible fault is NoEntries.
TLangTemplateUse TakeTemplate(TLangIniFile &doc, TBRKIniFile &read)
{
    doc.TakeContent(read);
    doc.SetModified(false);
    TLangTemplateUse use;
    if (!TemplateGivesEntries(doc))
        use.Fault = TLangTemplateUse::TFault::NoEntries;
    return use;
}

namespace {

// A resource of the kinds that give the table rows, other than an
// information string: the first one found is enough.
bool GivesEntry(const TXmlElement &element)
{
    if (!element.HasName(u"string") && !element.HasName(u"plurals") && !element.HasName(u"string-array"))
        return false;
    const QString name = element.Attribute(u"name", true);
    if (name.isEmpty() || StartsWith(name, u"langInfo_", true))
        return false;
    // A string counts even when its text is empty, while plurals or a string-array need at least
    // one child element to give a row.
    return element.HasName(u"string") || element.HasChildElements();
}

} // namespace

TLangTemplateUse JudgeTemplate(const QString &path, const TLocalizationFormat &format)
{
    if (&format != TLocalizationFormatAndroid::Instance()) {
        TLangIniFile scratch;
        return ReadTemplate(scratch, path, format);
    }
    {
        TBRKFileStream probe(path, TBRKFileMode::Read);
    }
    TXmlDocument xml;
    xml.LoadFromFile(path);
    const TXmlElement resources = xml.FindElement(u"resources", true);
    bool entries = false;
    if (!resources.IsNull()) {
        // Ends at the first entry. The kind is tested first, so comments and text between the
        // resources never reach GivesEntry.
        for (TXmlNode node = resources.FirstNode(); !node.IsNull() && !entries; node = node.Next())
            entries = node.Kind() == TXmlNodeKind::Element && GivesEntry(node.Element());
    }
    TLangTemplateUse use;
    // Same order of faults as in ReadTemplate, so both give one verdict; a missing resources
    // element also lands here.
    if (!entries) {
        use.Fault = TLangTemplateUse::TFault::NoEntries;
    } else if (xml.HasError()) {
        use.Fault = TLangTemplateUse::TFault::BrokenXml;
        use.Line = xml.Error().Line;
        use.Column = xml.Error().Column;
        use.XmlError = xml.Error().Description;
    }
    return use;
}
