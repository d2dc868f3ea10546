// Reading the template of a command, and what makes a template unusable: a
// template that gives no entry would report every entry of the file as
// unused and let a check pass, an upgrade stamp no version.
#include "LangTool.Internal.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

namespace LangTool {

namespace {

// True when some section holds a line.
bool HoldsAnything(TLangIniFile &doc)
{
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        if (doc.Sections().Items(s)->Count() > 0)
            return true;
    }
    return false;
}

// True when the template gives the table a row: a line in a section other
// than "File" and the hidden section of an Android file.
bool GivesEntries(TLangIniFile &doc)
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

} // namespace

std::unique_ptr<TLangIniFile> LoadTemplate(const TTemplateRef &tmpl, bool versionOnly)
{
    auto doc = std::make_unique<TLangIniFile>();
    if (versionOnly) {
        tmpl.Format->ImportInfo(*doc, tmpl.Path);
        doc->SetModified(false);
        if (HoldsAnything(*doc))
            return doc;
        // No information at all: whether the template can be used shows in
        // the whole of it.
        doc = std::make_unique<TLangIniFile>();
    }
    const TLocalizationFormatAndroid *android = TLocalizationFormatAndroid::Instance();
    TAndroidImportResult result;
    if (tmpl.Format == android)
        android->Import(*doc, tmpl.Path, &result);
    else
        tmpl.Format->Import(*doc, tmpl.Path);
    doc->SetModified(false);
    if (!GivesEntries(*doc)) {
        throw ELangToolError(
            QStringLiteral("template \"%1\" gives no entry: it is empty, holds only a byte-order "
                           "mark or is not in its format (%2); it cannot be used")
                .arg(tmpl.Name, tmpl.Format->GetDescription()),
            ecFailure);
    }
    if (result.XmlError) {
        throw ELangToolError(
            QStringLiteral("template \"%1\": line %2, column %3: the XML is broken here (%4); "
                           "a template read only in part cannot be used")
                .arg(tmpl.Name)
                .arg(result.ErrorLine)
                .arg(result.ErrorColumn)
                .arg(result.ErrorDescription),
            ecFailure);
    }
    return doc;
}

} // namespace LangTool
