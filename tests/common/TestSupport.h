#pragma once
// Helpers every test suite shares: the fixtures folder, a private temporary
// folder per test, and reading and writing whole files as bytes.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTemporaryDir>

class TBRKIniFile;

namespace TestSupport {

// Makes the results independent of the machine: the system ANSI code page is
// fixed to 1252 and the comparison locale to English.
void FixSystemForTests();

// Full path of a file below tests/fixtures.
QString Fixture(const QString &relativePath);

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

// The source line a key was read from (0 for a key added since), or -1 when
// the document has no such key.
qintptr LineOf(TBRKIniFile &doc, QStringView section, QStringView key);

// UTF-16 little-endian bytes of a text, without byte-order mark.
QByteArray Utf16LE(const QString &text);

// A temporary folder that lives as long as the object; Path() ends with "/".
class TempDir {
public:
    TempDir();
    QString Path() const;
    QString File(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Sets an environment variable for one scope (removes it for a null value)
// and puts back what it was.
class TEnvironment {
public:
    TEnvironment(const char *name, const char *value);
    ~TEnvironment();
    TEnvironment(const TEnvironment &) = delete;
    TEnvironment &operator=(const TEnvironment &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace TestSupport
