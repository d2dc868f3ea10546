#include "BRK.Exceptions.h"

#include <QCoreApplication>

EBRKError::EBRKError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EBRKFileError::EBRKFileError(const QString &fileName, const QString &reason)
    : EBRKError(
          QCoreApplication::translate("EBRKFileError", "Cannot open file \"%1\". %2").arg(fileName, reason)),
      m_fileName(fileName)
{
}

EBRKArgumentOutOfRange::EBRKArgumentOutOfRange() : EBRKError(QStringLiteral("Argument out of range")) {}

namespace {

// "Common\OK" as the exchange files write it; a key of the section with the
// empty name alone.
QString EntryName(const QString &section, const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("[%1]").arg(section);
    return section.isEmpty() ? key : section + u'\\' + key;
}

// A name quoted in a message, its line breaks made visible so that the
// message stays one line.
QString Visible(QString name)
{
    name.replace(u'\r', QStringLiteral("\\r"));
    name.replace(u'\n', QStringLiteral("\\n"));
    name.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    return name;
}

} // namespace

EBRKInvalidName::EBRKInvalidName(const QString &section, const QString &key, const QString &reason)
    : EBRKError(
          QStringLiteral("Entry \"%1\" was not stored: %2.").arg(Visible(EntryName(section, key)), reason)),
      m_section(section), m_key(key)
{
}
