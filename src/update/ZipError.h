#pragma once

#include <QString>

#include <stdexcept>

// A ZIP archive that cannot be opened or an entry that cannot be handed out. Its text is
// the one shown to a developer ("Can't open zip archive", ...); users never see it.
class TZipError : public std::runtime_error
{
public:
    explicit TZipError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString Message() const { return QString::fromStdString(what()); }
};
