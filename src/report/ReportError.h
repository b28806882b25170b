#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot be made: a missing or broken template, a field the table does not
// have, a file that cannot be written. The text is meant for the user.
class TReportError : public std::runtime_error
{
public:
    explicit TReportError(const QString& text)
        : std::runtime_error(text.toStdString()),
          FText(text)
    {
    }

    const QString& Text() const { return FText; }

private:
    QString FText;
};
