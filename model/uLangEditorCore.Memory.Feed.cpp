// The feed side of the memory's service: the units a window takes from its
// table are made whole on the worker a chunk at a time, a feed that is
// cancelled (a newer feed of its file, or the window closed) stops between
// chunks and stores nothing, and a file whose units are those stored for it
// last is not stored again, so that opening a big file again costs the
// memory nothing.

#include "uLangEditorCore.h"
#include "uLangEditorCore.Memory.Refeed.h"
#include "uLangEditorCore.Memory.h"

namespace {

// Units made whole between two looks at the cancel flag.
constexpr size_t kFeedChunk = 16384;

constexpr quint64 kPrintBasis = 14695981039346656037ULL;

// FNV-1a over a text's length and its UTF-16 units: the length keeps
// ("ab", "c") and ("a", "bc") apart.
quint64 AddToPrint(quint64 print, QStringView text)
{
    const auto add = [&print](quint64 value) { print = (print ^ value) * 1099511628211ULL; };
    add(quint64(text.size()));
    for (const QChar c : text)
        add(c.unicode());
    return print;
}

// What the memory would hold of a file after storing these units, in their
// order; two sets of units that differ in any text, key or order differ
// here unless all 64 bits collide.
quint64 UnitsPrint(const std::vector<TLangEditorMemoryUnit> &units)
{
    quint64 print = AddToPrint(kPrintBasis, QString::number(units.size()));
    for (const TLangEditorMemoryUnit &unit : units) {
        print = AddToPrint(print, unit.Source);
        print = AddToPrint(print, unit.Target);
        print = AddToPrint(print, unit.Key);
    }
    return print;
}

} // namespace

TLangEditorMemoryFeed MemoryFeedOf(const TLangEditorTable &table)
{
    // The main thread's share of a feed, so only what cannot wait: the rows'
    // strings taken (shared, no copies), the whole keys made later.
    TLangEditorMemoryFeed feed;
    feed.Units.reserve(size_t(table.RowCount()));
    qsizetype group = -1;
    for (TLangEditorRowPos pos = table.First(); pos.IsValid(); pos = table.Next(pos)) {
        const TLangEditorTableRow &row = table.Row(pos);
        if (row.State != vsValid || row.TranslatedValue.isEmpty() || row.DefaultValue.isEmpty())
            continue;
        if (pos.Group != group) {
            group = pos.Group;
            feed.Sections.push_back({row.Section, feed.Units.size()});
        }
        feed.Units.push_back({row.DefaultValue, row.TranslatedValue, QString(), row.Key});
        feed.Sections.back().End = feed.Units.size();
    }
    return feed;
}

void TLangEditorMemoryService::Feed(int langId, const QString &file, TLangEditorMemoryFeed feed,
                                    QHash<QString, QString> leaveOut)
{
    Post(
        [this, langId, file, feed = std::move(feed), leaveOut = std::move(leaveOut),
         cancel = StartFeed(file)](TLangEditorMemory &memory) mutable {
            std::vector<TLangEditorMemoryUnit> &units = feed.Units;
            // Made whole in place: "Section\Key" and the file, the units
            // left out closed up behind.
            size_t kept = 0;
            size_t next = 0;
            for (const TLangEditorMemoryFeed::TSection &section : feed.Sections) {
                for (; next < section.End; ++next) {
                    if (next % kFeedChunk == 0 && next > 0) {
                        if (m_chunkHook)
                            m_chunkHook(*cancel);
                        if (*cancel)
                            return;
                    }
                    TLangEditorMemoryUnit &unit = units[next];
                    QString key = section.Name;
                    key.append(u'\\').append(unit.Key);
                    const auto taken = leaveOut.constFind(key);
                    if (taken != leaveOut.constEnd() && *taken == unit.Target)
                        continue;
                    unit.Key = std::move(key);
                    unit.File = file;
                    if (kept != next)
                        units[kept] = std::move(unit);
                    ++kept;
                }
            }
            units.resize(kept);
            if (m_chunkHook)
                m_chunkHook(*cancel);
            Store(memory, langId, file, units, cancel);
        },
        false);
}

void TLangEditorMemoryService::CancelFeeds(const QString &file)
{
    std::lock_guard lock(m_mutex);
    for (const auto &[fed, cancel] : m_openFeeds) {
        if (fed == file)
            *cancel = true;
    }
}

void TLangEditorMemoryService::SetFeedChunkHookForTesting(
    std::function<void(const std::atomic<bool> &cancelled)> hook)
{
    std::lock_guard lock(m_mutex);
    m_chunkHook = std::move(hook);
}

TLangEditorMemoryService::TCancelFlag TLangEditorMemoryService::StartFeed(const QString &file)
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(m_mutex);
    // A flag only this list still holds belongs to a task that is gone.
    std::erase_if(m_openFeeds, [](const auto &feed) { return feed.second.use_count() == 1; });
    m_openFeeds.emplace_back(file, cancel);
    return cancel;
}

void TLangEditorMemoryService::Store(TLangEditorMemory &memory, int langId, const QString &file,
                                     const std::vector<TLangEditorMemoryUnit> &units,
                                     const TCancelFlag &cancel)
{
    if (*cancel)
        return;
    const std::pair<int, QString> key{langId, file};
    const quint64 print = UnitsPrint(units);
    // A feed kept for a server that was away may stand between: then the
    // units go to the memory as ever.
    const auto stored = m_storedPrints.find(key);
    if (!m_shared && stored != m_storedPrints.end() && stored->second == print && m_refeeds->IsEmpty())
        return;
    m_storedPrints.erase(key);
    memory.SetStoreCancel(cancel.get());
    const QString error = m_refeeds->Store(memory, langId, file, units);
    memory.SetStoreCancel(nullptr);
    if (error.isEmpty())
        m_storedPrints[key] = print;
    else if (!*cancel)
        ReportProblem(error);
}
