#pragma once
// The feeds of the window's memory that failed because the team's server
// could not be reached, kept to be stored once it answers again: a file
// saved while the server is away reaches the team memory then, not only at
// its next save.
//
// - Of each file (and language) only the latest feed is kept; a feed of the
//   file that is stored makes the kept one needless.
// - Used by the thread of the memory's service, after each of its tasks: a
//   task that reached the server (the memory is Ready again) lets the kept
//   feeds follow it, in the order of their files.
// - A feed the server refuses for another reason than the connection is
//   not kept: it would fail again.
// - A file is stored under its name in the memory (MemoryFileName: its
//   repository's folder and the path in it, as oblu-lang-tool's "memory
//   add" names it), and
//   what earlier versions stored under its absolute path is emptied.

#include "uLangEditorCore.Memory.h"

#include <map>
#include <utility>

class TLangEditorMemoryRefeeds {
public:
    // Stores the file's units; the memory's error when nothing was stored,
    // saying so when they are kept for later; empty when they were stored.
    QString Store(TLangEditorMemory &memory, int langId, const QString &file,
                  const std::vector<TLangEditorMemoryUnit> &units);
    // Stores the kept feeds while the memory is Ready; the errors of those
    // it refused (which are dropped).
    QStringList StoreKept(TLangEditorMemory &memory);
    bool IsEmpty() const { return m_kept.empty(); }

private:
    static bool StoreNamed(TLangEditorMemory &memory, int langId, const QString &file,
                           const std::vector<TLangEditorMemoryUnit> &units);

    std::map<std::pair<int, QString>, std::vector<TLangEditorMemoryUnit>> m_kept;
};
