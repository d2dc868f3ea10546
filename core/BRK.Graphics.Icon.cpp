// The icon file header check: an .ico file starts with a 6-byte header
// (reserved 0, type 1, image count) followed by one 16-byte directory entry
// per image (width, height, colours, reserved, planes, bit count, data size,
// data offset; all little-endian).
#include "BRK.Graphics.Icon.h"

#include "BRK.Utils.Stream.h"

#include <QtEndian>

namespace {

constexpr qsizetype kHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;

quint16 Word(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.data() + offset);
}

quint32 DoubleWord(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.data() + offset);
}

// A stored 0 stands for 256 pixels, the only size a byte cannot hold.
int Dimension(char stored)
{
    const int value = static_cast<unsigned char>(stored);
    return value == 0 ? 256 : value;
}

} // namespace

bool TBRKIcon::LoadFromStream(TBRKStream &stream)
{
    return LoadFromData(stream.ReadRest());
}

bool TBRKIcon::LoadFromData(QByteArrayView data)
{
    Clear();
    const qsizetype size = data.size();
    if (size < kHeaderSize)
        return false;
    const int count = Word(data, 4);
    if (Word(data, 0) != 0 || Word(data, 2) != 1 || count < 1)
        return false;
    const qsizetype directoryEnd = kHeaderSize + kEntrySize * count;
    if (directoryEnd > size)
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + kEntrySize * i;
        const quint32 bytes = DoubleWord(data, entry + 8);
        const quint32 offset = DoubleWord(data, entry + 12);
        if (bytes == 0 || offset < quint32(directoryEnd) || offset > quint64(size) ||
            bytes > quint64(size) - offset)
            return false;
    }
    m_data = data.toByteArray();
    m_width = Dimension(data[kHeaderSize]);
    m_height = Dimension(data[kHeaderSize + 1]);
    m_imageCount = count;
    return true;
}

void TBRKIcon::Clear()
{
    m_data.clear();
    m_width = 0;
    m_height = 0;
    m_imageCount = 0;
}
