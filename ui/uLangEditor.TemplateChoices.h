#pragma once
// The template chosen for each localization, so that a file two templates
// fit alike comes with the one chosen last time preselected.
//
// Behaviour callers rely on:
// - Files are told apart by their absolute, cleaned path: two files of one
//   name in different folders have choices of their own.
// - Remember puts the file first; at most MaxCount (100) files are kept, the
//   one chosen for longest ago dropped first. Empty names are not kept.
// - Kept in the settings file in a section of its own, "TemplateChoices",
//   pairs of keys "File1"/"Template1" (most recent) onwards. Save deletes the
//   section and writes it anew, so an emptied list leaves no section; Load
//   skips pairs with an empty half and files seen already.

#include <QString>

#include <utility>
#include <vector>

class TBRKIniFile;

class TLangEditorTemplateChoices {
public:
    static constexpr int MaxCount = 100;
    static constexpr char16_t Section[] = u"TemplateChoices";

    // The template chosen last for the file; empty when none was.
    QString Find(const QString &fileName) const;
    void Remember(const QString &fileName, const QString &templateName);

    void Load(TBRKIniFile &settings);
    void Save(TBRKIniFile &settings) const;

private:
    std::vector<std::pair<QString, QString>> m_items; // file, template; most recent first
};
