#pragma once
// The name a localization file goes by in the translation memory, whichever
// program fed it: the window when the file is saved, oblu-lang-tool's
// "memory add" in a team's CI. A file in a repository is named by the
// repository's folder and its path from there ("product/lang/German.lng"),
// so that every translator's checkout and the CI's one (of the same folder
// name, as a clone and a CI checkout name it by default) feed one file,
// which each feed replaces, while another product's file at the same path
// keeps a name of its own; "where used" names it as the team knows it. A
// file outside a repository goes by its absolute path.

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
