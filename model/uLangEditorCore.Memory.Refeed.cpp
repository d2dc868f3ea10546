/*
 * Stores a file's units in the memory and holds back the feeds that fail while the memory is
 * Unreachable, under their language and file. Store tries at once and then drops or replaces the
 * held feed; StoreKept later sends the held ones through the same StoreNamed. Both look at State()
 * right after a failure to tell a lost connection from a refusal.
 */
#include "uLangEditorCore.Memory.Refeed.h"

#include "uLangEditorCore.Memory.FileNames.h"

#include <QCoreApplication>

bool TLangEditorMemoryRefeeds::StoreNamed(TLangEditorMemory &memory, int langId, const QString &file,
                                          const std::vector<TLangEditorMemoryUnit> &units)
{
    if (!memory.StoreFile(langId, MemoryFileName(file), units))
        return false;
    // Emptied only after the new name holds the units, so a failure in between leaves an extra
    // copy rather than none.
    for (const QString &former : MemoryFormerFileNames(file))
        if (!memory.StoreFile(langId, former, {}))
            return false;
    return true;
}

QString TLangEditorMemoryRefeeds::Store(TLangEditorMemory &memory, int langId, const QString &file,
                                        const std::vector<TLangEditorMemoryUnit> &units)
{
    const std::pair<int, QString> key{langId, file};
    if (StoreNamed(memory, langId, file, units)) {
        m_kept.erase(key);
        return {};
    }
    if (memory.State() != TLangEditorMemoryState::Unreachable) {
        m_kept.erase(key);
        return memory.Error();
    }
    m_kept[key] = units;
    return memory.Error() + u' ' +
           QCoreApplication::translate("TLangEditorMemory",
                                       "The translations of \"%1\" are stored once it answers again.")
               .arg(file);
}

QStringList TLangEditorMemoryRefeeds::StoreKept(TLangEditorMemory &memory)
{
    QStringList refused;
    // Each pass erases the first entry or leaves the memory Unreachable, which ends the loop.
    while (!m_kept.empty() && memory.State() == TLangEditorMemoryState::Ready) {
        const auto first = m_kept.begin();
        if (StoreNamed(memory, first->first.first, first->first.second, first->second)) {
            m_kept.erase(first);
        } else if (memory.State() != TLangEditorMemoryState::Unreachable) {
            refused << memory.Error();
            m_kept.erase(first);
        }
        // Lost again: the rest waits for the next task that gets through.
    }
    return refused;
}
