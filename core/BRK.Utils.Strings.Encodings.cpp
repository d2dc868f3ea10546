#include "BRK.Utils.Strings.Encodings.h"

#include "BRK.Exceptions.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QtEndian>

#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

TBRKEncoding::~TBRKEncoding() = default;

QByteArray TBRKEncoding::Preamble() const
{
    return {};
}

QString TBRKEncoding::GetString(QByteArrayView bytes) const
{
    QString text;
    if (TryGetString(bytes, text))
        return text;
    // Only strict UTF-8 fails. The system ANSI code page may itself be UTF-8
    // (65001): then the legacy code page of the user's language is the last
    // resort, which never fails.
    const TBRKEncoding *ansi = Ansi();
    if (ansi != this && ansi->TryGetString(bytes, text))
        return text;
    Legacy()->TryGetString(bytes, text);
    return text;
}

namespace {

class TUtf16LEEncoding final : public TBRKEncoding {
public:
    TUtf16LEEncoding() : TBRKEncoding(1200) {}
    QByteArray Preamble() const override { return QByteArray("\xFF\xFE", 2); }
    QByteArray GetBytes(QStringView text) const override
    {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        return bytes;
    }
    bool TryGetString(QByteArrayView bytes, QString &text) const override
    {
        const qsizetype units = bytes.size() / 2;
        QString result(units, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes.data(), units, result.data());
        text = std::move(result);
        return true;
    }
};

class TUtf16BEEncoding final : public TBRKEncoding {
public:
    TUtf16BEEncoding() : TBRKEncoding(1201) {}
    QByteArray Preamble() const override { return QByteArray("\xFE\xFF", 2); }
    QByteArray GetBytes(QStringView text) const override
    {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        return bytes;
    }
    bool TryGetString(QByteArrayView bytes, QString &text) const override
    {
        const qsizetype units = bytes.size() / 2;
        QString result(units, Qt::Uninitialized);
        qFromBigEndian<char16_t>(bytes.data(), units, result.data());
        text = std::move(result);
        return true;
    }
};

class TUtf8Encoding final : public TBRKEncoding {
public:
    TUtf8Encoding() : TBRKEncoding(65001) {}
    QByteArray Preamble() const override { return QByteArray("\xEF\xBB\xBF", 3); }
    QByteArray GetBytes(QStringView text) const override { return text.toUtf8(); }
    bool TryGetString(QByteArrayView bytes, QString &text) const override
    {
        // Qt's decoder flags overlong forms, encoded surrogates, values above
        // U+10FFFF and cut sequences as errors; Stateless makes a sequence cut
        // at the end an error too. A leading mark is text here, not a mark.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString result = decoder.decode(bytes);
        if (decoder.hasError())
            return false;
        text = std::move(result);
        return true;
    }
};

// Units handed to ICU in one call (BRKSetCodePageChunkForTesting).
std::atomic<qsizetype> g_chunkUnits{qsizetype(64) * 1024 * 1024};

// A code page on an ICU converter. ICU converters keep conversion state and
// are not thread-safe, so every call works on its own clone of a prototype
// opened once (cloning skips the alias lookup of ucnv_open).
class TCodePageEncoding final : public TBRKEncoding {
public:
    TCodePageEncoding(int codePage, UConverter *prototype) : TBRKEncoding(codePage), m_prototype(prototype) {}
    ~TCodePageEncoding() override { ucnv_close(m_prototype); }

    static std::unique_ptr<TCodePageEncoding> Create(int codePage)
    {
        const QByteArray name = BRKIcuConverterName(codePage).toLatin1();
        if (name.isEmpty())
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        UConverter *converter = ucnv_open(name.constData(), &status);
        // U_AMBIGUOUS_ALIAS_WARNING for most Windows names is success.
        if (U_FAILURE(status) || !converter) {
            if (converter)
                ucnv_close(converter);
            return nullptr;
        }
        // Characters the code page lacks become "?", as the platform writes them.
        UErrorCode substStatus = U_ZERO_ERROR;
        ucnv_setSubstChars(converter, "?", 1, &substStatus);
        return std::make_unique<TCodePageEncoding>(codePage, converter);
    }

    QByteArray GetBytes(QStringView text) const override
    {
        if (text.isEmpty())
            return {};
        TConverter converter(m_prototype);
        if (!converter.Get())
            throw EBRKError(FailureMessage(U_MEMORY_ALLOCATION_ERROR));
        // In pieces: ICU refuses a buffer of more than 0x3FFFFFFF units in one
        // call. The converter keeps the state between the pieces.
        const qsizetype chunk = g_chunkUnits.load(std::memory_order_relaxed);
        const int maxCharSize = ucnv_getMaxCharSize(converter.Get());
        QByteArray bytes;
        const UChar *source = reinterpret_cast<const UChar *>(text.utf16());
        const UChar *const end = source + text.size();
        qsizetype written = 0;
        for (;;) {
            const UChar *pieceEnd = source + std::min<qsizetype>(chunk, end - source);
            const bool last = pieceEnd == end;
            for (;;) {
                const qsizetype room = UCNV_GET_MAX_BYTES_FOR_STRING(pieceEnd - source, maxCharSize) + 16;
                bytes.resize(written + room);
                char *target = bytes.data() + written;
                UErrorCode status = U_ZERO_ERROR;
                ucnv_fromUnicode(converter.Get(), &target, target + room, &source, pieceEnd, nullptr, last,
                                 &status);
                written = target - bytes.data();
                if (status == U_BUFFER_OVERFLOW_ERROR)
                    continue;
                if (U_FAILURE(status))
                    throw EBRKError(FailureMessage(status));
                break;
            }
            if (last)
                break;
        }
        bytes.truncate(written);
        return bytes;
    }

    bool TryGetString(QByteArrayView bytes, QString &text) const override
    {
        text.clear();
        if (bytes.isEmpty())
            return true;
        TConverter converter(m_prototype);
        if (!converter.Get())
            throw EBRKError(FailureMessage(U_MEMORY_ALLOCATION_ERROR));
        // In pieces, as GetBytes; a failure is an error, never a shorter or
        // empty text that a save would then write back.
        const qsizetype chunk = g_chunkUnits.load(std::memory_order_relaxed);
        QString result;
        const char *source = bytes.data();
        const char *const end = source + bytes.size();
        qsizetype written = 0;
        for (;;) {
            const char *pieceEnd = source + std::min<qsizetype>(chunk, end - source);
            const bool last = pieceEnd == end;
            // A byte gives at most one code unit in the single-byte tables;
            // the room grows for the rare table that yields more.
            qsizetype room = (pieceEnd - source) + 16;
            for (;;) {
                result.resize(written + room);
                UChar *target = reinterpret_cast<UChar *>(result.data()) + written;
                UChar *const start = target;
                UErrorCode status = U_ZERO_ERROR;
                ucnv_toUnicode(converter.Get(), &target, target + room, &source, pieceEnd, nullptr, last,
                               &status);
                written += target - start;
                if (status == U_BUFFER_OVERFLOW_ERROR) {
                    room = std::min<qsizetype>(room * 2, chunk * 2 + 16);
                    continue;
                }
                if (U_FAILURE(status))
                    throw EBRKError(FailureMessage(status));
                break;
            }
            if (last)
                break;
        }
        result.truncate(written);
        text = std::move(result);
        return true;
    }

private:
    // A private clone for the length of one call.
    class TConverter {
    public:
        explicit TConverter(const UConverter *prototype)
        {
            UErrorCode status = U_ZERO_ERROR;
            m_converter = ucnv_clone(prototype, &status);
            if (U_FAILURE(status) && m_converter) {
                ucnv_close(m_converter);
                m_converter = nullptr;
            }
        }
        ~TConverter()
        {
            if (m_converter)
                ucnv_close(m_converter);
        }
        TConverter(const TConverter &) = delete;
        TConverter &operator=(const TConverter &) = delete;
        UConverter *Get() const { return m_converter; }

    private:
        UConverter *m_converter = nullptr;
    };

    QString FailureMessage(UErrorCode status) const
    {
        return QStringLiteral("The text could not be converted with code page %1 (%2).")
            .arg(CodePage())
            .arg(QString::fromLatin1(u_errorName(status)));
    }

    UConverter *m_prototype;
};

// The code page cache. Readers look the number up in the current snapshot
// without a lock; a miss takes the lock, looks again and publishes a new
// snapshot with the added encoding. Snapshots and encodings are never freed
// before exit, so a reader holding an older snapshot stays valid.
class TEncodingCache {
public:
    const TBRKEncoding *Find(int codePage) const
    {
        const TSnapshot *snapshot = m_current.load(std::memory_order_acquire);
        if (!snapshot)
            return nullptr;
        return snapshot->value(codePage, nullptr);
    }

    const TBRKEncoding *FindOrCreate(int codePage)
    {
        if (const TBRKEncoding *found = Find(codePage))
            return found;
        std::lock_guard<std::mutex> guard(m_lock);
        if (const TBRKEncoding *found = Find(codePage))
            return found;
        std::unique_ptr<TCodePageEncoding> created = TCodePageEncoding::Create(codePage);
        if (!created)
            return nullptr;
        const TSnapshot *current = m_current.load(std::memory_order_relaxed);
        auto next = std::make_unique<TSnapshot>(current ? *current : TSnapshot());
        next->insert(codePage, created.get());
        m_current.store(next.get(), std::memory_order_release);
        m_encodings.push_back(std::move(created));
        m_snapshots.push_back(std::move(next));
        return m_encodings.back().get();
    }

private:
    using TSnapshot = QHash<int, const TBRKEncoding *>;
    std::atomic<const TSnapshot *> m_current{nullptr};
    std::mutex m_lock;
    std::vector<std::unique_ptr<TCodePageEncoding>> m_encodings;
    std::vector<std::unique_ptr<TSnapshot>> m_snapshots;
};

TEncodingCache &Cache()
{
    static TEncodingCache cache;
    return cache;
}

} // namespace

const TBRKEncoding *TBRKEncoding::UTF16LE()
{
    static const TUtf16LEEncoding encoding;
    return &encoding;
}

const TBRKEncoding *TBRKEncoding::UTF16BE()
{
    static const TUtf16BEEncoding encoding;
    return &encoding;
}

const TBRKEncoding *TBRKEncoding::UTF8()
{
    static const TUtf8Encoding encoding;
    return &encoding;
}

const TBRKEncoding *TBRKEncoding::Ansi()
{
    const int codePage = BRKSystemAnsiCodePage();
    if (codePage > 0)
        if (const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(codePage))
            return encoding;
    return Cache().FindOrCreate(1252);
}

const TBRKEncoding *TBRKEncoding::Legacy()
{
    const int codePage = BRKLegacyAnsiCodePage();
    if (codePage > 0 && codePage != 65001)
        if (const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(codePage))
            return encoding;
    return Cache().FindOrCreate(1252);
}

const TBRKEncoding *TBRKEncodings::GetEncoding(int codePage)
{
    switch (codePage) {
    case 0:
        return TBRKEncoding::Ansi();
    case 1200:
        return TBRKEncoding::UTF16LE();
    case 1201:
        return TBRKEncoding::UTF16BE();
    case 65001:
        return TBRKEncoding::UTF8();
    default:
        break;
    }
    if (codePage < 0)
        return nullptr;
    return Cache().FindOrCreate(codePage);
}

const TBRKEncoding *TBRKEncodings::GetEncoding(const QString &name)
{
    if (name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
        return TBRKEncoding::UTF8();
    int codePage = 0;
    if (!BRKCodePageFromName(name, codePage) || codePage <= 0)
        return nullptr;
    return GetEncoding(codePage);
}

void TBRKEncodings::EnumCodePages(const TEnumCodePageProc &proc)
{
    static const QList<TBRKCodePageInfo> list = [] {
        QList<TBRKCodePageInfo> result;
        for (const TBRKCodePageInfo &info : BRKInstalledCodePages())
            if (info.CodePage > 0 && !info.DisplayName.isEmpty())
                result.append(info);
        std::stable_sort(result.begin(), result.end(),
                         [](const TBRKCodePageInfo &a, const TBRKCodePageInfo &b) {
                             return CompareLogical(a.DisplayName, b.DisplayName, true) < 0;
                         });
        return result;
    }();
    // "Default" is translated on every call: the list outlives a change of
    // the user's language.
    proc(0, QCoreApplication::translate("TBRKEncodings", "Default"));
    for (const TBRKCodePageInfo &info : list)
        proc(info.CodePage, info.DisplayName);
}

int TBRKHexcode::DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QString TBRKHexcode::Encode(QByteArrayView bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString text(bytes.size() * 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(kDigits[value >> 4]);
        *out++ = QChar(kDigits[value & 0x0F]);
    }
    return text;
}

QString TBRKHexcode::EncodeStream(TBRKStream &stream)
{
    if (const auto *memory = dynamic_cast<const TBRKMemoryStream *>(&stream))
        return Encode(memory->Bytes());
    stream.SetPosition(0);
    return Encode(stream.ReadRest());
}

QString TBRKHexcode::EncodeFile(const QString &fileName)
{
    TBRKFileStream file(fileName, TBRKFileMode::Read);
    return EncodeStream(file);
}

bool TBRKHexcode::Decode(QStringView text, TBRKStream *stream)
{
    if (!stream || text.isEmpty() || text.size() % 2 != 0)
        return false;
    // All digits are checked before the stream is touched, so a bad text leaves
    // the bytes behind the position as they were.
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = DigitValue(text[2 * i]);
        const int low = DigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<char>((high << 4) | low);
    }
    stream->WriteAll(bytes);
    return true;
}

void BRKSetCodePageChunkForTesting(qsizetype units)
{
    g_chunkUnits.store(units > 0 ? units : qsizetype(64) * 1024 * 1024, std::memory_order_relaxed);
}
