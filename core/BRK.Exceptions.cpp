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
