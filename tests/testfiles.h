#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for comparing with what the program wrote.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The system's reasons in the messages (strerror) in one language on every machine. Called
// before the application exists, which takes its locale from the environment.
inline void UseEnglishSystemMessages()
{
    qputenv("LC_ALL", "C.UTF-8");
}
