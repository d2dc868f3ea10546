/*
 * Supplies the suites with fixed system settings, fixture paths, whole-file reading and writing,
 * and objects that undo their effect at the end of a scope. File and folder failures are thrown as
 * std::runtime_error, so a test stops at the cause instead of comparing empty data.
 */
#include "TestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace TestSupport {

void FixSystemForTests()
{
    BRKSetSystemAnsiCodePage(1252);
    BRKSetUserLocale(QStringLiteral("en_US"));
}

QString Fixture(const QString &relativePath)
{
    return QStringLiteral(OBLU_FIXTURES_DIR "/") + relativePath;
}

qintptr LineOf(TBRKIniFile &doc, QStringView section, QStringView key)
{
    TBRKIniFileSection *found = doc.GetSection(section, false);
    qsizetype index = -1;
    // A missing section and a missing key both give -1; index is only used once FindKey has
    // succeeded.
    return found && found->FindKey(key, index) ? found->Objects(index) : -1;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so no test goes on with a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray Utf16LE(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        // Low byte first: U+20AC becomes AC 20. Characters beyond U+FFFF are already two code
        // units in the text and give four bytes.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

TempDir::TempDir()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::Path() const
{
    return QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
}

QString TempDir::File(const QString &name) const
{
    return Path() + name;
}

// m_had is kept apart from the old value so that a variable set to an empty text is restored as
// empty and not removed. Only the pointer to the name is stored, so the name must outlive the
// object.
TEnvironment::TEnvironment(const char *name, const char *value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

TEnvironment::~TEnvironment()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

} // namespace TestSupport
