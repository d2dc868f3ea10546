// The text exchange formats: the shared Import/Export of entries named
// "<section>\<key>", and the plain-text and CSV files they go through.
#include "uLangEditorFormats.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.CSV.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"

#include <typeinfo>

#include <QCoreApplication>

namespace {

// Keeps a document's batch open while entries are written, also when a read
// error leaves half-way.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TBRKIniFile &doc) : m_doc(doc) { m_doc.BeginUpdate(); }
    ~TUpdateBracket() { m_doc.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    TBRKIniFile &m_doc;
};

// Plain text goes into the file stream itself. Lines are collected and encoded
// in blocks: one UTF-8 conversion per entry would cost more than the file
// writes themselves.
class TPlainTextWriter final : public TLocalizationFormatWriter {
public:
    explicit TPlainTextWriter(const QString &fileName) : m_file(fileName, TBRKFileMode::Create)
    {
        WritePreamble(m_file, TBRKEncoding::UTF8());
    }

    void Append(const QString &name, const QString &value)
    {
        m_pending += name;
        m_pending += u'=';
        m_pending += value;
        m_pending += QStringView(u"\r\n");
        if (m_pending.size() >= kFlushThreshold)
            Flush();
    }

    void Commit() override
    {
        Flush();
        m_file.Commit();
    }

private:
    static constexpr qsizetype kFlushThreshold = 32768;

    void Flush()
    {
        // Emptied in any case (see TBRKCSVDocumentWriter::Flush); the
        // buffer keeps its capacity for the next block.
        try {
            WriteText(m_file, m_pending, TBRKEncoding::UTF8());
        } catch (...) {
            m_pending.truncate(0);
            throw;
        }
        m_pending.truncate(0);
    }

    TBRKFileStream m_file;
    QString m_pending;
};

class TCsvWriter final : public TLocalizationFormatWriter {
public:
    explicit TCsvWriter(const QString &fileName) : m_csv(fileName) {}
    TBRKCSVDocumentWriter &Csv() { return m_csv; }
    void Commit() override { m_csv.Commit(); }

private:
    TBRKCSVDocumentWriter m_csv;
};

// A writer handed to the wrong format is a programming error; dynamic_cast on
// a reference raises std::bad_cast instead of writing through a wrong type.
template <class TWriter> TWriter &WriterOf(TLocalizationFormatWriter &writer)
{
    return dynamic_cast<TWriter &>(writer);
}

} // namespace

// ---------------------------------------------------------------------------
// TLocalizationFormatTextBased

void TLocalizationFormatTextBased::Import(TBRKIniFile &doc, const QString &fileName) const
{
    QStringList refused;
    Import(doc, fileName, refused);
}

void TLocalizationFormatTextBased::Import(TBRKIniFile &doc, const QString &fileName,
                                          QStringList &refused) const
{
    doc.Clear();
    TUpdateBracket bracket(doc);
    Read(fileName, [&doc, &refused](const QString &name, const QString &value) {
        // Only the first backslash splits: sections never hold one in the
        // files the editor writes, keys may ("a\b\c" is key "b\c" of "a").
        const qsizetype slash = name.indexOf(u'\\');
        try {
            if (slash < 0)
                doc.WriteString(QStringView(), name, value);
            else
                doc.WriteString(QStringView(name).left(slash), QStringView(name).mid(slash + 1), value);
        } catch (const EBRKInvalidName &error) {
            // One entry the document cannot hold; the others still come in.
            refused.append(error.Message());
        }
    });
}

void TLocalizationFormatTextBased::Export(TBRKIniFile &doc, const QString &fileName) const
{
    // Created before anything is read from the document, so an output that
    // cannot be created is reported before any work; without the final
    // Commit() (an error on the way) an existing file stays as it was.
    const std::unique_ptr<TLocalizationFormatWriter> writer = CreateWriter(fileName);
    QString name; // "<section>\", then each key: one buffer for all entries
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const QString section = doc.SectionName(s);
        name = section;
        if (!section.isEmpty())
            name += u'\\';
        const qsizetype prefix = name.size();
        doc.EnumKeys(section, [&](const QString &key) {
            // ReadString reads the first line of a key, so a key that occurs
            // twice is written twice with the first value.
            const QString value = doc.ReadString(section, key, QString());
            name.truncate(prefix);
            name += key;
            WriteEntry(*writer, name, value);
        });
    }
    writer->Commit();
}

// ---------------------------------------------------------------------------
// TLocalizationFormatCSV

const TLocalizationFormatCSV *TLocalizationFormatCSV::Instance()
{
    static const TLocalizationFormatCSV instance;
    return &instance;
}

QString TLocalizationFormatCSV::GetDescription() const
{
    return QCoreApplication::translate("TLocalizationFormatCSV", "Comma Separated File");
}

QString TLocalizationFormatCSV::GetExt() const
{
    return QStringLiteral(".csv");
}

std::unique_ptr<TLocalizationFormatWriter> TLocalizationFormatCSV::CreateWriter(const QString &fileName) const
{
    return std::make_unique<TCsvWriter>(fileName);
}

void TLocalizationFormatCSV::Read(const QString &fileName, const TEntryProc &proc) const
{
    // Column 0 is the name, column 1 the value; further columns are a
    // translator's notes and are ignored, a row without a second column
    // (an empty line, the last line after the final line break) is no entry.
    QString name;
    TBRKCSVDocument::ParseFile(
        fileName, [&name](qsizetype) { name.clear(); },
        [&name, &proc](const QString &value, bool, qsizetype column) {
            if (column == 0)
                name = value;
            else if (column == 1)
                proc(name, value);
        });
}

void TLocalizationFormatCSV::WriteEntry(TLocalizationFormatWriter &writer, const QString &name,
                                        const QString &value) const
{
    TBRKCSVDocumentWriter &csv = WriterOf<TCsvWriter>(writer).Csv();
    csv.WriteValue(name);
    csv.WriteValue(value);
    csv.EndRow();
}

// ---------------------------------------------------------------------------
// TLocalizationFormatPlainText

const TLocalizationFormatPlainText *TLocalizationFormatPlainText::Instance()
{
    static const TLocalizationFormatPlainText instance;
    return &instance;
}

QString TLocalizationFormatPlainText::GetDescription() const
{
    return QCoreApplication::translate("TLocalizationFormatPlainText", "Plain Text");
}

QString TLocalizationFormatPlainText::GetExt() const
{
    return QStringLiteral(".txt");
}

std::unique_ptr<TLocalizationFormatWriter>
TLocalizationFormatPlainText::CreateWriter(const QString &fileName) const
{
    return std::make_unique<TPlainTextWriter>(fileName);
}

void TLocalizationFormatPlainText::Read(const QString &fileName, const TEntryProc &proc) const
{
    // Opened through the file stream rather than the list's LoadFromFile so
    // that a file that cannot be opened is reported with the system's reason:
    // the caller must be able to tell "nothing to import" from "no file".
    TBRKStringList lines;
    {
        TBRKFileStream file(fileName, TBRKFileMode::Read);
        lines.LoadFromStream(file, TBRKEncoding::UTF8());
    }
    for (qsizetype i = 0; i < lines.Count(); ++i)
        proc(lines.Names(i), lines.ValueFromIndex(i));
}

void TLocalizationFormatPlainText::WriteEntry(TLocalizationFormatWriter &writer, const QString &name,
                                              const QString &value) const
{
    WriterOf<TPlainTextWriter>(writer).Append(name, value);
}
