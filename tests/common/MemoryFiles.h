#pragma once
// Translation memory files made by hand for the tests of memories that
// cannot be used as they are: a sound memory of this editor to cut short or
// mark read-only, statements run on a connection of the test's own (another
// program's database, a later layout), and bytes that are no database.
// Users need Qt SQL.

#include "uLangEditorCore.Memory.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace TestSupport {

// The language MakeMemory stores its translations for (German).
constexpr int kMemoryLanguage = 1031;

// A memory of this editor that knows "Close" ("Schließen", from earlier.lng,
// Main\Close), with enough other texts to span many pages (a cut then lands
// inside the data).
inline void MakeMemory(const QString &file)
{
    TLangEditorMemory memory(file);
    ASSERT_EQ(memory.State(), TLangEditorMemoryState::Ready) << memory.Error().toStdString();
    const QString from = QStringLiteral("earlier.lng");
    std::vector<TLangEditorMemoryUnit> units{
        {QStringLiteral("Close"), QStringLiteral("Schließen"), from, QStringLiteral("Main\\Close")}};
    for (int i = 0; i < 400; ++i)
        units.push_back({QStringLiteral("Message number %1 of the product's long list").arg(i),
                         QStringLiteral("Meldung Nummer %1 der langen Liste").arg(i), from,
                         QStringLiteral("Messages\\M%1").arg(i)});
    ASSERT_TRUE(memory.StoreFile(kMemoryLanguage, from, units)) << memory.Error().toStdString();
}

// Statements on a connection of the test's own, closed at once.
inline void Sql(const QString &file, const QStringList &statements)
{
    const QString name = QStringLiteral("memory-files-test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The same bytes for the same seed on every run.
inline QByteArray PseudoRandomBytes(qsizetype count, quint32 seed)
{
    QByteArray bytes(count, '\0');
    for (char &byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    return bytes;
}

} // namespace TestSupport
