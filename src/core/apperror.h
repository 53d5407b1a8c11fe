#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program: a file or conversion failure whose message the pupil's teacher can read.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
