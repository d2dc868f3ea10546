// The INI document: lifetime, loading and parsing, writing, the section-level
// operations and the document-wide ones (move, merge, assign, equality).
#include "BRK.FileFormats.INI.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kLineSeparator = u'\u2028';
// Bytes collected before they go to the stream in one write.
constexpr qsizetype kWriteChunk = 256 * 1024;

// Collects the bytes of a save and hands them to the stream in large blocks.
// Every piece of text is converted on its own, as the format demands; with no
// encoding the UTF-16 code units are copied as they are.
class TIniWriter {
public:
    TIniWriter(TBRKStream &stream, const TBRKEncoding *encoding) : m_stream(stream), m_encoding(encoding)
    {
        m_buffer.reserve(kWriteChunk + 4096);
        if (m_encoding) {
            m_open = m_encoding->GetBytes(u"[");
            m_close = m_encoding->GetBytes(u"]");
            m_lineBreak = m_encoding->GetBytes(u"\r\n");
        } else {
            m_open = Utf16(u"[");
            m_close = Utf16(u"]");
            m_lineBreak = Utf16(u"\r\n");
        }
    }

    void Open() { Append(m_open); }
    void Close() { Append(m_close); }
    void LineBreak() { Append(m_lineBreak); }

    void Text(QStringView text)
    {
        if (text.isEmpty())
            return;
        if (!m_encoding) {
            AppendUtf16(text);
        } else {
            Append(m_encoding->GetBytes(text));
        }
    }

    void Flush()
    {
        if (!m_buffer.isEmpty())
            m_stream.WriteAll(m_buffer);
        m_buffer.resize(0);
    }

private:
    static QByteArray Utf16(QStringView text)
    {
        QByteArray bytes;
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }

    void AppendUtf16(QStringView text)
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        Append(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
#else
        Append(Utf16(text));
#endif
    }

    void Append(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kWriteChunk)
            Flush();
    }

    TBRKStream &m_stream;
    const TBRKEncoding *m_encoding;
    QByteArray m_buffer;
    QByteArray m_open;
    QByteArray m_close;
    QByteArray m_lineBreak;
};

} // namespace

// ---------------------------------------------------------------------------
// Lifetime

TBRKIniFile::TBRKIniFile(const QString &fileName, bool autoSave)
    : m_autoSave(autoSave), m_encoding(TBRKEncoding::UTF16LE()), m_fileName(fileName)
{
    // Virtual dispatch does not reach a derived class from here; that is fine
    // because no class overrides the load operations.
    if (!fileName.isEmpty())
        LoadFromFile(fileName);
}

TBRKIniFile::~TBRKIniFile()
{
    AutoSaveOnDestroy();
}

void TBRKIniFile::AutoSaveOnDestroy() noexcept
{
    if (!m_autoSave)
        return;
    m_autoSave = false;
    // A destructor cannot report an error; the safe save has left the previous
    // file as it was, so dropping the error loses only the unsaved changes.
    try {
        UpdateFile();
    } catch (...) {
    }
}

void TBRKIniFile::SetEncoding(const TBRKEncoding *encoding)
{
    m_encoding = encoding;
}

// ---------------------------------------------------------------------------
// Changes

void TBRKIniFile::Changed()
{
    m_modified = true;
    if (m_updateCount == 0 && m_notification)
        m_notification();
}

void TBRKIniFile::BeginUpdate()
{
    ++m_updateCount;
}

void TBRKIniFile::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

// ---------------------------------------------------------------------------
// Loading

template <class Load> void TBRKIniFile::LoadUnmodified(const Load &load)
{
    BeginUpdate();
    try {
        Clear();
        load();
    } catch (...) {
        EndUpdate();
        m_modified = false;
        throw;
    }
    EndUpdate();
    m_modified = false;
}

void TBRKIniFile::LoadFromFile(const QString &fileName)
{
    LoadUnmodified([&] {
        if (auto stream = TryOpenFileForReading(fileName))
            LoadFromStream(*stream);
    });
}

void TBRKIniFile::LoadFromStream(TBRKStream &stream)
{
    const TBRKEncoding *detected = nullptr;
    m_loadingText = ReadText(stream, nullptr, &detected);
    if (detected)
        m_encoding = detected;
    // LoadFromText recognises this text and takes it over instead of copying it.
    try {
        LoadFromText(m_loadingText);
    } catch (...) {
        m_loadingText = QString();
        throw;
    }
    m_loadingText = QString();
}

void TBRKIniFile::LoadFromText(QStringView text)
{
    BeginUpdate();
    try {
        Clear();
        // Every line is a slice of one copy of the text instead of a string
        // of its own: the text LoadFromStream read is taken over as it is.
        const bool ours = !text.isEmpty() && text.data() == m_loadingText.constData() &&
                          text.size() == m_loadingText.size();
        TBRKSharedText shared(ours ? std::move(m_loadingText) : text.toString());
        m_loadingText = QString();
        LoadLines(shared);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

namespace {

// The first CR, LF or U+2028 in [from, to), or to. Most of a file's text is
// values, so this is where loading spends its time: eight characters are
// tested at once where the processor can.
qsizetype FindLineBreak(const char16_t *chars, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i separator = _mm_set1_epi16(short(kLineSeparator));
    for (; to - i >= 8; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)),
                         _mm_cmpeq_epi16(block, separator));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < to; ++i) {
        const char16_t c = chars[i];
        if (c == u'\r' || c == u'\n' || c == kLineSeparator)
            return i;
    }
    return to;
}

// Where the line that ends at end is followed by the next one. After the
// breaking character: U+2028 itself, then one CR, then one LF; so LF CR ends
// two lines, CR LF and U+2028 CR LF one.
qsizetype AfterLineBreak(const char16_t *chars, qsizetype end, qsizetype length)
{
    qsizetype next = end;
    if (next < length && chars[next] == kLineSeparator)
        ++next;
    if (next < length && chars[next] == u'\r')
        ++next;
    if (next < length && chars[next] == u'\n')
        ++next;
    return next;
}

// Where the line from pos ends (and in next where the next one begins),
// with the characters before its first '=' hashed on the way.
qsizetype LineEnd(const char16_t *chars, qsizetype pos, qsizetype length, qsizetype &next,
                  TBRKNameIndex::THasher &hasher, qsizetype &keyLength)
{
    qsizetype end = pos;
    keyLength = 0;
    // The key (up to the first '='), hashed on the way, then the rest.
    for (; end < length; ++end) {
        const char16_t c = chars[end];
        if (c == u'=' || c == u'\r' || c == u'\n' || c == kLineSeparator)
            break;
        hasher.Add(c);
    }
    if (end < length && chars[end] == u'=') {
        keyLength = end - pos;
        end = FindLineBreak(chars, end + 1, length);
    }
    next = AfterLineBreak(chars, end, length);
    return end;
}

} // namespace

void TBRKIniFile::LoadLines(TBRKSharedText &shared)
{
    const QStringView text = shared.Text();
    const char16_t *chars = text.utf16();
    const qsizetype length = text.size();

    // First the headers and how many lines each section gets, so that every
    // section makes room once for exactly its lines; a repeated header
    // continues the earlier section, which keeps its spelling.
    // The document is empty, so its sections are those made here, in order.
    std::vector<TBRKIniFileSection *> headers;
    std::vector<qsizetype> lines;
    qsizetype current = -1;
    for (qsizetype pos = 0, next = 0; pos < length; pos = next) {
        const qsizetype end = FindLineBreak(chars, pos, length);
        next = AfterLineBreak(chars, end, length);
        if (end == pos)
            continue;
        if (chars[pos] == u'[') {
            // The last character goes whatever it is: "[File] " names File].
            const QStringView name = text.sliced(pos + 1, qMax<qsizetype>(0, end - pos - 2));
            TBRKIniFileSection *section = FindOrCreateSection(name, true, false);
            headers.push_back(section);
            if (m_sections.Count() > qsizetype(lines.size())) {
                lines.push_back(0);
                current = qsizetype(lines.size()) - 1;
            } else {
                current = m_sections.IndexOf(section); // a repeated header, rare
            }
        } else if (current >= 0) {
            ++lines[size_t(current)];
        }
    }
    for (qsizetype s = 0; s < qsizetype(lines.size()); ++s) {
        TBRKIniFileSection &section = *m_sections.m_items[size_t(s)];
        section.ReserveQuietly(lines[size_t(s)]);
        section.m_keyIndex.Reset();
        section.m_keyIndex.Reserve(lines[size_t(s)]);
    }

    // Then the lines, each a slice of the text with its key filed for the
    // lookups.
    TBRKIniFileSection *section = nullptr;
    size_t header = 0;
    qintptr lineNumber = 0;
    for (qsizetype pos = 0, next = 0, keyLength = 0; pos < length; pos = next) {
        ++lineNumber;
        TBRKNameIndex::THasher hasher;
        const qsizetype end = LineEnd(chars, pos, length, next, hasher, keyLength);
        if (end == pos)
            continue;
        if (chars[pos] == u'[') {
            section = headers[header++];
        } else if (section) {
            section->m_keyIndex.Append(keyLength > 0 ? hasher.Key(keyLength) : TBRKNameIndex::KeyOf({}));
            section->AppendQuietly(shared.Slice(pos, end - pos), lineNumber);
        }
    }
    for (qsizetype s = 0; s < qsizetype(lines.size()); ++s) {
        if (lines[size_t(s)] == 0)
            continue;
        // The keys filed above stay valid through the change.
        TBRKIniFileSection &loaded = *m_sections.m_items[size_t(s)];
        ++loaded.m_keepIndex;
        loaded.Changed();
        --loaded.m_keepIndex;
    }
}

void TBRKIniFile::LoadSectionFromFile(const QString &fileName, QStringView section, qsizetype blockUnits)
{
    LoadUnmodified([&] {
        auto stream = TryOpenFileForReading(fileName);
        if (!stream)
            return;
        unsigned char mark[2] = {0, 0};
        if (stream->Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
            m_encoding = TBRKEncoding::UTF16LE();
            LoadSectionInBlocks(*stream, section, qMax<qsizetype>(1, blockUnits));
            return;
        }
        stream->SetPosition(0);
        LoadFromStream(*stream);
        for (qsizetype s = SectionCount() - 1; s >= 0; --s) {
            if (!TBRKIniFileSection::SameName(m_sections.m_items[size_t(s)]->Name(), section))
                m_sections.RemoveAt(s);
        }
        m_lastSection = nullptr;
    });
}

void TBRKIniFile::LoadSectionInBlocks(TBRKStream &stream, QStringView section, qsizetype blockUnits)
{
    QString buffer;
    qsizetype filled = 0;
    bool atEnd = false;
    bool atStart = true;
    qintptr lineNumber = 0;
    TBRKIniFileSection *keeping = nullptr;
    while (true) {
        if (buffer.size() < filled + blockUnits)
            buffer.resize(filled + blockUnits);
        char *target = reinterpret_cast<char *>(buffer.data() + filled);
        const qint64 wanted = qint64(blockUnits) * 2;
        qint64 done = 0;
        while (done < wanted) {
            const qint64 got = stream.Read(target + done, wanted - done);
            if (got <= 0)
                break;
            done += got;
        }
        atEnd = done < wanted; // an odd last byte is no character, as in ReadText
        const qsizetype units = qsizetype(done / 2);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
        for (qsizetype i = filled; i < filled + units; ++i)
            buffer[i] = QChar(qFromLittleEndian(buffer[i].unicode()));
#endif
        filled += units;
        char16_t *chars = reinterpret_cast<char16_t *>(buffer.data());
        if (atStart) {
            // Marks after the first one are dropped, as ReadText drops them.
            qsizetype marks = 0;
            while (marks < filled && chars[marks] == 0xFEFF)
                ++marks;
            std::copy(chars + marks, chars + filled, chars);
            filled -= marks;
            atStart = filled == 0 && !atEnd;
        }
        qsizetype pos = 0;
        while (pos < filled) {
            const qsizetype end = FindLineBreak(chars, pos, filled);
            const qsizetype next = AfterLineBreak(chars, end, filled);
            // A line, or its break, that reaches the end of what was read may
            // go on in the next block.
            if (!atEnd && next >= filled)
                break;
            ++lineNumber;
            const QStringView line(chars + pos, end - pos);
            pos = next;
            if (line.isEmpty())
                continue;
            if (line.front() == u'[') {
                const QStringView name = line.sliced(1, qMax<qsizetype>(0, line.size() - 2));
                keeping = TBRKIniFileSection::SameName(name, section) ? FindOrCreateSection(name, true, false)
                                                                      : nullptr;
            } else if (keeping) {
                keeping->Add(line.toString(), lineNumber);
            }
        }
        if (atEnd)
            break;
        std::copy(chars + pos, chars + filled, chars);
        filled -= pos;
    }
}

// ---------------------------------------------------------------------------
// Saving

void TBRKIniFile::SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding)
{
    if (encoding == TBRKEncoding::UTF16LE())
        encoding = nullptr;
    WritePreamble(stream, encoding);
    TIniWriter writer(stream, encoding);
    for (qsizetype s = 0; s < m_sections.Count(); ++s) {
        const TBRKIniFileSection &section = *m_sections.m_items[size_t(s)];
        const qsizetype count = section.Count();
        if (count == 0)
            continue;
        writer.Open();
        writer.Text(section.Name());
        writer.Close();
        writer.LineBreak();
        for (qsizetype i = 0; i < count; ++i) {
            writer.Text(section.Strings(i));
            writer.LineBreak();
        }
        writer.LineBreak();
    }
    writer.Flush();
}

bool TBRKIniFile::SaveToFile(const QString &fileName, const TBRKEncoding *encoding)
{
    // The stream writes a temporary file beside the target; only Commit puts
    // it in place, so an error on the way leaves the old file untouched.
    auto stream = TryCreateFileForWriting(fileName);
    if (!stream)
        return false;
    SaveToStream(*stream, encoding);
    stream->Commit();
    return true;
}

void TBRKIniFile::UpdateFile()
{
    if (m_fileName.isEmpty() || !m_modified)
        return;
    if (SaveToFile(m_fileName, m_encoding))
        m_modified = false;
}

// ---------------------------------------------------------------------------
// Sections

TBRKIniFileSection *TBRKIniFile::GetSection(QStringView name, bool create)
{
    return FindOrCreateSection(name, create, true);
}

TBRKIniFileSection *TBRKIniFile::FindOrCreateSection(QStringView name, bool create, bool check)
{
    if (m_sections.Count() > 0) {
        // The remembered section is the first of its name as long as no
        // section moved or was renamed since; appended ones come after it.
        if (m_lastSection && m_lastSectionVersion == m_sections.m_orderVersion &&
            TBRKIniFileSection::SameName(m_lastSection->Name(), name))
            return m_lastSection;
        const qsizetype index = m_sections.Find(name);
        if (index >= 0) {
            m_lastSection = m_sections.m_items[size_t(index)].get();
            m_lastSectionVersion = m_sections.m_orderVersion;
            return m_lastSection;
        }
    }
    if (!create)
        return nullptr;
    if (check) {
        if (const QString problem = TBRKIniFileSection::NameProblem(name); !problem.isEmpty())
            throw EBRKInvalidName(name.toString(), QString(), problem);
    }
    auto section = std::make_unique<TBRKIniFileSection>(name.toString());
    section->m_owner = this;
    TBRKIniFileSection *created = section.get();
    m_sections.Append(std::move(section));
    return created;
}

bool TBRKIniFile::ExistsSection(QStringView section)
{
    return GetSection(section, false) != nullptr;
}

bool TBRKIniFile::ExistsKey(QStringView section, QStringView key)
{
    TBRKIniFileSection *found = GetSection(section, false);
    qsizetype index;
    return found && found->FindKey(key, index);
}

bool TBRKIniFile::IsEmpty()
{
    return m_sections.Count() == 0;
}

QString TBRKIniFile::SectionName(qsizetype index) const
{
    return m_sections.Items(index)->Name();
}

bool TBRKIniFile::DeleteSection(QStringView section)
{
    TBRKIniFileSection *found = GetSection(section, false);
    if (!found)
        return false;
    if (m_lastSection == found)
        m_lastSection = nullptr;
    m_sections.RemoveAt(m_sections.IndexOf(found));
    Changed();
    return true;
}

void TBRKIniFile::RenameSection(QStringView section, const QString &newName)
{
    TBRKIniFileSection *found = GetSection(section, false);
    if (!found)
        return;
    if (const QString problem = TBRKIniFileSection::NameProblem(newName); !problem.isEmpty())
        throw EBRKInvalidName(newName, QString(), problem);
    found->SetName(newName);
}

QString TBRKIniFile::ReadSectionText(QStringView section)
{
    TBRKIniFileSection *found = GetSection(section, false);
    return found ? found->Text() : QString();
}

void TBRKIniFile::SetSectionText(QStringView section, QStringView text)
{
    BeginUpdate();
    try {
        GetSection(section, true)->SetText(text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TBRKIniFile::ReadKeys(QStringView section, TBRKStringList &keys)
{
    EnumKeys(section, [&keys](const QString &key) { keys.Add(key); });
}

void TBRKIniFile::EnumKeys(QStringView section, const std::function<void(const QString &)> &proc)
{
    TBRKIniFileSection *found = GetSection(section, false);
    if (!found)
        return;
    // The procedure may change the section; re-read the count every time.
    for (qsizetype i = 0; i < found->Count(); ++i) {
        const QStringView key = TBRKIniFileSection::KeyOf(found->Strings(i));
        if (!key.isEmpty())
            proc(key.toString());
    }
}

void TBRKIniFile::Clear()
{
    BeginUpdate();
    m_lastSection = nullptr;
    m_sections.Clear();
    EndUpdate();
}

void TBRKIniFile::TakeContent(TBRKIniFile &source)
{
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    m_sections.m_items.swap(source.m_sections.m_items);
    for (const std::unique_ptr<TBRKIniFileSection> &section : m_sections.m_items)
        section->m_owner = this;
    m_encoding = source.m_encoding;
    source.Clear();
    EndUpdate();
}

// ---------------------------------------------------------------------------
// Reading and writing single values

bool TBRKIniFile::ReadValue(QStringView section, QStringView key, QString &value)
{
    TBRKIniFileSection *found = GetSection(section, false);
    return found && found->ReadValue(key, value);
}

QString TBRKIniFile::ReadString(QStringView section, QStringView key, const QString &def)
{
    QString value;
    return ReadValue(section, key, value) ? value : def;
}

void TBRKIniFile::WriteString(QStringView section, QStringView key, const QString &value)
{
    // A refused key must not leave a new, empty section behind.
    if (const QString problem = TBRKIniFileSection::KeyProblem(key); !problem.isEmpty())
        throw EBRKInvalidName(section.toString(), key.toString(), problem);
    GetSection(section, true)->WriteString(key, value);
}

bool TBRKIniFile::DeleteKey(QStringView section, QStringView key)
{
    TBRKIniFileSection *found = GetSection(section, false);
    return found && found->DeleteKey(key);
}

void TBRKIniFile::RenameKey(QStringView section, QStringView key, QStringView newKey)
{
    MoveKey(section, key, section, newKey);
}

void TBRKIniFile::MoveKey(QStringView section, QStringView key, QStringView newSection, QStringView newKey)
{
    TBRKIniFileSection *found = GetSection(section, false);
    qsizetype index;
    if (!found || !found->FindKey(key, index))
        return;
    const QString value = TBRKIniFileSection::ValueOf(found->Strings(index));
    const qintptr object = found->Objects(index);
    // Refused before the line goes, so that a refusal loses nothing.
    if (const QString problem = TBRKIniFileSection::KeyProblem(newKey); !problem.isEmpty())
        throw EBRKInvalidName(newSection.toString(), newKey.toString(), problem);
    GetSection(newSection, true);
    BeginUpdate();
    try {
        found->Delete(index);
        WriteString(newSection, newKey, value);
        // The moved entry keeps its object value (the line it was read from).
        TBRKIniFileSection *target = GetSection(newSection, false);
        qsizetype newIndex;
        if (target && target->FindKey(newKey, newIndex))
            target->SetObject(newIndex, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---------------------------------------------------------------------------
// Whole documents

void TBRKIniFile::Merge(TBRKIniFile &source, bool overwrite)
{
    // Indexed walk: a section created here is not one of the source's, and a
    // document merged into itself gains none.
    for (qsizetype s = 0; s < source.SectionCount(); ++s) {
        const QString name = source.m_sections.Items(s)->Name();
        if (ExistsSection(name)) {
            TBRKStringList keys;
            source.ReadKeys(name, keys);
            for (qsizetype k = 0; k < keys.Count(); ++k) {
                const QString &key = keys.Strings(k);
                if (overwrite || !ExistsKey(name, key))
                    WriteString(name, key, source.ReadString(name, key, QString()));
            }
        } else {
            SetSectionText(name, source.ReadSectionText(name));
        }
    }
}

void TBRKIniFile::Assign(TBRKIniFile *source)
{
    // The source is saved before this document is cleared, so that assigning
    // a document to itself keeps its content instead of emptying it.
    TBRKMemoryStream copy;
    if (source)
        source->SaveToStream(copy, nullptr);
    BeginUpdate();
    try {
        Clear();
        if (source) {
            copy.SetPosition(0);
            LoadFromStream(copy);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TBRKIniFile::Equals(TBRKIniFile &other)
{
    TBRKMemoryStream mine;
    TBRKMemoryStream theirs;
    SaveToStream(mine, nullptr);
    other.SaveToStream(theirs, nullptr);
    return mine.Bytes() == theirs.Bytes();
}
