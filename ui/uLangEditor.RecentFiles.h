#pragma once
// The localizations opened last, for "Open recent" in the File menu.
//
// Behaviour callers rely on:
// - Most recent first, at most MaxCount (10) entries, each path once: adding
//   a path that is in the list moves it to the front. Paths are compared
//   after QDir::cleanPath, exactly (file names on this system are case
//   sensitive); an empty path is never added.
// - Kept in the settings file in a section of its own, "RecentFiles", keys
//   "File1" (most recent) to "File10". Save deletes the section and writes it
//   anew after everything else, so it never moves the sections the editor's
//   settings keep, and an emptied list leaves no section. Load takes the keys
//   in number order, skipping empty, repeated and surplus ones.
// - Prune removes the entries whose file no longer exists and returns them.

#include <QStringList>

#include <functional>

class TBRKIniFile;

class TLangEditorRecentFiles {
public:
    static constexpr int MaxCount = 10;
    static constexpr char16_t Section[] = u"RecentFiles";

    const QStringList &Items() const { return m_items; }
    void Add(const QString &fileName);
    bool Remove(const QString &fileName);
    void Clear() { m_items.clear(); }
    QStringList Prune(const std::function<bool(const QString &)> &exists);

    void Load(TBRKIniFile &settings);
    void Save(TBRKIniFile &settings) const;

private:
    QStringList m_items;
};
