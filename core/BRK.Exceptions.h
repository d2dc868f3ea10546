#pragma once
// The errors that stop a command. The window shows Message() in its standard
// error box and carries on; everything that may fail in ordinary use reports it
// by a result or a default instead (a missing file reads as empty).

#include <QByteArray>
#include <QString>
#include <exception>

class EBRKError : public std::exception {
public:
    explicit EBRKError(QString message);
    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that cannot be opened or created: "Cannot open file "<name>". <reason>".
class EBRKFileError : public EBRKError {
public:
    EBRKFileError(const QString &fileName, const QString &reason);
    const QString &FileName() const noexcept { return m_fileName; }

private:
    QString m_fileName;
};

// A read or write error of a stream that was already open (disk full, device gone).
class EBRKStreamError : public EBRKError {
public:
    using EBRKError::EBRKError;
};

// A section or key name that the document cannot store so that it reads back
// the same (a line break, a key holding "=" or starting with "["). The message
// names the entry; Section() and Key() give it
// (Key() is empty when the section name itself was refused).
class EBRKInvalidName : public EBRKError {
public:
    EBRKInvalidName(const QString &section, const QString &key, const QString &reason);
    const QString &Section() const noexcept { return m_section; }
    const QString &Key() const noexcept { return m_key; }

private:
    QString m_section;
    QString m_key;
};

// An index outside a list: "Argument out of range".
class EBRKArgumentOutOfRange : public EBRKError {
public:
    EBRKArgumentOutOfRange();
};
