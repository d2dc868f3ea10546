// Reading the template of a command. What makes a template unusable is the
// model's judgement, which the window shares (uLangEditorCore.Templates.Usable):
// a template that gives no entry would report every entry of the file as
// unused and let a check pass, an upgrade stamp no version.
#include "LangTool.Internal.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditorCore.Templates.Usable.h"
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

} // namespace

std::unique_ptr<TLangIniFile> LoadTemplate(const TTemplateRef &tmpl, bool versionOnly)
{
    auto doc = std::make_unique<TLangIniFile>();
    TLangTemplateUse use;
    if (versionOnly) {
        tmpl.Format->ImportInfo(*doc, tmpl.Path);
        doc->SetModified(false);
        if (HoldsAnything(*doc))
            return doc;
        // No information at all: whether the template can be used is judged
        // without keeping its entries, which the upgrade does not need.
        use = JudgeTemplate(tmpl.Path, *tmpl.Format);
    } else {
        use = ReadTemplate(*doc, tmpl.Path, *tmpl.Format);
    }
    if (use.Fault == TLangTemplateUse::TFault::NoEntries) {
        throw ELangToolError(
            QStringLiteral("template \"%1\" gives no entry: it is empty, holds only a byte-order "
                           "mark or is not in its format (%2); it cannot be used")
                .arg(tmpl.Name, tmpl.Format->GetDescription()),
            ecFailure);
    }
    if (use.Fault == TLangTemplateUse::TFault::BrokenXml) {
        throw ELangToolError(
            QStringLiteral("template \"%1\": line %2, column %3: the XML is broken here (%4); "
                           "a template read only in part cannot be used")
                .arg(tmpl.Name)
                .arg(use.Line)
                .arg(use.Column)
                .arg(use.XmlError),
            ecFailure);
    }
    return doc;
}

} // namespace LangTool
