#pragma once
// TBRKIcon: the bytes of an icon file (.ico) with the size of its first image,
// as stored hexadecimal in the "Icon" value of a localization. Only the file's
// header and directory are checked here; drawing is the window layer's job
// (it hands Data() to its own image loader).
//
// Behaviour callers rely on:
// - LoadFromStream reads the rest of the stream and accepts it when it is an
//   icon file: reserved word 0, type 1, at least one image, the whole
//   directory (16 bytes per image) and every image's data inside the bytes.
//   Otherwise the icon is left empty and the result is false. Never raises
//   for bad data; only a device error of the stream propagates.
// - Width()/Height() are those of the first directory entry; a stored 0 means
//   256. An empty icon has Data() empty and sizes 0.

#include <QByteArray>
#include <QByteArrayView>

class TBRKStream;

class TBRKIcon {
public:
    bool LoadFromStream(TBRKStream &stream);
    // The same check on bytes at hand.
    bool LoadFromData(QByteArrayView data);
    bool IsEmpty() const { return m_data.isEmpty(); }
    void Clear();
    const QByteArray &Data() const { return m_data; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Number of images in the directory (0 when empty).
    int ImageCount() const { return m_imageCount; }

private:
    QByteArray m_data;
    int m_width = 0;
    int m_height = 0;
    int m_imageCount = 0;
};
