#pragma once
// The name a localization file goes by in the translation memory, whichever
// program fed it: the window when the file is saved, oblu-lang-tool's
// "memory add" in a team's CI. A file in a repository is named by its path
// from the repository's root ("lang/Product-German.lng"), so that every
// translator's checkout and the CI's one feed one file, which each feed
// replaces, and "where used" names it as the team knows it; a file outside a
// repository by its absolute path.

#include <QString>
#include <QStringList>

// The repository's root is the nearest folder at or above the file's that
// holds ".git" (a folder, or the file of a worktree or submodule).
QString MemoryFileName(const QString &path);

// The names earlier versions stored the file under that differ from
// MemoryFileName: its absolute path (the window), the path as it was given
// (the tool's command line). A store under the file's name empties them, so
// that the file's units stand in the memory once.
QStringList MemoryFormerFileNames(const QString &path, const QString &given = QString());
